// What TText does to the mesh of its dynamic font. The passes work on the mesh as a stream, in
// which a glyph is six vertices: top left, top right, bottom right, bottom right, bottom left, top
// left.

#include <algorithm>

#include "engine/base/scope_exit.h"
#include "framework/ui/text/t_text.h"

namespace tarvo {
namespace {

constexpr int kQuad = 6;
constexpr int kTopLeft = 0;
constexpr int kBottomRight = 2;
constexpr int kBottomLeft = 4;

int QuadCount(const VertexList& stream) { return static_cast<int>(stream.size() / kQuad); }

std::span<Vertex> Quads(VertexList& stream, int first, int end) {
    return std::span(stream).subspan(first * kQuad, (end - first) * kQuad);
}

Vector2 Corner(const VertexList& stream, int quad, int corner) {
    return stream[quad * kQuad + corner].position;
}

void Move(std::span<Vertex> vertices, Vector2 by) {
    for (Vertex& vertex : vertices) vertex.position += Vector3(by, 0);
}

}  // namespace

void TText::OnAdvPopulateMesh(MeshBuilder& vh) {
    if (!GetFont()) return;
    OnBestFitMesh(vh);
    if (isRevert) OnRevertMesh(vh);
    if (isTailCut) {
        OnTailCutPopulateMesh(vh);
    } else if (isWrapTailCut) {
        OnWrapTailCutPopulateMesh(vh);
    }
    OnArranged(vh, keptQuads_);

    const SceneObject& object = GetSceneObject();
    const Color color = GetColor();
    if (isUnderLine) ApplyLine(vh, 1, color, 0.5f);
    if (colorType == TTextColorType::Gradient && color != Color::Clear()) {
        const Color fade = Color::White().WithAlpha(color.a);
        TEffectUtils::ApplyGradientColor(object, vh, gradientTopColor * fade,
                                         gradientBottomColor * fade);
    }
    if (isStrickLine) ApplyLine(vh, 0.4f, strickLineColor, 0.5f);
    CollapseHiddenGlyphs(vh);
    if (isOutLine) TEffectUtils::ApplyOutLine(object, vh, outLineColor, outLineDistance.x, 0);
    if (isShadow)
        TEffectUtils::ApplyShadow(object, vh, shadowColor, shadowDistance.x, shadowDistance.y);
}

// The largest size at which the generator shows every unit of the text, or else the smallest. What
// does not fit the rectangle counts as shown where the overflow modes let it run outside.
void TText::OnBestFitMesh(MeshBuilder& vh) {
    ignoresTextureRebuilt_ = true;
    const ScopeExit noticed([this] { ignoresTextureRebuilt_ = false; });
    UseFitSettings();
    vh.Clear();
    AddGlyphs(Generator(), vh);
    visibleLines_ = Generator().LineCount();
    keptQuads_ = shownQuads_ = Generator().VisibleCount();
}

void TText::UseFitSettings() {
    TextSettings settings = SettingsFor(GetTransform().GetRect().Size());
    settings.bestFit = false;
    if (!Format().bestFit) return Generator().Populate(text_, settings);
    const int smallest = Clamp(Format().bestFitMinSize, 1, TextSettings::kLargestSize);
    const int largest = Clamp(Format().bestFitMaxSize, smallest, TextSettings::kLargestSize);
    for (int size = largest; size >= smallest; --size) {
        settings.fontSize = size;
        Generator().Populate(text_, settings);
        if (Generator().VisibleCount() == Generator().UnitCount()) return;
    }
}

void TText::OnRevertMesh(MeshBuilder& vh) const {
    const float height = GetTransform().GetRect().height;
    vh.EditStream([&](VertexList& stream) {
        std::optional<float> top;
        Vector2 shift;
        for (int k = 0; k < QuadCount(stream); ++k) {
            // A line break has a quad too, without area, and must not begin a column.
            const float y = Corner(stream, k, kTopLeft).y;
            const bool isGlyph = y != Corner(stream, k, kBottomLeft).y;
            if (isGlyph && !top) top = y;
            if (isGlyph && *top - y - shift.y > height) shift = {shift.x - xGap, *top - y};
            Move(Quads(stream, k, k + 1), shift);
        }
    });
}

// A gradient or an outline would bring back what a colour tag hides, and so give a typewriter's
// whole text away.
void TText::CollapseHiddenGlyphs(MeshBuilder& vh) {
    for (int k = 0; k < keptQuads_; ++k) {
        if (Generator().Vertices()[k * 4].color.a > 0) continue;
        const auto corners = std::span(vh.indices).subspan(k * kQuad, kQuad);
        for (const auto corner : corners)
            vh.vertices[corner].position = vh.vertices[corners[0]].position;
    }
}

// With a generator of its own, so that the line passes still see the text's lines.
void TText::LayOutEllipsis(VertexList& dots) {
    static auto* const generator = new TextGenerator;
    static auto* const mesh = new MeshBuilder;
    TextSettings settings = SettingsFor(GetTransform().GetRect().Size());
    settings.fontSize = Generator().FontSizeUsed();
    settings.bestFit = false;
    settings.horizontalOverflow = HorizontalOverflow::Overflow;
    settings.verticalOverflow = VerticalOverflow::Overflow;
    generator->Populate("...", settings);
    mesh->Clear();
    AddGlyphs(*generator, *mesh);
    mesh->ReadStream(dots);
}

void TText::CutAt(VertexList& stream, int quad, const VertexList& dots, Vector2 offset) {
    stream.resize(quad * kQuad);
    stream.insert(stream.end(), dots.begin(), dots.end());
    keptQuads_ = quad;
    shownQuads_ = QuadCount(stream);
    Move(Quads(stream, keptQuads_, shownQuads_), offset);
}

void TText::OnTailCutPopulateMesh(MeshBuilder& vh) {
    if (keptQuads_ == 0) return;
    const Rect rect = GetTransform().GetRect();
    const bool cut = Text::PreferredWidth() > rect.width;
    PooledVertices dots;
    LayOutEllipsis(*dots);
    const Rect dotsBounds = TEffectUtils::GetRect(*dots);
    const float room = rect.XMax() - dotsBounds.width;

    vh.EditStream([&](VertexList& stream) {
        Move(stream, {std::max(rect.x - Corner(stream, 0, kTopLeft).x, 0.0f), 0});
        for (int k = 0; cut && k < QuadCount(stream); ++k) {
            if (Corner(stream, k, kBottomRight).x <= room) continue;
            // After a blank, the first glyph that is dropped may itself begin too far right.
            const float start = std::min(Corner(stream, k, kTopLeft).x, std::max(room, rect.x));
            return CutAt(stream, k, *dots, {start - dotsBounds.x, 0});
        }
    });
}

void TText::OnWrapTailCutPopulateMesh(MeshBuilder& vh) {
    if (keptQuads_ == 0 || keptQuads_ >= Generator().UnitCount()) return;
    PooledVertices dots;
    LayOutEllipsis(*dots);
    const float room = GetTransform().GetRect().XMax() - TEffectUtils::GetRect(*dots).width;

    vh.EditStream([&](VertexList& stream) {
        int k = QuadCount(stream) - 1;
        while (k > 0 && !(Corner(stream, k, kBottomLeft).x < room)) --k;
        CutAt(stream, k, *dots, Corner(stream, k, kBottomLeft) - Corner(*dots, 0, kBottomLeft));
    });
}

// The line on which the text was cut takes the ellipsis too, and is the last.
void TText::ApplyLine(MeshBuilder& vh, float hdelta, Color color, float sizeDelta) {
    if (!GetSceneObject().IsActive() || !GetFont()) return;
    vh.EditStream([&](VertexList& stream) {
        const int quads = std::min(shownQuads_, QuadCount(stream));
        for (const TextLine& line : Generator().Lines()) {
            const int end = std::min(line.end > keptQuads_ ? quads : line.end, quads);
            if (line.start > keptQuads_ || line.start >= end) continue;
            const Rect box = TEffectUtils::GetRect(Quads(stream, line.start, end));
            AddLineToStream(stream, box.YMax() - box.height * hdelta, box.x, box.XMax(), color,
                            sizeDelta);
        }
    });
}

// Never thinner than a pixel, or it would come and go as the text moves.
void TText::AddLineToStream(VertexList& stream, float startPosY, float minX, float maxX,
                            Color color, float heightDelta) const {
    const int size = Clamp(Format().fontSize, 1, TextSettings::kLargestSize);
    const float underscore = GetFont()->GetGlyph(U'_', size, Format().fontStyle).box.height;
    const float bottom = startPosY - std::max(underscore * heightDelta, 1 / PixelsPerUnit());
    for (const Vector2& corner : {Vector2(minX, bottom),
                                  {minX, startPosY},
                                  {maxX, bottom},
                                  {maxX, bottom},
                                  {minX, startPosY},
                                  {maxX, startPosY}}) {
        stream.push_back({.position = {corner, 0}, .color = ToColor32(color)});
    }
}

float TText::Mirrored(float x, float width) const {
    const Rect rect = GetTransform().GetRect();
    return rect.x + rect.XMax() - x - width;
}

// Each quad's box changes sides; what is in it keeps its orientation.
void TText::OnArabicPopulateMesh(MeshBuilder& vh) {
    const float pixel = 1 / PixelsPerUnit();
    vh.EditStream([&](VertexList& stream) {
        for (int k = 0; k < QuadCount(stream); ++k) {
            const Rect box = TEffectUtils::GetRect(Quads(stream, k, k + 1));
            // By whole pixels, which keeps the glyphs crisp.
            const float shift =
                std::floor((Mirrored(box.x, box.width) - box.x) / pixel + 0.25f) * pixel;
            Move(Quads(stream, k, k + 1), {shift, 0});
        }
    });
}

}  // namespace tarvo
