/*
 * Builds the list of binders that make described types reachable from scripts in a VM. AllBinders
 * registers the types, then adds the engine's, bound into the Engine table, and after them the
 * classes named in kExposedClasses, which are looked up by name. Building the list touches no VM:
 * a binder does its work only when it is called with one, so the same list can serve several.
 */
#include "framework/app/bind_custom.h"

#include "framework/app/all_types.h"

namespace tarvo {
namespace {

// A nested class comes after the class that it is in.
constexpr std::string_view kExposedClasses[] = {
    "SceneHelper",
    "GuideImagePlayer",
    "TilesEditorManager",
    "TilesFileManager",
    "EDDragHandler",
    "EDDragReceiver",
    "NativeExtensionBase",
    "NativeExtension",
    "LoginResultData",
    "KorvaneSDK_Adjust",
    "KorvaneSDK_AppLovinMAX",
    "KorvaneSDK_AppLovinMax_VideoNative",
    "CryptographHelper",
    "CustomCryptograph",
    "KorvaneSDK",
    "KorvaneUserCenter",
    "HTTPLoader",
    "CrashAgent",
    "BuglyHelper",
    "KorvaneSDK_Bugly",
    "KorvaneSDK_Facebook",
    "KorvaneSDK_Firebase",
    "KorvaneSDK_GooglePlay",
    "KorvaneSDK_LocalNotification",
    "KorvaneSDK_LocalNotificationV2",
    "NotchAdjust",
    "CameraShot",
    "EffectReference",
    "FollowGameObject",
    "LightMapCollect",
    "LODCtrl",
    "MapInputManager",
    "TRawImage",
    "MapRoadBezier",
    "TrunkAnimation",
    "FrameAnimation",
    "TTweenAnimation",
    "MapRoadBezierAnimation",
    "MaterialSwitcher",
    "ReferGameObjects",
    "ReferHashMap",
    "ReferHashMapKeyValue",
    "ScreenMask",
    "SetRendererQueue",
    "TypewriterEffect",
    "UPanelGray",
    "UVAnimation",
    "VariedChildren",
    "GMPasswordCheck",
    "AssetBundlePathDefine",
    "Loader",
    "AudioManager",
    "PlaySound",
    "AppConfig",
    "AppConfigABDepends",
    "AppConfigABDependsItem",
    "AppConfigCompareResult",
    "LuaHelper",
    "OrvexBreakPoint",
    "Mediator",
    "GUtility",
    "HTTPBreakPointLoader",
    "Packet",
    "ZubNet",
    "NetEventType",
    "UIAutoPath",
    "UIAutoRoot",
    "DragHandler",
    "FaceToCamera",
    "GameObjectDragHandler",
    "GestureRecognizer",
    "InputBlockCD",
    "ModelClickHandler",
    "MouseEvent",
    "PointerHandler",
    "VantuCHittest",
    "UIChildTransformMgr",
    "UISliderInput",
    "AlphaAnimation",
    "AnimGroup",
    "BezierLineAnimation",
    "ColorAnimation",
    "FantasyLineAnimation",
    "ImageAnimation",
    "LineAnimation",
    "MatColorAnimation",
    "MatUVAnimation",
    "RotateAnimation",
    "RTLineAnimation",
    "ScaleAnimation",
    "ShaderAnimation",
    "ShakeAnimation",
    "SpriteAnimation",
    "TextAnimation",
    "ClipAnimation",
    "ValueAnimation",
    "TTextStyleManager",
    "TabGroup",
    "TScroller",
    "TList",
    "TCircleList",
    "TListItem",
    "TListItemClickable",
    "TListItemSelectable",
    "TScrollEvent",
    "SliderComponent",
    "TButton",
    "TDropdown",
    "THoverButton",
    "TXImage",
    "TImage",
    "TSlider",
    "TSliderMask",
    "TSwipGraphic",
    "TText",
    "TToggle",
    "Bezier",
    "BezierGroup",
    "MyRandom",
    "TarvoALG",
    "QRCodeTool",
    "MediaPlayerScriptInterface",
    "GMPlugin",
    "LuaJson",
    "TweenSound",
    "TweenTone",
    "TweenSpring",
    "TweenFollow",
    "TweenProperty",
    "TweenEase",
    "TweenLoop",
    "Tweens",
    "TweenEffects",
    "Tween",
    "TweenSequence",
    "TweenPath",
    "RichText",
    "EmojiRichText",
    "EmojiDecoder",
    "SpineCtrl",
    "VibrationController",
    "SkeletonClip",
    "SkeletonState",
    "SkeletonTrack",
    "SkeletonData",
    "SkeletonGraphic",
    "LuaSvrGameObject",
    "OnLongClickEvent",
};

}  // namespace

std::span<const std::string_view> BindCustom::ClassNames() { return kExposedClasses; }

// Walks the names in the order of the array, which is what keeps a nested class behind the one
// that it is in. The types must have been registered before, as AllBinders sees to; otherwise the
// first lookup already fails.
std::vector<Binder> BindCustom::GetBindList() {
    std::vector<Binder> binders;
    for (const std::string_view name : kExposedClasses) {
        const Type* const type = FindType(name);
        // A name without a registered type, be it misspelt or left out of the type lists, stops
        // the whole list here, before a VM has been bound half way.
        if (!type) throw Error("no class is registered as " + std::string(name));
        // The binder keeps the bare pointer to the type, not the name, so the registered type must
        // outlive it.
        binders.emplace_back([type](Vm& vm) { vm.Bind(*type); });
    }
    return binders;
}

std::vector<Binder> AllBinders() {
    // This has to come first, since GetBindList finds its classes only among registered types.
    // Calling AllBinders again is fine, as registering twice changes nothing.
    RegisterAllTypes();
    std::vector<Binder> binders;
    for (const Type* type : EngineTableTypes()) {
        // The pointer is captured by value because the list that it comes from lasts only as long
        // as this loop.
        binders.emplace_back([type](Vm& vm) { vm.Bind(*type, Vm::kEngineTable); });
    }
    // The list is a temporary that nobody else sees, so its binders can be moved out instead of
    // copied.
    for (Binder& binder : BindCustom::GetBindList()) binders.push_back(std::move(binder));
    return binders;
}

}  // namespace tarvo
