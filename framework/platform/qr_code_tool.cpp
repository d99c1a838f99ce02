/*
 * Turns text into black and white pictures with libqrencode and wraps them in textures. Encode
 * makes the grid of modules, Draw scales it into the middle of a white picture, and Paste copies
 * pixels, both to crop a rendering and to draw into a copy of another texture. Pixel rows count
 * from the bottom here but from the top in the library's grid, and Draw is where the two meet.
 * Only the CreateQRCode that takes a text alone keeps state: its last two textures.
 */
#include "framework/platform/qr_code_tool.h"

#include <qrencode.h>

#include <algorithm>

#include "engine/base/c_handle.h"
#include "engine/base/files.h"
#include "engine/reflect/class.h"

namespace tarvo {
namespace {

using Code = CHandle<QRcode, QRcode_free>;

constexpr int kRenderedSide = 256;
constexpr int kCroppedSide = 200;

// Text beyond ASCII is marked as UTF-8, or readers would have to guess.
Code Encode(std::string_view text, QRecLevel level) {
    constexpr unsigned kUtf8 = 26;
    // Byte mode holds at most 2953 bytes, so this turns away no text that would fit, and it keeps
    // the cast to int below in range.
    constexpr std::size_t kMostBytes = 3000;
    // This has to come first, as the maximum of an empty range is undefined.
    if (text.empty()) throw Error("a QR code needs a text");
    const ByteView bytes = AsBytes(text);
    const CHandle<QRinput, QRinput_free> input(QRinput_new2(0, level));
    // The header applies to the data appended after it, so it must go in before the text. Plain
    // ASCII does without it and saves the room.
    if (std::ranges::max(bytes) >= 0x80) QRinput_appendECIheader(input.get(), kUtf8);
    const bool taken =
        bytes.size() <= kMostBytes &&
        QRinput_append(input.get(), QR_MODE_8, static_cast<int>(bytes.size()), bytes.data()) == 0;
    Code code(taken ? QRcode_encodeInput(input.get()) : nullptr);
    if (!code) throw Error("the text is too long for a QR code");
    return code;
}

// In the middle, each module `scale` pixels wide.
Picture Draw(const QRcode& code, int width, int height, int scale) {
    Picture picture(width, height, ToColor32(Color::White()));
    const int side = code.width * scale;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // The lowest bit of a module's byte is its colour, 1 for black. The row is flipped:
            // with 21 modules at scale 6, y = 0 reads row 125 / 6 = 20, the grid's last.
            if ((code.data[(side - 1 - y) / scale * code.width + x / scale] & 1) == 0) continue;
            picture.At((width - side) / 2 + x, (height - side) / 2 + y) = ToColor32(Color::Black());
        }
    }
    return picture;
}

Picture DrawWithThinBorder(std::string_view text, int width, int height) {
    if (width < 0 || height < 0) throw Error("the size is negative");
    const Code code = Encode(text, QR_ECLEVEL_M);
    const int modules = code->width + 2;
    // Growing both sides to at least `modules` keeps the scale at 1 or more. A code of 21 modules
    // asked for at 100 x 60 gets scale 60 / 23 = 2; asked for at 10 x 10, it becomes 23 x 23 at
    // scale 1.
    width = std::max(width, modules);
    height = std::max(height, modules);
    return Draw(*code, width, height, std::min(width, height) / modules);
}

// With the usual border of four modules, and never so large that the crop would cut into it.
Picture DrawForCropping(std::string_view text) {
    const Code code = Encode(text, QR_ECLEVEL_L);
    // The second term leaves a module of white on each side within the crop. For 33 modules the
    // first gives 256 / 41 = 6, which would fill 198 of the 200 pixels; the second gives 200 / 35
    // = 5.
    const int scale = std::min(kRenderedSide / (code->width + 8), kCroppedSide / (code->width + 2));
    return Draw(*code, kRenderedSide, kRenderedSide, scale);
}

// The first w x h pixels of `from`, with their corner at (x, y) of `to`.
void Paste(const Picture& from, int w, int h, Picture& to, std::int64_t x, std::int64_t y) {
    for (int i = 0; i < std::min(h, from.height); ++i) {
        for (int j = 0; j < std::min(w, from.width); ++j) {
            // Pixels that fall outside `to` are skipped, so negative corners are allowed; the
            // 64-bit corner keeps x + j from overflowing.
            if (x + j < 0 || y + i < 0 || x + j >= to.width || y + i >= to.height) continue;
            to.At(static_cast<int>(x + j), static_cast<int>(y + i)) = from.At(j, i);
        }
    }
}

const Picture& PixelsOf(const Texture& texture) {
    if (texture.GetPicture().pixels.empty()) throw Error("the texture has no pixels in memory");
    return texture.GetPicture();
}

}  // namespace

void QRCodeTool::Describe(Class<QRCodeTool>& c) {
    c.Base<Component>()
        .Summary("QR codes as textures, black on white, and textures saved as PNG files.")
        .Static(
            "CreateQRCode", [](std::optional<std::string> text) { return CreateQRCode(text); },
            "a texture of the code of a text: 200 x 200 pixels with a border, or blank for nil "
            "or \"\"; given (text, width, height), the code alone with a border of one module, "
            "at least that many pixels and larger when the code needs it; an error for a text "
            "too long for a code")
        .Static("CreateQRCode",
                [](std::string text, int w, int h) { return CreateQRCode(text, w, h); })
        .Static("CreateTex", &CreateTex,
                "a copy of a texture with the code of a text drawn into a rectangle (qr, org, x, "
                "y, w, h) in pixels from the bottom left; the texture given is not changed")
        .Static("SaveToPath", &SaveToPath,
                "writes a texture to a file path as PNG, replacing the file");
}

std::shared_ptr<Texture> QRCodeTool::CreateQRCode(const std::optional<std::string>& QRResult) {
    constexpr int kBorder = (kRenderedSide - kCroppedSide) / 2;
    const bool isBlank = !QRResult || QRResult->empty();
    tex_Encoded = std::make_shared<Texture>(isBlank ? Picture(kRenderedSide, kRenderedSide)
                                                    : DrawForCropping(*QRResult));
    Picture cropped(kCroppedSide, kCroppedSide);
    // Pixel (28, 28) of the rendering lands on (0, 0), and (227, 227) on (199, 199).
    Paste(tex_Encoded->GetPicture(), kRenderedSide, kRenderedSide, cropped, -kBorder, -kBorder);
    return tex_Result = std::make_shared<Texture>(std::move(cropped));
}

std::shared_ptr<Texture> QRCodeTool::CreateQRCode(const std::string& QRResult, int width,
                                                  int height) {
    return std::make_shared<Texture>(DrawWithThinBorder(QRResult, width, height));
}

std::shared_ptr<Texture> QRCodeTool::CreateTex(const std::string& qr, const Texture& org, int x,
                                               int y, int w, int h) {
    Picture copy = PixelsOf(org);
    Paste(DrawWithThinBorder(qr, w, h), w, h, copy, x, y);
    return std::make_shared<Texture>(std::move(copy));
}

void QRCodeTool::SaveToPath(const Texture& tex, const std::string& path) {
    // The picture is encoded before the file is touched, so a texture without pixels leaves an
    // existing file as it was.
    WriteFile(path, EncodePng(PixelsOf(tex)));
}

}  // namespace tarvo
