#include "engine/render/display.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/scene/app.h"
#include "engine/scene/frame.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rebuild.h"
#include "tests/support/allocations.h"
#include "tests/support/pixels.h"

namespace tarvo {
namespace {

class CanvasTest : public PixelTest {
protected:
    Image& AddBox(Color32 color, Rect rect = {0, 0, 100, 100}, const Component* parent = nullptr) {
        auto& image = Add<Image>(rect, parent);
        image.SetColor(ToColor(color));
        return image;
    }
};

// Its quad carries a colour in its tangents, as distance-field text carries its outline's.
struct Outlined final : Graphic {
    void FillMesh(MeshBuilder& mesh) override {
        Graphic::FillMesh(mesh);
        for (Vertex& vertex : mesh.vertices) vertex.tangent = outline;
    }
    Vector4 outline{0, 1, 0, 1};
};

// Its rectangle cut along one diagonal, as two triangles or as the lower left one alone.
struct Halves final : Graphic {
    void FillMesh(MeshBuilder& mesh) override {
        Graphic::FillMesh(mesh);
        // The corners go from the bottom left clockwise.
        mesh.indices = {0, 1, 3};
        if (isWhole) mesh.indices.insert(mesh.indices.end(), {1, 2, 3});
    }
    bool isWhole = true;
};

struct Meddler final : Graphic {
    void FillMesh(MeshBuilder&) override { victim->SetVerticesDirty(); }
    Ref<Graphic> victim;
};

TEST_F(CanvasTest, TheReferenceSizeJustFitsTheScreen) {
    canvas->referenceSize = {750, 1500};
    Screen::Resize(200, 300);
    AddBox(kRed, {500, 750, 500, 750});
    const Picture shot = Shot();
    EXPECT_EQ(canvas->GetTransform().GetRect().Size(), Vector2(1000, 1500));
    EXPECT_THAT(shot.At(100, 150), Shows(kRed));
    EXPECT_THAT(shot.At(199, 299), Shows(kRed));
    EXPECT_THAT(shot.At(99, 150), Shows(kBlack));
}

TEST_F(CanvasTest, DrawingAndHitsFollowTheHierarchyAndTheSortingOrders) {
    Image& first = AddBox(kRed);
    Image& second = AddBox(kGreen);
    const auto expectOnTop = [&](Image& image) {
        EXPECT_THAT(Shot().At(50, 50), Shows(ToColor32(image.GetColor())));
        EXPECT_EQ(Canvas::GraphicAt({50, 50}), &image);
    };
    expectOnTop(second);
    first.GetTransform().SetAsLastSibling();
    expectOnTop(first);
    auto& inner = second.GetSceneObject().AddComponent<Canvas>();
    expectOnTop(second);
    inner.sortingOrder = -1;
    expectOnTop(first);
    DestroyNow(first.GetSceneObject());
    expectOnTop(second);
    canvas->SetEnabled(false);
    EXPECT_THAT(Shot().At(50, 50), Shows(kBlack));
    EXPECT_EQ(Canvas::GraphicAt({50, 50}), nullptr);
}

TEST_F(CanvasTest, OnACameraItSortsAmongRenderersAndIsHitWhereItIsDrawn) {
    auto& camera = SceneObject::Create("Eye").AddComponent<Camera>();
    camera.GetTransform().SetEulerAngles({0, 30, 10});
    canvas->SetCamera(&camera);
    Image& box = AddBox(kRed, {50, 0, 50, 50});
    auto& effect = Add<SpriteRenderer>({50, 0, 50, 50});
    effect.sprite = Sprite::Of(TextureOf(1, {kGreen}));
    effect.sprite->pixelsPerUnit = 0.1f;

    effect.sortingOrder = -1;
    EXPECT_THAT(Shot().At(75, 25), Shows(kRed));
    effect.sortingOrder = 1;
    EXPECT_THAT(Shot().At(75, 25), Shows(kGreen));
    EXPECT_EQ(Canvas::GraphicAt({51, 49}), &box);
    EXPECT_EQ(Canvas::GraphicAt({49, 49}), nullptr);
}

TEST_F(CanvasTest, AlphaGroupsAndTintsMultiplyWithoutARebuild) {
    auto& outer = Add<AlphaGroup>();
    Image& box = AddBox(kWhite, {0, 0, 100, 100}, &outer);
    RunFrames();
    const auto rebuilt = UiRebuild::MeshCount();
    outer.SetAlpha(0.5f);
    box.GetSceneObject().AddComponent<AlphaGroup>().SetAlpha(0.5f);
    box.SetTint({1, 0, 1, 1});
    EXPECT_THAT(Shot().At(50, 50), Shows({64, 0, 64, 255}));
    EXPECT_EQ(UiRebuild::MeshCount(), rebuilt);
    outer.blocksRaycasts = false;
    EXPECT_EQ(Canvas::GraphicAt({50, 50}), nullptr);
}

TEST_F(CanvasTest, ASlicedImageKeepsItsBorderAndShrinksItWhenTooSmall) {
    std::vector pixels(9, kRed);
    pixels[4] = kGreen;
    const auto sprite = Sprite::Of(TextureOf(3, pixels));
    sprite->border = Vector4(1);
    sprite->pixelsPerUnit = 10;
    auto& image = Add<Image>();
    image.SetSprite(sprite);
    image.SetImageType(ImageType::Sliced);
    const Picture shot = Shot();
    EXPECT_THAT(shot.At(9, 50), Shows(kRed));
    EXPECT_THAT(shot.At(10, 89), Shows(kGreen));
    EXPECT_THAT(shot.At(50, 90), Shows(kRed));

    image.GetTransform().SetSizeDelta({10, 100});
    EXPECT_THAT(Shot().At(50, 50), Shows(kRed));
    EXPECT_THAT(Shot().At(56, 50), Shows(kBlack));
}

TEST_F(CanvasTest, ALateSpriteShowsNothingUntilItsAtlasIsThere) {
    Add<Image>().SetSprite(SpriteAtlas::LateSprite("icons", "gem"));
    EXPECT_THAT(Shot().At(50, 50), Shows(kBlack));
    const auto atlas = std::make_shared<SpriteAtlas>();
    atlas->sprites["gem"] = Sprite::Of(TextureOf(1, {kBlue}));
    SpriteAtlas::SetProvider([&](const std::string&, SpriteAtlas::Delivery give) { give(atlas); });
    EXPECT_THAT(Shot().At(50, 50), Shows(kBlue));
}

TEST_F(CanvasTest, ManyImagesAreOneDrawCallAndOnlyWhatChangesIsRebuilt) {
    std::vector<Image*> boxes;
    for (int i = 0; i < 2000; ++i) boxes.push_back(&AddBox(kRed, {0, 0, 10, 10}));
    Shot();
    // Quads keep no triangles of their own: they share one list.
    EXPECT_EQ(boxes[0]->DrawnIndices().data(), boxes[1999]->DrawnIndices().data());
    const auto calls = Painter::DrawCallCount();
    const auto rebuilt = UiRebuild::MeshCount();
    EXPECT_EQ(AllocationsOf([] { RunFrames(); }), 0);
    EXPECT_EQ(Painter::DrawCallCount(), calls + 1);

    std::int64_t sent = Display::VertexBytesSent();
    boxes[7]->GetTransform().SetAnchoredPosition({50, 50});
    RunFrames();
    // A move sends the places of the moved member's four vertices, and nothing else of them.
    EXPECT_EQ(Display::VertexBytesSent() - sent, 4 * sizeof(Vector3));
    EXPECT_THAT(Shot().At(50, 50), Shows(kRed));
    EXPECT_EQ(UiRebuild::MeshCount(), rebuilt);
    boxes[7]->SetColor(ToColor(kGreen));
    EXPECT_THAT(Shot().At(50, 50), Shows(kGreen));
    EXPECT_EQ(UiRebuild::MeshCount(), rebuilt + 1);
    // After one frame that rebuilds a mesh, the next such frame allocates nothing.
    EXPECT_EQ(AllocationsOf([&] {
                  boxes[7]->SetColor(ToColor(kBlue));
                  RunFrames();
              }),
              0);

    // Each input is sent from the first to the last vertex where it changed: a move and a new
    // colour far apart send the places between them, but only the recoloured member's colour and
    // texture coordinate.
    sent = Display::VertexBytesSent();
    boxes[7]->GetTransform().SetAnchoredPosition({40, 40});
    boxes[1999]->SetColor(ToColor(kGreen));
    RunFrames();
    EXPECT_EQ(Display::VertexBytesSent() - sent, 1993 * 4 * sizeof(Vector3) + 4 * (4 + 16));
    EXPECT_THAT(Shot().At(40, 40), Shows(kBlue));
}

// The batch places its members' own vertices on the device and keeps no copy of them: what it
// holds for a member is a note of where it is.
TEST_F(CanvasTest, TheBatchKeepsNoCopyOfItsMembersVertices) {
    const auto addBoxes = [&] {
        for (int i = 0; i < 1000; ++i) AddBox(kRed, {0, 0, 10, 10});
    };
    addBoxes();
    Shot();
    addBoxes();
    UiRebuild::Run();
    const std::optional<std::int64_t> held = BytesHeldThroughNew();
    const std::int64_t sent = Display::VertexBytesSent();
    EXPECT_THAT(Shot().At(5, 5), Shows(kRed));
    // Every vertex is sent anew: a place of 12 bytes, a colour of 4 and a coordinate of 16.
    EXPECT_EQ(Display::VertexBytesSent() - sent, 2000 * 4 * 32);
    // Each member takes 40 bytes here; a copy of its vertices would be 96 more.
    if (held) {
        EXPECT_LT((*BytesHeldThroughNew() - *held) / 2000, 64);
    }
}

// What a frame rewrites is placed when the batches are prepared; a merge after that, in the same
// frame, draws what the members are now, in their new order.
TEST_F(CanvasTest, AMergeAfterTheBatchesArePreparedDrawsTheMembersAsTheyAreNow) {
    Image& red = AddBox(kRed, {0, 0, 20, 20});
    Image& green = AddBox(kGreen, {0, 0, 20, 20});
    Image& blue = AddBox(kBlue, {0, 0, 20, 20});
    const auto moveBy = [&](float offset) {
        red.GetTransform().SetAnchoredPosition({offset, offset});
        green.GetTransform().SetAnchoredPosition({offset + 30, offset});
        blue.GetTransform().SetAnchoredPosition({offset + 60, offset});
    };
    moveBy(10);
    EXPECT_THAT(Shot().At(40, 10), Shows(kGreen));
    moveBy(20);
    // After the batches are prepared, in the same frame.
    const ListenerId reorder = Frame::Listen(FramePhase::Layout, [&] {
        red.GetTransform().SetAsLastSibling();
        Frame::Unlisten(FramePhase::Layout, reorder);
    });
    const Picture shot = Shot();
    EXPECT_THAT(shot.At(20, 20), Shows(kRed));
    EXPECT_THAT(shot.At(50, 20), Shows(kGreen));
    EXPECT_THAT(shot.At(80, 20), Shows(kBlue));
}

// The batch rewrites a member in place while its triangles, material and texture stay; any other
// change merges the members again, in their order.
TEST_F(CanvasTest, AChangedImageIsDrawnInItsPlaceAmongTheOthers) {
    Image& bottom = AddBox(kRed);
    Image& middle = AddBox(kGreen, {0, 0, 40, 40});
    Image& top = AddBox(kBlue, {0, 0, 20, 20});
    EXPECT_THAT(Shot().At(10, 10), Shows(kBlue));
    const auto calls = Painter::DrawCallCount();

    middle.GetTransform().SetAnchoredPosition({70, 20});
    top.SetTint(Color::Clear());
    Picture shot = Shot();
    EXPECT_THAT(shot.At(10, 10), Shows(kRed));
    EXPECT_THAT(shot.At(30, 30), Shows(kRed));
    EXPECT_THAT(shot.At(70, 20), Shows(kGreen));
    EXPECT_EQ(Painter::DrawCallCount(), calls + 1);

    top.SetTint(Color::White());
    top.GetTransform().SetAnchoredPosition({70, 20});
    middle.SetSprite(Sprite::Of(TextureOf(1, {kWhite})));
    shot = Shot();
    EXPECT_THAT(shot.At(10, 10), Shows(kRed));
    EXPECT_THAT(shot.At(70, 20), Shows(kBlue));
    EXPECT_THAT(shot.At(55, 5), Shows(kGreen));
    EXPECT_EQ(Painter::DrawCallCount(), calls + 4);

    const auto sprite = Sprite::Of(TextureOf(3, std::vector(9, kWhite)));
    sprite->border = Vector4(1);
    bottom.SetSprite(sprite);
    bottom.SetImageType(ImageType::Sliced);
    bottom.SetColor(ToColor(kGreen));
    shot = Shot();
    EXPECT_THAT(shot.At(10, 10), Shows(kGreen));
    EXPECT_THAT(shot.At(70, 20), Shows(kBlue));
}

// Plain images go into lean vertices, which leave the tangent out; it must read as all zero there,
// and whole where a member has one, whichever way a member changes.
// The same corners with a triangle fewer, between two members: what it lost must not be drawn.
TEST_F(CanvasTest, AMemberThatLosesATriangleDrawsNoMoreOfIt) {
    AddBox(kRed, {0, 0, 30, 100});
    auto& middle = Add<Halves>({35, 0, 30, 100});
    middle.SetColor(ToColor(kGreen));
    AddBox(kBlue, {70, 0, 30, 100});
    // Points in the lower left and the upper right halves of the middle, whichever way y runs.
    const auto expect = [&](Color32 lowerLeft, Color32 upperRight) {
        const Picture shot = Shot();
        EXPECT_THAT(shot.At(15, 50), Shows(kRed));
        EXPECT_THAT(shot.At(36, 50), Shows(lowerLeft));
        EXPECT_THAT(shot.At(64, 50), Shows(upperRight));
        EXPECT_THAT(shot.At(85, 50), Shows(kBlue));
    };
    expect(kGreen, kGreen);
    middle.isWhole = false;
    middle.SetVerticesDirty();
    expect(kGreen, kBlack);
    middle.isWhole = true;
    middle.SetVerticesDirty();
    expect(kGreen, kGreen);
}

TEST_F(CanvasTest, MembersWithMoreThanPlainVerticesKeepAllOfThemBesidePlainOnes) {
    AddResources({{"shaders/Tangents.shader", ToBytes(R"(#depth Off
#include "shaders/vertex"
#ifdef FRAGMENT
void main() { fragColor = vTangent == vec4(0.0) ? vColor : vTangent; }
#endif
)")}});
    const auto material = Material::OfShader("Tangents");
    Image& left = AddBox(kRed, {0, 0, 30, 100});
    auto& middle = Add<Outlined>({35, 0, 30, 100});
    Image& right = AddBox(kBlue, {70, 0, 30, 100});
    for (Graphic* graphic : std::initializer_list<Graphic*>{&left, &middle, &right}) {
        graphic->SetMaterial(material);
    }
    const auto expect = [&](Color32 atLeft, Color32 atMiddle, Color32 atRight) {
        const Picture shot = Shot();
        EXPECT_THAT(shot.At(15, 50), Shows(atLeft));
        EXPECT_THAT(shot.At(50, 50), Shows(atMiddle));
        EXPECT_THAT(shot.At(85, 50), Shows(atRight));
    };
    expect(kRed, kGreen, kBlue);

    middle.GetTransform().SetAnchoredPosition({15, 50});
    right.SetColor(ToColor(kWhite));
    expect(kGreen, kBlack, kWhite);

    middle.outline = {0, 0, 0, 0};
    middle.SetColor(ToColor(kBlue));
    expect(kBlue, kBlack, kWhite);
    middle.outline = {1, 0, 1, 1};
    middle.SetVerticesDirty();
    expect({255, 0, 255, 255}, kBlack, kWhite);
}

TEST_F(CanvasTest, WhatARebuildDirtiesIsRebuiltInTheSameFrameButNotForEver) {
    Image& box = AddBox(kRed);
    auto& meddler = Add<Meddler>();
    meddler.victim = box;
    // The count is the process's, which other tests may have run before.
    const auto rebuilt = [before = UiRebuild::MeshCount()] {
        return UiRebuild::MeshCount() - before;
    };
    RunFrames();
    EXPECT_EQ(rebuilt(), 3);
    meddler.victim = meddler;
    meddler.SetVerticesDirty();
    RunFrames();
    EXPECT_LT(rebuilt(), 20);
}

}  // namespace
}  // namespace tarvo
