/*
 * Switches the look of a set of graphics and the interactable state of a set of controls together.
 * Requests are stored in `isGray` and `isOutline`, then go through `SetGrayParma`, which does
 * nothing until `OnStart` has set `isStart` and replayed them. Colours take a separate path:
 * `colors` runs parallel to `images` by index, is filled at `OnCreate`, and is brought to the same
 * length by `MatchColorsToImages` before it is indexed. Code that adds or removes a graphic must
 * keep the two vectors in step.
 */
#include "framework/ui/controls/u_panel_gray.h"

#include <algorithm>

#include "engine/reflect/class.h"
#include "framework/ui/controls/t_button.h"
#include "framework/ui/graphics/vantu_controller.h"

namespace tarvo {
namespace {

// Such a button's clips give it its disabled look.
bool IsAnimatedButton(const Graphic& graphic) {
    // The lookup is on the graphic's own object, so a label on a child of an animated button still
    // turns gray.
    const auto* const button = graphic.GetSceneObject().GetComponent<TButton>();
    return button && button->transition == Transition::Animation;
}

// The call goes through `TButton` when the control is one, so that a `SetInteractable` declared
// there is chosen even if the one in `Selectable` is not virtual.
void SetInteractable(Selectable& control, bool interactable) {
    auto* const button = dynamic_cast<TButton*>(&control);
    button ? button->SetInteractable(interactable) : control.SetInteractable(interactable);
}

}  // namespace

void UPanelGray::Describe(Class<UPanelGray>& c) {
    using Self = UPanelGray;
    c.Base<Component>()
        .Summary(
            "Turns a panel's graphics gray, or into an outline look, and switches its controls "
            "off meanwhile; before its first frame it only remembers what is asked.")
        .Field("images", &Self::images,
               "the graphics that turn gray; a TGraphic, or one beside a button animated by its "
               "clips, keeps its look")
        .Field("selectables", &Self::selectables,
               "the controls that are not interactable while the panel is gray or outlined")
        .Field("isGray", &Self::isGray, "the gray state last asked for; applied at the first frame")
        .Field("isOutline", &Self::isOutline,
               "the outline state last asked for; applied at the first frame")
        .Field("OutlineColor", &Self::OutlineColor,
               "the colour of every graphic in the outline look")
        .Field("imageMat", &Self::imageMat,
               "a material of the kit's graphic shader for scripts, there once a panel was "
               "created; the panel does not use it")
        .Method("SetGray", &Self::SetGray, "turns the panel gray, or back")
        .Method("SetOutline", &Self::SetOutline,
                "gives the graphics the outline colour and look, or their own colours back; "
                "turning it off ends the gray state too")
        .Method("SetGrayParma", &Self::SetGrayParma,
                "gives the graphics a gray mode, 0 normal, 1 gray, 2 the outline look, and the "
                "controls interactable only for 0")
        .Method("UpdateGraphics", &Self::UpdateGraphics,
                "takes all active graphics on and under its object, and white as the colour each "
                "goes back to")
        .Method("DynamicBind", &Self::UpdateGraphics, "the same as UpdateGraphics")
        .Method(
            "AddGraphic", [](Self& self, Graphic& img) { self.AddGraphic(img, img.GetColor()); },
            "adds a graphic with the colour it goes back to, by default its present one, or gives "
            "a known one that colour; then applies the gray state again")
        .Method("AddGraphic", &Self::AddGraphic)
        .Method("RemoveGraphic", &Self::RemoveGraphic,
                "removes a graphic without restoring its look; gives its 0-based index, or -1")
        .Method("RemoveMissImg", &Self::RemoveMissImg,
                "removes the graphics that have been destroyed; only after the first frame");
}

// The flag is stored before the mode is applied, because `SetGrayParma` returns early before the
// first frame and `OnStart` then works from the flag.
void UPanelGray::SetGray(bool gray) {
    isGray = gray;
    SetGrayParma(gray ? 1 : 0);
}

// The colours change at once; the gray mode waits for the first frame like every other.
void UPanelGray::SetOutline(bool line) {
    isOutline = line;
    // This must come before the painting: a graphic that has no recorded colour yet would
    // otherwise have the outline colour recorded as the one to go back to.
    MatchColorsToImages();
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (images[i]) images[i]->SetColor(line ? OutlineColor : colors[i]);
    }
    SetGrayParma(line ? 2 : 0);
}

void UPanelGray::SetGrayParma(int gray) {
    if (!isStart) return;
    // Destroyed entries and graphics that are not `IGrayable` fail the cast and are passed over;
    // the latter still take part in the outline's colour change.
    for (const Ref<Graphic>& graphic : images) {
        auto* const grayable = dynamic_cast<IGrayable*>(graphic.Get());
        if (grayable && !IsAnimatedButton(*graphic)) grayable->ChangeGray(gray);
    }
    // The loop runs over a copy, so that code reached from `SetInteractable` may change
    // `selectables` without invalidating the iteration.
    for (const Ref<Selectable>& control : std::vector(selectables)) {
        if (control) SetInteractable(*control, gray == 0);
    }
}

// This replaces both lists but repaints nothing. The white recorded here shows up when the outline
// is next turned off.
void UPanelGray::UpdateGraphics() {
    const std::vector<Graphic*> found = GetSceneObject().GetComponentsInChildren<Graphic>();
    images.assign(found.begin(), found.end());
    colors.assign(images.size(), Color::White());
}

void UPanelGray::AddGraphic(Graphic& img, Color color) {
    // Before the first frame the present colours are read afresh, since graphics may still have
    // been recoloured after `OnCreate`. Afterwards they may already show the outline colour, so
    // the recorded ones are kept.
    if (!isStart) RecordColors();
    // The lengths must agree before the search result is used as an index. With three images and
    // two colours, the third colour is appended here, so a match at index 2 has an entry to
    // overwrite.
    MatchColorsToImages();
    const auto found = std::ranges::find(images, Ref(img));
    if (found != images.end()) {
        colors[found - images.begin()] = color;
    } else {
        images.push_back(img);
        colors.push_back(color);
    }
    // For a panel that has not started this stores the same flag again and changes no look;
    // `OnStart` does that later.
    SetGray(isGray);
}

int UPanelGray::RemoveGraphic(Graphic* img) {
    const std::ptrdiff_t index = std::ranges::find(images, Ref(img)) - images.begin();
    if (index == std::ssize(images)) return -1;
    RemoveAt(index);
    return static_cast<int>(index);
}

void UPanelGray::RemoveMissImg() {
    if (!isStart) return;
    // Going from the end keeps the indices still to be visited valid. For a graphic followed by
    // two destroyed ones, index 2 goes first, then 1, and 0 stays.
    for (std::ptrdiff_t i = std::ssize(images) - 1; i >= 0; --i) {
        if (!images[i]) RemoveAt(i);
    }
}

void UPanelGray::OnCreate() {
    Material::Keep(imageMat, "UI/VantuGraphic")->name = "VantuGraphic";
    RecordColors();
}

void UPanelGray::OnStart() {
    // The flag comes first, or the calls below would stop in `SetGrayParma`. The outline comes
    // after gray, so that mode 2 is the one left when both were asked for.
    isStart = true;
    if (isGray) SetGray(true);
    if (isOutline) SetOutline(true);
}

void UPanelGray::RecordColors() {
    // Empty entries go before the colours are read, so that they take up no index. Clearing
    // `colors` then makes the match read each remaining graphic again.
    std::erase(images, nullptr);
    colors.clear();
    MatchColorsToImages();
}

// Scripts may assign `images` at any time.
void UPanelGray::MatchColorsToImages() {
    // Colours already recorded keep their positions. With two colours and four images, entries 2
    // and 3 are read from their graphics; with four colours and two images, the resize below drops
    // the last two.
    for (std::size_t i = colors.size(); i < images.size(); ++i) {
        colors.push_back(images[i] ? images[i]->GetColor() : Color::White());
    }
    colors.resize(images.size());
}

void UPanelGray::RemoveAt(std::ptrdiff_t index) {
    images.erase(images.begin() + index);
    // `colors` can be shorter than `images` after a script has assigned a longer list, so the
    // colour is erased only where there is one.
    if (index < std::ssize(colors)) colors.erase(colors.begin() + index);
}

}  // namespace tarvo
