// QR codes as textures, black on white. Text that no code can hold is an Error.
#pragma once

#include "engine/content/texture.h"
#include "framework/core/prelude.h"

namespace tarvo {

class QRCodeTool final : public Component {
public:
    static void Describe(Class<QRCodeTool>& c);

    // 200 x 200, cut from the middle of a rendering of 256 x 256. Without a text it is blank.
    static std::shared_ptr<Texture> CreateQRCode(const std::optional<std::string>& QRResult);
    // With a border of one module; larger than asked for if the code needs more pixels.
    static std::shared_ptr<Texture> CreateQRCode(const std::string& QRResult, int width,
                                                 int height);

    // A copy of `org` with the code in a rectangle, as much of it as fits both.
    static std::shared_ptr<Texture> CreateTex(const std::string& qr, const Texture& org, int x,
                                              int y, int w, int h);

    // As PNG.
    static void SaveToPath(const Texture& tex, const std::string& path);

private:
    // Of the last code of the first kind.
    static inline std::shared_ptr<Texture> tex_Encoded;
    static inline std::shared_ptr<Texture> tex_Result;
};

}  // namespace tarvo
