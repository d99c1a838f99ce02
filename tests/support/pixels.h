// The fixture of tests that look at what is drawn. Its screen is 100 x 100, and its overlay canvas
// has one unit to the pixel, so that an unplaced rectangle covers all of it. Behind it is black.
//
//   Add<Image>({0, 0, 50, 100}).SetColor(ToColor(kRed));
//   EXPECT_THAT(Shot().At(10, 10), Shows(kRed));
#pragma once

#include "engine/content/sprite.h"
#include "engine/ui/canvas.h"
#include "tests/support/fixture.h"

namespace tarvo::engine {
void PrintTo(const Color32& color, std::ostream* out);
}

namespace tarvo {

inline constexpr Color32 kBlack{0, 0, 0, 255};
inline constexpr Color32 kWhite{255, 255, 255, 255};
inline constexpr Color32 kRed{255, 0, 0, 255};
inline constexpr Color32 kGreen{0, 255, 0, 255};
inline constexpr Color32 kBlue{0, 0, 255, 255};

// No channel is further off than the tolerance.
::testing::Matcher<Color32> Shows(Color32 expected, int tolerance = 2);

// Point-filtered. The pixels run row by row from the bottom left.
std::shared_ptr<Texture> TextureOf(int width, std::vector<Color32> pixels);

class PixelTest : public EngineTest {
protected:
    PixelTest();

    // Keeps one unit to the pixel.
    void Resize(int width, int height);

    // A new object under `parent`, or else the canvas, placed from that one's bottom left corner.
    SceneObject& Place(Rect rect, const Component* parent = nullptr) const;
    template <class T>
    T& Add(Rect rect = {0, 0, 100, 100}, const Component* parent = nullptr) const {
        return Place(rect, parent).AddComponent<T>();
    }

    // Runs a frame and gives its picture. With TARVO_SHOTS naming a folder, it is saved there too.
    Picture Shot();

    Ref<Canvas> canvas;

private:
    int shots_ = 0;
};

}  // namespace tarvo
