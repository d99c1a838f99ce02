/*
 * Applies effects to a mesh that holds one quad and reads the vertices back, so nothing has to be
 * drawn. StartWith empties and refills the shared mesh, because the effects change it in place and
 * would otherwise pile up from one case to the next.
 */
#include "framework/ui/graphics/t_effect_utils.h"
#include "tests/support/pixels.h"

namespace tarvo {
namespace {

class MeshEffectsTest : public EngineTest {
protected:
    void StartWith(Rect rect, Color32 color = kWhite) {
        mesh.Clear();
        mesh.AddQuad(rect, color, {0, 0, 1, 1});
    }

    SceneObject& object = SceneObject::CreateUi("Label");
    MeshBuilder mesh;
};

TEST_F(MeshEffectsTest, AShadowGoesUnderneathAndIsNeverQuiteTransparent) {
    for (const auto& [alpha, shadowAlpha] :
         {std::pair<std::uint8_t, std::uint8_t>{255, 128}, {0, 1}}) {
        StartWith({0, 0, 10, 10}, {9, 9, 9, alpha});
        // Half of an alpha of 255 gives 128, but under an alpha of 0 the shadow still keeps 1.
        TEffectUtils::ApplyShadow(object, mesh, {1, 0, 0, 0.5f}, 2, -3);
        // The quad's 4 vertices are now 6 for each quad: the shadow is 0 to 5, the original 6 to
        // 11.
        ASSERT_EQ(mesh.VertexCount(), 12);
        EXPECT_EQ(mesh.vertices[0].position, Vector3(2, -3, 0));
        EXPECT_EQ(mesh.vertices[0].color, (Color32{255, 0, 0, shadowAlpha}));
        EXPECT_EQ(mesh.vertices[6].color, (Color32{9, 9, 9, alpha}));
    }
}

TEST_F(MeshEffectsTest, AnOutlineIsEightShadowsForEachWholeUnit) {
    // Fractions are cut, so 2.5 gives 2 x 8 + 1 = 17 layers. A width below one or not finite adds
    // none, and 1e30 stops at 64 units: 64 x 8 + 1 = 513.
    const std::pair<float, int> layersOfWidth[] = {
        {0.9f, 1}, {-3, 1}, {NAN, 1}, {INFINITY, 1}, {1, 9}, {1e30f, 513}, {2.5f, 17}};
    for (const auto& [width, layers] : layersOfWidth) {
        StartWith({0, 0, 10, 10});
        TEffectUtils::ApplyOutLine(object, mesh, Color::Black(), width, 0);
        ASSERT_EQ(mesh.VertexCount(), 6 * layers) << "width " << width;
    }
    std::vector<Vector2> offsets;
    // Reads the mesh that the last case left, so width 2.5 must stay last. The quad starts at the
    // origin, so its first vertex is the layer's offset; the untouched quad comes last, on top.
    for (int layer = 8; layer < 17; ++layer)
        offsets.emplace_back(mesh.vertices[layer * 6].position);
    EXPECT_EQ(offsets,
              (std::vector<Vector2>{
                  {2, 2}, {2, -2}, {-2, 2}, {-2, -2}, {-2, 0}, {0, -2}, {2, 0}, {0, 2}, {0, 0}}));
}

TEST_F(MeshEffectsTest, GradientsRunFromTopToBottomAndFlatMeshesStayFinite) {
    StartWith({0, 5, 10, 10}, {});
    TEffectUtils::ApplyGradientColor(object, mesh, ToColor(kRed), ToColor(kBlue));
    EXPECT_EQ(mesh.vertices[0].color, kBlue);
    EXPECT_EQ(mesh.vertices[1].color, kRed);

    // With no height there is no span to divide by, so the top colour and finite coordinates are
    // expected.
    StartWith({0, 5, 10, 0});
    TEffectUtils::ApplyGradientColor(object, mesh, ToColor(kRed), ToColor(kBlue));
    TEffectUtils::ApplyPicMask(object, mesh);
    EXPECT_EQ(mesh.vertices[0].color, kRed);
    EXPECT_EQ(mesh.vertices[2].uv1, Vector4(1, 0, 0, 0));
}

TEST_F(MeshEffectsTest, AnInactiveObjectsMeshIsLeftAlone) {
    StartWith({0, 0, 10, 10});
    object.SetActive(false);
    TEffectUtils::ApplyShadow(object, mesh, Color::Black(), 1, 1);
    TEffectUtils::AddFlipLR(object.GetTransform(), mesh);
    // Four vertices also show that the quad was not even unrolled into six.
    EXPECT_EQ(mesh.VertexCount(), 4);
}

}  // namespace
}  // namespace tarvo
