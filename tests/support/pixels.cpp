/*
 * Draws the scene and reads the screen back as a picture, to be compared color by color. The
 * constructor makes the canvas and fits it to the screen; Place then hangs objects on it, Shot
 * runs the frames and reads what they drew, and Shows judges single pixels.
 */
#include "tests/support/pixels.h"

#include <fmt/core.h>

#include <cstdlib>

#include "engine/base/files.h"
#include "engine/render/display.h"
#include "engine/scene/app.h"

namespace tarvo {

void engine::PrintTo(const Color32& color, std::ostream* out) {
    *out << fmt::format("({}, {}, {}, {})", color.r, color.g, color.b, color.a);
}

namespace {

MATCHER_P2(IsColorNear, expected, tolerance, "shows " + ::testing::PrintToString(expected)) {
    // The worst of the four channels decides, alpha included: at tolerance 2 a red of 253 passes
    // for 255, and 252 does not.
    return std::max({std::abs(arg.r - expected.r), std::abs(arg.g - expected.g),
                     std::abs(arg.b - expected.b), std::abs(arg.a - expected.a)}) <= tolerance;
}

}  // namespace

::testing::Matcher<Color32> Shows(Color32 expected, int tolerance) {
    return IsColorNear(expected, tolerance);
}

std::shared_ptr<Texture> TextureOf(int width, std::vector<Color32> pixels) {
    // Six pixels at width 3 make two rows. The width must not be 0, and the count must be a
    // multiple of it.
    Picture picture(width, static_cast<int>(pixels.size()) / width);
    picture.pixels = std::move(pixels);
    auto texture = std::make_shared<Texture>(std::move(picture));
    texture->filterMode = FilterMode::Point;
    return texture;
}

PixelTest::PixelTest() : canvas(SceneObject::CreateUi("Canvas").AddComponent<Canvas>()) {
    Resize(100, 100);
}

void PixelTest::Resize(int width, int height) {
    Screen::Resize(width, height);
    canvas->referenceSize = Screen::Size();
    Canvas::FitAll();
}

SceneObject& PixelTest::Place(Rect rect, const Component* parent) const {
    SceneObject& object =
        SceneObject::CreateUi("Part", &(parent ? *parent : *canvas).GetTransform());
    Transform& transform = object.GetTransform();
    // Both anchors sit in the parent's bottom left corner, so the position counts from there: {0,
    // 0, 50, 100} is placed by its center, (25, 50).
    transform.SetAnchorMin({0, 0});
    transform.SetAnchorMax({0, 0});
    transform.SetSizeDelta(rect.Size());
    transform.SetAnchoredPosition(rect.Center());
    return object;
}

Picture PixelTest::Shot() {
    Display::Open();
    RunFrames();
    Picture picture = Display::ReadScreen();
    if (const char* folder = std::getenv("TARVO_SHOTS")) {
        const char* const test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        WriteFile(JoinPath(folder, fmt::format("{}-{}.png", test, ++shots_)), EncodePng(picture));
    }
    return picture;
}

}  // namespace tarvo
