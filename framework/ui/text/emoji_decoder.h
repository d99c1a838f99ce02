// No font here draws emoji. This turns those that the game has pictures for into RichText's picture
// markers, named after their UTF-16 units, and all others into "*".
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

class EmojiDecoder final : public Object {
public:
    static void Describe(Class<EmojiDecoder>& c);

    static std::shared_ptr<EmojiDecoder> instance;

    // "ok😀" becomes "ok≙d83dde00≙".
    std::string EncodeEmoji(std::string_view org) const;

    static bool ContainsEmoji(std::string_view s);
    // Every emoji becomes "*".
    static std::string FinalFormatEmoji(std::string_view s);
};

}  // namespace tarvo
