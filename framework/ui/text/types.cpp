/*
 * Returns the text kit's reflected types in one list: components, fonts and the colour-type enum.
 * The headers included here declare them, directly or through one another, because TypesOf takes
 * them as template arguments.
 */
#include "framework/ui/text/types.h"

#include "engine/reflect/class.h"
#include "framework/ui/text/bitmap_text.h"
#include "framework/ui/text/emoji_decoder.h"
#include "framework/ui/text/rich_text.h"
#include "framework/ui/text/text_styles.h"
#include "framework/ui/text/typewriter_effect.h"
#include "framework/ui/text/url_text.h"

namespace tarvo {

TypeList TextTypes() {
    return TypesOf<TText, TTextColorType, ArabicText, SDFFont, RichText, EmojiRichText,
                   EmojiInputRichText, UrlText, EmojiDecoder, TTextStyle, TTextStyleColor,
                   TTextStyleManager, TypewriterEffect, BitmapText, BitmapTextFont>();
}

}  // namespace tarvo
