#include "framework/platform/korvane_sdk_ui.h"

#include "engine/content/bundle.h"
#include "engine/content/object_template.h"
#include "engine/reflect/class.h"
#include "framework/ui/controls/notch_adjust.h"

namespace tarvo {
namespace {

constexpr float kNotchHeight = 60;
constexpr float kAlertWidth = 600;
constexpr float kLeastAlertHeight = 400;
constexpr float kGreatestAlertHeight = 900;
constexpr float kContentMargin = 30;
constexpr float kTitleAndButtonsHeight = 240;

bool IsGiven(const KorvaneSDKUI::Caption& caption) { return caption && !caption->empty(); }

}  // namespace

void KorvaneSDKUI::Describe(Class<KorvaneSDKUI>& c) {
    using Self = KorvaneSDKUI;
    c.Base<Component>()
        .Summary(
            "The overlay that works without scripts: the splash picture of start-up and an "
            "alert with one or two buttons; its object is active only while it shows either.")
        .Field("alertWindow", &Self::alertWindow, "the object of the alert, shown while it waits")
        .Field("lbTitle", &Self::lbTitle, "the label of the alert's title")
        .Field("lbContent", &Self::lbContent,
               "the label of the alert's text, whose height sizes the alert")
        .Field("btn1", &Self::btn1,
               "the first button, always shown; its caption is on a child \"lb_des\"")
        .Field("btn2", &Self::btn2,
               "the second button, shown only with a caption; its caption is on a child "
               "\"lb_des\"")
        .Field("root", &Self::root,
               "the alert's panel: 600 wide, and as high as its text needs plus 270, from 400 to "
               "900")
        .Field("notchAdjust", &Self::notchAdjust,
               "a rectangle whose top edge moves 60 down on screens more than twice as high as "
               "wide")
        .Field("splash", &Self::splash, "the image that shows the splash picture")
        .StaticProperty("instance", &Self::Instance,
                        "the overlay, made from the built-in template \"KorvaneSDKUI\" on first "
                        "use and again after a scene load")
        .Method("ShowSplash", &Self::ShowSplash,
                "shows the built-in picture \"static_splash_bg\" over everything (true) or hides "
                "it; without that picture nothing shows")
        .Method("Alert", &Self::Alert,
                "shows an alert (title, content, btn1Str, btn2Str, callback); the callback gets 1 "
                "or 2 for the button pressed, then the alert hides unless it raised another; "
                "captions default to \"确定\" and \"取消\", and without btn2Str there is one "
                "button");
}

KorvaneSDKUI& KorvaneSDKUI::Instance() {
    if (_instance) return *_instance;
    const auto original = Resources::Load<SceneObject>("KorvaneSDKUI");
    if (!original || !original->GetComponent<KorvaneSDKUI>()) {
        throw Error("the built-in resources have no template \"KorvaneSDKUI\" with that component");
    }
    _instance = Instantiate(*original).GetComponent<KorvaneSDKUI>();
    return *_instance;
}

void KorvaneSDKUI::ShowSplash(bool active) {
    GetSceneObject().SetActive(true);
    const auto picture = active ? Resources::Load<Texture>("static_splash_bg") : nullptr;
    if (picture) {
        splash->SetTexture(picture);
    } else {
        LetGoOfTheSplash();
    }
    splash->GetSceneObject().SetActive(picture != nullptr);
    UpdateVisibility();
}

// The built-in resources keep what they load until the app quits, and a full-screen picture is a
// lot to keep for a game that shows it only at start-up. So it is destroyed when it hides, which
// frees its pixels and its texture on the device; the next splash reads it again.
void KorvaneSDKUI::LetGoOfTheSplash() {
    if (const std::shared_ptr<Texture> shown = splash->GetTexture()) {
        splash->SetTexture(nullptr);
        shown->Destroy();
    }
}

void KorvaneSDKUI::Alert(std::string_view title, std::string_view content, const Caption& btn1Str,
                         const Caption& btn2Str, Action<int> callback) {
    ++alertsRaised_;
    // First, since an overlay that is only now created hides its alert.
    GetSceneObject().SetActive(true);
    alertWindow->SetActive(true);
    UpdateVisibility();
    lbTitle->SetText(title);
    lbContent->SetText(content);
    const float height = lbContent->PreferredHeight() + kContentMargin + kTitleAndButtonsHeight;
    root->SetSizeDelta({kAlertWidth, Clamp(height, kLeastAlertHeight, kGreatestAlertHeight)});

    btn1->GetSceneObject().SetActive(true);
    btn2->GetSceneObject().SetActive(IsGiven(btn2Str));
    Offer(*btn1, 1, IsGiven(btn1Str) ? *btn1Str : "确定", callback);
    Offer(*btn2, 2, IsGiven(btn2Str) ? *btn2Str : "取消", callback);
}

void KorvaneSDKUI::OnCreate() {
    if (NotchAdjust::IsWideScreen()) notchAdjust->SetOffsetMax({0, -kNotchHeight});
    alertWindow->SetActive(false);
    splash->GetSceneObject().SetActive(false);
    UpdateVisibility();
}

void KorvaneSDKUI::Offer(Button& button, int choice, std::string_view caption,
                         Action<int> callback) {
    button.onClick.Clear();
    button.onClick.Add([self = Ref(this), choice, callback] {
        if (self) self->Answer(choice, callback);
    });
    const Transform* const child = button.GetTransform().Find("lb_des");
    Text* const label = child ? child->GetSceneObject().GetComponent<Text>() : nullptr;
    if (!label) throw Error("the alert's button \"" + button.Name() + "\" has no label \"lb_des\"");
    label->SetText(caption);
}

void KorvaneSDKUI::Answer(int choice, const Action<int>& callback) {
    const unsigned answered = alertsRaised_;
    Guarded([&] { callback(choice); });
    if (IsDestroyed() || alertsRaised_ != answered) return;
    alertWindow->SetActive(false);
    UpdateVisibility();
}

void KorvaneSDKUI::UpdateVisibility() {
    GetSceneObject().SetActive(alertWindow->IsActive() || splash->GetSceneObject().IsActive());
}

}  // namespace tarvo
