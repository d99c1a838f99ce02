#include "framework/ui/controls/u_panel_gray.h"

#include <algorithm>

#include "engine/reflect/class.h"
#include "framework/ui/controls/t_button.h"
#include "framework/ui/graphics/vantu_controller.h"

namespace tarvo {
namespace {

// Such a button's clips give it its disabled look.
bool IsAnimatedButton(const Graphic& graphic) {
    const auto* const button = graphic.GetSceneObject().GetComponent<TButton>();
    return button && button->transition == Transition::Animation;
}

void SetInteractable(Selectable& control, bool interactable) {
    auto* const button = dynamic_cast<TButton*>(&control);
    button ? button->SetInteractable(interactable) : control.SetInteractable(interactable);
}

}  // namespace

void UPanelGray::Describe(Class<UPanelGray>& c) {
    using Self = UPanelGray;
    c.Base<Component>()
        .Field("images", &Self::images)
        .Field("selectables", &Self::selectables)
        .Field("isGray", &Self::isGray)
        .Field("isOutline", &Self::isOutline)
        .Field("OutlineColor", &Self::OutlineColor)
        .Field("imageMat", &Self::imageMat)
        .Method("SetGray", &Self::SetGray)
        .Method("SetOutline", &Self::SetOutline)
        .Method("SetGrayParma", &Self::SetGrayParma)
        .Method("UpdateGraphics", &Self::UpdateGraphics)
        .Method("DynamicBind", &Self::UpdateGraphics)
        .Method("AddGraphic",
                [](Self& self, Graphic& img) { self.AddGraphic(img, img.GetColor()); })
        .Method("AddGraphic", &Self::AddGraphic)
        .Method("RemoveGraphic", &Self::RemoveGraphic)
        .Method("RemoveMissImg", &Self::RemoveMissImg);
}

void UPanelGray::SetGray(bool gray) {
    isGray = gray;
    SetGrayParma(gray ? 1 : 0);
}

// The colours change at once; the gray mode waits for the first frame like every other.
void UPanelGray::SetOutline(bool line) {
    isOutline = line;
    MatchColorsToImages();
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (images[i]) images[i]->SetColor(line ? OutlineColor : colors[i]);
    }
    SetGrayParma(line ? 2 : 0);
}

void UPanelGray::SetGrayParma(int gray) {
    if (!isStart) return;
    for (const Ref<Graphic>& graphic : images) {
        auto* const grayable = dynamic_cast<IGrayable*>(graphic.Get());
        if (grayable && !IsAnimatedButton(*graphic)) grayable->ChangeGray(gray);
    }
    for (const Ref<Selectable>& control : std::vector(selectables)) {
        if (control) SetInteractable(*control, gray == 0);
    }
}

void UPanelGray::UpdateGraphics() {
    const std::vector<Graphic*> found = GetSceneObject().GetComponentsInChildren<Graphic>();
    images.assign(found.begin(), found.end());
    colors.assign(images.size(), Color::White());
}

void UPanelGray::AddGraphic(Graphic& img, Color color) {
    if (!isStart) RecordColors();
    MatchColorsToImages();
    const auto found = std::ranges::find(images, Ref(img));
    if (found != images.end()) {
        colors[found - images.begin()] = color;
    } else {
        images.push_back(img);
        colors.push_back(color);
    }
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
    for (std::ptrdiff_t i = std::ssize(images) - 1; i >= 0; --i) {
        if (!images[i]) RemoveAt(i);
    }
}

void UPanelGray::OnCreate() {
    Material::Keep(imageMat, "UI/VantuGraphic")->name = "VantuGraphic";
    RecordColors();
}

void UPanelGray::OnStart() {
    isStart = true;
    if (isGray) SetGray(true);
    if (isOutline) SetOutline(true);
}

void UPanelGray::RecordColors() {
    std::erase(images, nullptr);
    colors.clear();
    MatchColorsToImages();
}

// Scripts may assign `images` at any time.
void UPanelGray::MatchColorsToImages() {
    for (std::size_t i = colors.size(); i < images.size(); ++i) {
        colors.push_back(images[i] ? images[i]->GetColor() : Color::White());
    }
    colors.resize(images.size());
}

void UPanelGray::RemoveAt(std::ptrdiff_t index) {
    images.erase(images.begin() + index);
    if (index < std::ssize(colors)) colors.erase(colors.begin() + index);
}

}  // namespace tarvo
