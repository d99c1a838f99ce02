// A font that was baked into a distance field, and stays sharp at any size. It lays text out
// itself: it wraps at any glyph, is never cut, and draws outline and shadow as further layers of
// its quads.
#pragma once

#include <unordered_map>

#include "engine/content/texture.h"
#include "engine/ui/alignment.h"
#include "engine/ui/mesh_builder.h"
#include "framework/core/prelude.h"

namespace tarvo {

struct SDFCharInfo : Object {
    static void Describe(Class<SDFCharInfo>& c);

    // A UTF-16 unit.
    int id = 0;
    // In the atlas; negative for a glyph that is listed but not drawn there.
    Rect uv;
    // From the pen and the line's top, in font units.
    Rect vert;
    float advance = 0;
};

struct SDFGenerateInfo {
    Rect rect;
    int fontSize = 0;
    Alignment anchor = Alignment::UpperLeft;
    bool hWrap = false;
    float lineSpace = 1;
    // Each glyph runs from the one to the other.
    Color top;
    Color bottom;
    Color outColor;
    bool isOutLine = false;
    float outLineSize = 0;
    Color shadowColor;
    bool isShadow = false;
    Vector2 shadowSize;
    bool itatic = false;
};

class SDFFont final : public Asset {
public:
    static void Describe(Class<SDFFont>& c);

    // Whether the atlas has every character that is not white space; tags count as characters.
    bool CheckCouldSDF(std::string_view s) const;

    // In both, a character without a glyph counts as "?". The width is that of the last hard line
    // and 5 more, which content relies on.
    Vector2 GetPreferredSize(std::string_view s, const SDFGenerateInfo& info) const;
    // Replaces the mesh. Gives the number of quads in a layer: one for each unit outside the tags.
    int Generate(MeshBuilder& vh, std::string_view s, const SDFGenerateInfo& info) const;

    void OnLoaded() override;

    std::shared_ptr<Texture> texture;
    // The size that it was baked at, at which a font unit is a unit of the rectangle.
    int pointSize = 1;
    float lineHeight = 1;
    // Added to every corner.
    Vector3 sOffset;
    std::vector<SDFCharInfo> charInfos;
    int atlasSize = 0;
    float baseline = 0;
    float ascender = 0;
    float descender = 0;
    float centerLine = 0;
    float underLine = 0;
    float underLineSize = 0;

private:
    struct Placed;

    const SDFCharInfo* Find(char16_t unit) const;
    template <class Visit>
    void Walk(std::u16string_view text, const SDFGenerateInfo& info, Visit visit) const;
    void AddGlyph(VertexList& quads, const Placed& placed, const SDFGenerateInfo& info) const;
    float ScaleFor(const SDFGenerateInfo& info) const;

    std::unordered_map<int, const SDFCharInfo*> _charMap;
};

}  // namespace tarvo
