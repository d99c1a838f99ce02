// Text with pictures in its lines. "a≙smile≙b" shows the sprite "smile" between a and b,
// "≙smile,-4≙" shows it 4 units lower, and "≙≙" is the marker itself.
#pragma once

#include "framework/ui/graphics/t_image.h"
#include "framework/ui/text/t_text.h"

namespace tarvo {

struct RichTextPicItem {
    std::string ToString() const;

    // Of its placeholder in the shown text, in UTF-16 units.
    int index = 0;
    std::string spriteName;
    int offsetY = 0;
    // 0 while its placeholder is not shown.
    float picSize = 0;
    // Its bottom left corner.
    Vector3 startPos;
};

// What it shows is always the decoded `richText`, whatever `text` was set to.
class RichText : public TText {
public:
    static constexpr char16_t CHAR = u'≙';

    static void Describe(Class<RichText>& c);

    const std::string& GetRichText() const { return _richText; }
    virtual void SetRichText(std::string_view source);

    // Gives the text with an ideographic space for each picture, and keeps the pictures. A marker
    // that is not closed drops the rest.
    virtual std::string DecodePic(std::string_view source);

    float PreferredWidth() override;
    float PreferredHeight() override;
    void FillMesh(MeshBuilder& vh) override;
    // Places the pictures of the last mesh.
    void OnLateUpdate() override;

    // Its children that show the pictures. Those that are not needed are hidden and kept.
    std::vector<Ref<TImage>> images;

private:
    void ShowDecoded();
    void OnArranged(const MeshBuilder& vh, int units) override;
    void Place(const RichTextPicItem& picture, TImage& image) const;

    std::string _richText;
    // What it decodes to, kept until it changes.
    std::optional<std::string> decoded_;
    bool isDecodedShaped_ = false;
    std::vector<RichTextPicItem> picInfos;
    // The pictures of the last mesh, with their places.
    std::vector<RichTextPicItem> placed_;
    bool isNeedRebuild = false;
};

// Measures text that has picture markers.
class EmojiRichText : public RichText {
public:
    static void Describe(Class<EmojiRichText>& c);

    Vector2 GetTextSize(std::string_view text, float maxWidth, float minHeight) override;
};

// Shows the emoji of whatever it is given as pictures.
class EmojiInputRichText final : public EmojiRichText {
public:
    static void Describe(Class<EmojiInputRichText>& c);

    void SetText(std::string_view value) override;
    void SetRichText(std::string_view source) override;

    // As it was given.
    std::string ltext;
};

}  // namespace tarvo
