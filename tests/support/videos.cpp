/*
 * Turns a list of pictures into an Ogg file with one Theora stream, built wholly in memory. Submit
 * hands the encoder one picture as YCbCr planes, and EncodeVideo drains the resulting packets into
 * Ogg pages before it submits the next. The header packets go out before the first frame, since a
 * decoder needs them first.
 */
#include "tests/support/videos.h"

#include <theora/theoraenc.h>

#include "engine/base/c_handle.h"
#include "framework/core/prelude.h"

namespace tarvo {
namespace {

void Submit(th_enc_ctx& encoder, const th_info& info, const Picture& picture) {
    const int width = static_cast<int>(info.frame_width);
    const int height = static_cast<int>(info.frame_height);
    std::array<Bytes, 3> samples;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            // The planes run from the top down, so row 0 takes the picture's highest row. Samples
            // beyond the picture repeat its last column and its row 0.
            const Color32 c =
                picture.At(std::min(x, picture.width - 1), std::max(picture.height - 1 - row, 0));
            // Limited-range YCbCr in integers: white gives 16 + (56228 >> 8) = 235, and black
            // gives 16.
            samples[0].push_back(16 + ((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8));
            samples[1].push_back(128 + ((-38 * c.r - 74 * c.g + 112 * c.b + 128) >> 8));
            samples[2].push_back(128 + ((112 * c.r - 94 * c.g - 18 * c.b + 128) >> 8));
        }
    }
    th_ycbcr_buffer planes;
    for (int i = 0; i < 3; ++i) planes[i] = {width, height, width, samples[i].data()};
    th_encode_ycbcr_in(&encoder, planes);
}

}  // namespace

Bytes EncodeVideo(const std::vector<Picture>& frames, int framesPerSecond) {
    th_info info;
    th_info_init(&info);
    info.pic_width = frames.at(0).width;
    info.pic_height = frames.at(0).height;
    // Theora codes whole blocks of 16 by 16, so a width of 20 becomes (20 + 15) & ~15 = 32.
    info.frame_width = (info.pic_width + 15) & ~15u;
    info.frame_height = (info.pic_height + 15) & ~15u;
    info.pixel_fmt = TH_PF_444;
    info.fps_numerator = framesPerSecond;
    info.fps_denominator = 1;
    info.quality = 48;
    const CHandle<th_enc_ctx, th_encode_free> encoder(th_encode_alloc(&info));

    Bytes file;
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    const CHandle<ogg_stream_state, ogg_stream_clear> opened(&stream);
    const auto write = [&](ogg_packet& packet) {
        ogg_stream_packetin(&stream, &packet);
        // A large packet can fill several pages, hence the loop.
        for (ogg_page page; ogg_stream_flush(&stream, &page);) {
            file.insert(file.end(), page.header, page.header + page.header_len);
            file.insert(file.end(), page.body, page.body + page.body_len);
        }
    };

    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    while (th_encode_flushheader(encoder.get(), &comment, &packet) > 0) write(packet);
    for (const Picture& frame : frames) {
        Submit(*encoder, info, frame);
        // Comparing addresses flags only the last element, even when an earlier picture is equal
        // to it.
        while (th_encode_packetout(encoder.get(), &frame == &frames.back(), &packet) > 0)
            write(packet);
    }
    return file;
}

}  // namespace tarvo
