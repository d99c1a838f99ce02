/*
 * Pins down what scripts can reach: the names and order of the bound classes, the globals that
 * exist in Lua for them, and the written reference made from their descriptions. The order is
 * compared with a table kept here by hand, so a change to the binder list has to be repeated in
 * that table. The last tests run the reference program and look at its output.
 */
#include "framework/app/bind_custom.h"

#include "engine/base/files.h"
#include "engine/script/light_functions.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

using BindCustomTest = EngineTest;

// The framework's own binder list, by position from 1. Where the list names no class of ours (the
// crash agent at 18, the tween library at 125 to 136, the skeleton runtime at 142 to 145), these
// are the names under which this build exposes those classes.
constexpr std::pair<int, std::string_view> kBinderOrder[] = {
    {1, "SceneHelper"},
    {2, "GuideImagePlayer"},
    {3, "TilesEditorManager"},
    {4, "TilesFileManager"},
    {5, "EDDragHandler"},
    {6, "EDDragReceiver"},
    {7, "NativeExtensionBase"},
    {8, "NativeExtension"},
    {9, "LoginResultData"},
    {10, "KorvaneSDK_Adjust"},
    {11, "KorvaneSDK_AppLovinMAX"},
    {12, "KorvaneSDK_AppLovinMax_VideoNative"},
    {13, "CryptographHelper"},
    {14, "CustomCryptograph"},
    {15, "KorvaneSDK"},
    {16, "KorvaneUserCenter"},
    {17, "HTTPLoader"},
    {18, "CrashAgent"},
    {19, "BuglyHelper"},
    {20, "KorvaneSDK_Bugly"},
    {21, "KorvaneSDK_Facebook"},
    {22, "KorvaneSDK_Firebase"},
    {23, "KorvaneSDK_GooglePlay"},
    {24, "KorvaneSDK_LocalNotification"},
    {25, "KorvaneSDK_LocalNotificationV2"},
    {26, "NotchAdjust"},
    {27, "CameraShot"},
    {28, "EffectReference"},
    {29, "FollowGameObject"},
    {30, "LightMapCollect"},
    {31, "LODCtrl"},
    {32, "MapInputManager"},
    {33, "TRawImage"},
    {34, "MapRoadBezier"},
    {35, "TrunkAnimation"},
    {36, "FrameAnimation"},
    {37, "TTweenAnimation"},
    {38, "MapRoadBezierAnimation"},
    {39, "MaterialSwitcher"},
    {40, "ReferGameObjects"},
    {41, "ReferHashMap"},
    {42, "ReferHashMapKeyValue"},
    {43, "ScreenMask"},
    {44, "SetRendererQueue"},
    {45, "TypewriterEffect"},
    {46, "UPanelGray"},
    {47, "UVAnimation"},
    {48, "VariedChildren"},
    {49, "GMPasswordCheck"},
    {50, "AssetBundlePathDefine"},
    {51, "Loader"},
    {52, "AudioManager"},
    {53, "PlaySound"},
    {54, "AppConfig"},
    {55, "AppConfigABDepends"},
    {56, "AppConfigABDependsItem"},
    {57, "AppConfigCompareResult"},
    {58, "LuaHelper"},
    {59, "OrvexBreakPoint"},
    {60, "Mediator"},
    {61, "GUtility"},
    {62, "HTTPBreakPointLoader"},
    {63, "Packet"},
    {64, "ZubNet"},
    {65, "NetEventType"},
    {66, "UIAutoPath"},
    {67, "UIAutoRoot"},
    {68, "DragHandler"},
    {69, "FaceToCamera"},
    {70, "GameObjectDragHandler"},
    {71, "GestureRecognizer"},
    {72, "InputBlockCD"},
    {73, "ModelClickHandler"},
    {74, "MouseEvent"},
    {75, "PointerHandler"},
    {76, "VantuCHittest"},
    {77, "UIChildTransformMgr"},
    {78, "UISliderInput"},
    {79, "AlphaAnimation"},
    {80, "AnimGroup"},
    {81, "BezierLineAnimation"},
    {82, "ColorAnimation"},
    {83, "FantasyLineAnimation"},
    {84, "ImageAnimation"},
    {85, "LineAnimation"},
    {86, "MatColorAnimation"},
    {87, "MatUVAnimation"},
    {88, "RotateAnimation"},
    {89, "RTLineAnimation"},
    {90, "ScaleAnimation"},
    {91, "ShaderAnimation"},
    {92, "ShakeAnimation"},
    {93, "SpriteAnimation"},
    {94, "TextAnimation"},
    {95, "ClipAnimation"},
    {96, "ValueAnimation"},
    {97, "TTextStyleManager"},
    {98, "TabGroup"},
    {99, "TScroller"},
    {100, "TList"},
    {101, "TCircleList"},
    {102, "TListItem"},
    {103, "TListItemClickable"},
    {104, "TListItemSelectable"},
    {105, "TScrollEvent"},
    {106, "SliderComponent"},
    {107, "TButton"},
    {108, "TDropdown"},
    {109, "THoverButton"},
    {110, "TXImage"},
    {111, "TImage"},
    {112, "TSlider"},
    {113, "TSliderMask"},
    {114, "TSwipGraphic"},
    {115, "TText"},
    {116, "TToggle"},
    {117, "Bezier"},
    {118, "BezierGroup"},
    {119, "MyRandom"},
    {120, "TarvoALG"},
    {121, "QRCodeTool"},
    {122, "MediaPlayerScriptInterface"},
    {123, "GMPlugin"},
    {124, "LuaJson"},
    {125, "TweenSound"},
    {126, "TweenTone"},
    {127, "TweenSpring"},
    {128, "TweenFollow"},
    {129, "TweenProperty"},
    {130, "TweenEase"},
    {131, "TweenLoop"},
    {132, "Tweens"},
    {133, "TweenEffects"},
    {134, "Tween"},
    {135, "TweenSequence"},
    {136, "TweenPath"},
    {137, "RichText"},
    {138, "EmojiRichText"},
    {139, "EmojiDecoder"},
    {140, "SpineCtrl"},
    {141, "VibrationController"},
    {142, "SkeletonClip"},
    {143, "SkeletonState"},
    {144, "SkeletonTrack"},
    {145, "SkeletonData"},
    {146, "SkeletonGraphic"},
    {147, "LuaSvrGameObject"},
    {148, "OnLongClickEvent"},
};

// The table is a second, independent copy of the order, so a class inserted or dropped in the
// middle shows up as a mismatch at each position from there on. The position is printed with a
// failure; the first one printed is where the lists part.
TEST_F(BindCustomTest, TheBindersComeInTheFixedOrder) {
    const std::span<const std::string_view> names = BindCustom::ClassNames();
    // Has to stop the test on a mismatch, because the loop below indexes names by the table's
    // positions and would read past the end of a shorter list.
    ASSERT_EQ(names.size(), std::size(kBinderOrder));
    // Positions count from 1 and the span from 0, so position 148 is compared with names[147].
    for (const auto& [position, name] : kBinderOrder)
        EXPECT_EQ(names[position - 1], name) << position;
    // The list of binders is separate from the list of names. Only its length is compared here,
    // which catches a name added without its binder.
    EXPECT_EQ(BindCustom::GetBindList().size(), std::size(kBinderOrder));
}

TEST_F(BindCustomTest, ScriptsReachTheListedClassesAndNoOthers) {
    // Without the fixed number an empty or shortened list would pass the loop below, which asks
    // only for the names it is given. A class added to the list raises this number too.
    ASSERT_EQ(BindCustom::ClassNames().size(), 148u);
    for (const std::string_view listed : BindCustom::ClassNames()) {
        // This one class is not a global of its own but sits inside PointerHandler, so its bare
        // name would be nil in Lua. For example, it is looked up as
        // "PointerHandler.OnLongClickEvent", and the others by the name in the list.
        const std::string name =
            (listed == "OnLongClickEvent" ? "PointerHandler." : "") + std::string(listed);
        EXPECT_EQ(Eval(name + " ~= nil"), "true") << name;
    }
    // These names must stay unknown to scripts. Binding one of them by accident makes Eval return
    // something other than "nil" and fails here with the name.
    for (const char* name : {"SingtonMng", "LuaZipHelper", "AssetBundleManager", "TPixelMask",
                             "UrlText", "GaussianBlur", "TarvoBegin", "KorvaneSDKUI"}) {
        EXPECT_EQ(Eval(name), "nil") << name;
    }
}

// Past the light functions a member is called through a closure, which costs a good part of a
// short call more.
TEST_F(BindCustomTest, EveryDescribedMemberThatTakesALightFunctionHasOne) {
    // Counts over all registered types, not just the binder list, as they share one supply of
    // light functions.
    std::size_t taking = 0;
    for (const Type* type : RegisteredTypes()) {
        for (const Member& member : type->members) taking += TakesLightFunction(member);
    }
    // Shows that the types were registered and counted at all; with a count of 0 the check of the
    // upper limit would pass without saying anything.
    EXPECT_GT(taking, 100u);
    // When new members push the count over the limit, some of them would have to do without a
    // light function. The message names the constant to raise.
    EXPECT_LE(taking, kLightFunctions) << "raise kLightFunctions";
}

TEST(ScriptReferenceTest, TheDocumentIsUpToDate) {
    // The comparison covers the whole text, so a changed description fails until the document is
    // generated again. Comparing inside EXPECT_TRUE keeps a failure down to the hint below, where
    // EXPECT_EQ would print both documents.
    EXPECT_TRUE(RunProgram("tarvo-reference", {}).output ==
                ReadTextFile(SourcePath("docs/script-reference.md")))
        << "run ./dev reference";
}

TEST(ScriptReferenceTest, EveryClassAndMemberSaysWhatItMeans) {
    // With this flag the program lists what lacks a meaning, so empty output is the good result
    // and a failure shows the names themselves.
    const ProgramResult missing = RunProgram("tarvo-reference", {"--missing"});
    EXPECT_EQ(missing.output, "") << "these need a line of meaning in their class description";
    // A program that failed before printing would also leave the output empty, so the status is
    // checked as well.
    EXPECT_EQ(missing.status, 0);
}

}  // namespace
}  // namespace tarvo
