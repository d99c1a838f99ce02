// Text with links: a tap on the middle part of "<url=WORD>shown text</url>" reports WORD.
#pragma once

#include "engine/ui/events/pointer_event.h"
#include "framework/ui/text/t_text.h"

namespace tarvo {

struct ClickableTextEntry {
    std::string ShowWord;
    // UTF-16 units of the text without link tags, the end not included.
    int StartIndex = 0;
    int EndIndex = 0;
    // One for each line that it is on.
    std::vector<Rect> Rects;
};

class UrlText final : public TText, public IPointerClickHandler {
public:
    static void Describe(Class<UrlText>& c);

    // Takes the link tags out of the text. From one that is not whole on, it stays as it is.
    static std::vector<ClickableTextEntry> Modify(std::string& text);

    float PreferredWidth() override;
    float PreferredHeight() override;
    void FillMesh(MeshBuilder& vh) override;
    void OnPointerClick(PointerEvent& event) override;

    Action<const std::string&> OnClick;

private:
    // Runs a step while the stored text is the one without link tags.
    template <class Step>
    auto WithoutLinkTags(Step step);
    void OnArranged(const MeshBuilder& vh, int units) override;

    // The text that was last taken apart, and what was left of it.
    std::string tagged_;
    std::string plain_;
    // Its links, with their places in the last mesh.
    std::vector<ClickableTextEntry> entries;
};

}  // namespace tarvo
