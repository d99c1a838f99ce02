// Turns a panel's graphics gray, or into an outline look, and switches its controls off meanwhile.
// Before its first frame it only remembers what is asked of it.
#pragma once

#include "engine/ui/controls/selectable.h"
#include "framework/core/prelude.h"

namespace tarvo {

class UPanelGray final : public Component {
public:
    static void Describe(Class<UPanelGray>& c);

    // For scripts: a material of the kit's graphic shader, there once any panel has been created.
    static inline std::shared_ptr<Material> imageMat;

    void SetGray(bool gray);
    // Turning it off restores the recorded colours, and ends the gray mode too.
    void SetOutline(bool line);
    // 0 is normal, 1 gray and 2 the outline look.
    void SetGrayParma(int gray);

    // Takes all active graphics on and under its object, and records white for each.
    void UpdateGraphics();
    void AddGraphic(Graphic& img, Color color);
    // Gives the index that it had, from 0, or -1. Its look is not restored.
    int RemoveGraphic(Graphic* img);
    void RemoveMissImg();

    void OnCreate() override;
    void OnStart() override;

    std::vector<Ref<Graphic>> images;
    std::vector<Ref<Selectable>> selectables;
    bool isGray = false;
    bool isOutline = false;
    Color OutlineColor{0.5f, 0.5f, 0.5f, 1};

private:
    void RecordColors();
    void MatchColorsToImages();
    void RemoveAt(std::ptrdiff_t index);

    // What each of `images` goes back to after the outline look.
    std::vector<Color> colors;
    bool isStart = false;
};

}  // namespace tarvo
