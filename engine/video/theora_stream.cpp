/*
 * Decodes the Theora stream of an Ogg file held in memory, forwards only. Bytes go to libogg in
 * pieces and come back as pages, then as packets, which libtheora turns into frames. The
 * constructor uses up the three header packets and makes the decoder; after that DecodeNext takes
 * one packet a call, and CopyFrame converts the decoder's current planes. CopyFrame needs a
 * DecodeNext before it, and starting over takes a new object.
 */
#include "engine/video/theora_stream.h"

#include <theora/theoradec.h>

#include <algorithm>
#include <cstring>

#include "engine/base/c_handle.h"
#include "engine/base/error.h"

namespace tarvo::engine {
namespace {

constexpr std::uint32_t kLargestSide = 4096;

// Studio-range BT.601, in 8 bits of fraction.
Color32 FromYCbCr(int y, int cb, int cr) {
    // Adding 128 rounds the later shift to the nearest. With neutral chroma (128), a y of 16 gives
    // 128 and so channels of 0, and 235 gives 65390 and so 255.
    const int luma = 298 * (y - 16) + 128;
    const auto channel = [](int value) {
        return static_cast<std::uint8_t>(Clamp(value >> 8, 0, 255));
    };
    return {channel(luma + 409 * (cr - 128)), channel(luma - 100 * (cb - 128) - 208 * (cr - 128)),
            channel(luma + 516 * (cb - 128)), 255};
}

bool BeginsTheora(const ogg_page& page) {
    const ByteView body(page.body, page.body_len);
    return ogg_page_bos(&page) && AsText(body).starts_with("\x80theora");
}

}  // namespace

struct TheoraStream::State {
    explicit State(std::shared_ptr<const Bytes> bytes) : file(std::move(bytes)) {
        ogg_sync_init(&sync);
        th_info_init(&info);
        th_comment_init(&comment);
    }

    ~State() {
        // The decoder, a member, goes only after this body; libtheora lets the setup be freed once
        // the decoder is made. A stream that was never found is still zeroed, which libogg clears
        // without harm.
        th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }

    bool NextPage(ogg_page& page) {
        constexpr std::size_t kPiece = 1 << 14;
        // Any result but 1 means that libogg needs more bytes, or skipped some while looking for a
        // page, so another piece is fed in.
        while (ogg_sync_pageout(&sync, &page) != 1) {
            const std::size_t size = std::min(kPiece, file->size() - read);
            if (size == 0) return false;
            std::memcpy(ogg_sync_buffer(&sync, static_cast<long>(size)), file->data() + read, size);
            ogg_sync_wrote(&sync, static_cast<long>(size));
            read += size;
        }
        return true;
    }

    void FindVideo() {
        ogg_page page;
        do {
            if (!NextPage(page)) throw Error("not an Ogg Theora video");
        } while (!BeginsTheora(page));
        ogg_stream_init(&stream, ogg_page_serialno(&page));
        // This page carries the first header packet, which the constructor's first NextPacket must
        // find.
        ogg_stream_pagein(&stream, &page);
    }

    // A page of another stream is refused by libogg itself.
    bool NextPacket(ogg_packet& packet) {
        for (ogg_page page;; ogg_stream_pagein(&stream, &page)) {
            const int result = ogg_stream_packetout(&stream, &packet);
            if (result == 1) return true;
            // Only an end marked in the stream itself counts as the end. Bytes that run out before
            // it, or a gap between packets, are an Error.
            if (result == 0 && ogg_stream_eos(&stream)) return false;
            if (result < 0 || !NextPage(page)) throw Error("the video is damaged or cut short");
        }
    }

    std::shared_ptr<const Bytes> file;
    std::size_t read = 0;
    ogg_sync_state sync;
    ogg_stream_state stream{};
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    CHandle<th_dec_ctx, th_decode_free> decoder;
};

TheoraStream::TheoraStream(std::shared_ptr<const Bytes> file)
    : state_(std::make_unique<State>(std::move(file))) {
    constexpr int kHeaderPackets = 3;
    State& s = *state_;
    s.FindVideo();
    for (int i = 0; i < kHeaderPackets; ++i) {
        ogg_packet packet;
        if (!s.NextPacket(packet) ||
            th_decode_headerin(&s.info, &s.comment, &s.setup, &packet) <= 0) {
            throw Error("the video's headers are damaged");
        }
    }
    // The decoder's buffers grow with the frame size, which covers whole blocks of 16 pixels, so
    // it is bounded before they are allocated.
    if (std::max(s.info.frame_width, s.info.frame_height) <= kLargestSide && Width() > 0 &&
        Height() > 0) {
        s.decoder.reset(th_decode_alloc(&s.info, s.setup));
    }
    if (!s.decoder) throw Error("a video of this size cannot be played");
}

TheoraStream::~TheoraStream() = default;

int TheoraStream::Width() const { return static_cast<int>(state_->info.pic_width); }

int TheoraStream::Height() const { return static_cast<int>(state_->info.pic_height); }

double TheoraStream::FramesPerSecond() const {
    return static_cast<double>(state_->info.fps_numerator) / state_->info.fps_denominator;
}

bool TheoraStream::DecodeNext() {
    ogg_packet packet;
    if (!state_->NextPacket(packet)) return false;
    if (th_decode_packetin(state_->decoder.get(), &packet, nullptr) < 0)
        throw Error("the video is damaged");
    return true;
}

void TheoraStream::CopyFrame(Picture& picture) const {
    const th_info& info = state_->info;
    th_ycbcr_buffer planes;
    th_decode_ycbcr_out(state_->decoder.get(), planes);
    // 4:2:0 halves chroma both ways, 4:2:2 only across and 4:4:4 not at all. In 4:2:0, column 5 of
    // row 3 reads chroma column 2 of row 1.
    const int xShift = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int yShift = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    const auto rowOf = [&](int plane, int row) {
        return planes[plane].data + row * planes[plane].stride;
    };

    for (int y = 0; y < Height(); ++y) {
        // Flips the picture: with a height of 240 and pic_y at 8, y 0 reads row 247 and y 239
        // reads row 8.
        const int row = static_cast<int>(info.pic_y) + Height() - 1 - y;
        const unsigned char* const luma = rowOf(0, row);
        const unsigned char* const cb = rowOf(1, row >> yShift);
        const unsigned char* const cr = rowOf(2, row >> yShift);
        for (int x = 0; x < Width(); ++x) {
            const int column = static_cast<int>(info.pic_x) + x;
            picture.At(x, y) = FromYCbCr(luma[column], cb[column >> xShift], cr[column >> xShift]);
        }
    }
}

}  // namespace tarvo::engine
