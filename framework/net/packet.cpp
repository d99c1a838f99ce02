#include "framework/net/packet.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/base/utf.h"
#include "engine/reflect/class.h"

namespace tarvo {
namespace {

ByteView Slice(ByteView buffer, std::int64_t start, std::int64_t count) {
    if (start < 0 || count < 0 || start + count > std::ssize(buffer)) {
        throw Error(fmt::format("{} bytes from {} are outside a buffer of {}", count, start,
                                buffer.size()));
    }
    return buffer.subspan(start, count);
}

}  // namespace

std::uint32_t ReadBigEndian(ByteView bytes) {
    std::uint32_t value = 0;
    for (const std::uint8_t byte : bytes) value = value << 8 | byte;
    return value;
}

void WriteBigEndian(std::span<std::uint8_t> bytes, std::uint32_t value) {
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte, value >>= 8) {
        *byte = static_cast<std::uint8_t>(value);
    }
}

void Packet::Describe(Class<Packet>& c) {
    c.Summary(
         "One message of the game-server link: a message type and big-endian fields, read in "
         "order from a received packet or written in order into an outgoing one; writes do "
         "nothing on a received packet, and one that does not fit raises an error and writes "
         "nothing.")
        .Constructor<>(
            "an outgoing packet of a message type; without one, an empty received packet for Set")
        .Constructor<int>()
        .Field("BufferSize", &BufferSize,
               "4096: the bytes of an outgoing packet's frame, so its fields take 4088 at most")
        .Field("Size", &Packet::size,
               "the frame's length field: 4 for the type plus the payload's bytes written or "
               "received")
        .Field("Type", &Packet::type, "the message type")
        .Field("Storing", &Packet::storing,
               "true for an outgoing packet, whose writes count; false for a received one")
        .Method("Set", &Packet::Set,
                "fills a received packet from (length, bytes, start): a copy of length bytes from "
                "the 0-based start, which begin with the type; reads begin after it")
        .Method("Finish", &Packet::Finish,
                "writes the length and the type in front of an outgoing payload, as sending does; "
                "a received packet ignores it")
        .Method("SetType", &Packet::SetType, "gives the packet another message type")
        .Method(
            "GetBytes", [](Packet& packet) { return Value(packet.GetBytes()); },
            "the packet's own buffer, not a copy: all 4096 bytes of an outgoing one with the "
            "frame at the start, the type and payload of a received one")
        .Method("ReadChar", &Packet::ReadChar,
                "the next byte as a character code; 48, the digit 0, at the end")
        .Method("ReadByte", &Packet::ReadByte, "the next byte, 0 to 255; 0 at the end")
        .Method("ReadShort", &Packet::ReadShort,
                "the next 2 bytes as a signed number; 0 at the end, an error if only 1 is left")
        .Method("ReadUShort", &Packet::ReadUShort,
                "the next 2 bytes as a number from 0 to 65535; 0 at the end, an error if only 1 is "
                "left")
        .Method("ReadInt", &Packet::ReadInt,
                "the next 4 bytes as a signed number; 0 at the end, an error if fewer are left")
        .Method("ReadUInt", &Packet::ReadUInt,
                "the next 4 bytes as a number from 0 to 2^32 - 1; 0 at the end, an error if fewer "
                "are left")
        .Method("ReadString", &Packet::ReadString,
                "a text behind a 2-byte count of its UTF-8 bytes; the empty text, with the count "
                "taken, if fewer bytes are left; bytes that are not UTF-8 are replaced")
        .Method("ReadBytes", &Packet::ReadBytes,
                "the next count bytes; nil, taking none, if fewer are left; an error for a "
                "negative count")
        .Method("ReadBlock", &Packet::ReadBlock,
                "bytes behind a 4-byte count; nil at the end, or if fewer are left than it says")
        .Method("WriteChar", &Packet::WriteChar, "writes the low 8 bits of a character code")
        .Method("WriteByte", &Packet::WriteByte,
                "writes a number from 0 to 255 in one byte; another number is an error")
        .Method("WriteShort", &Packet::WriteShort, "writes a signed number in 2 bytes")
        .Method("WriteUShort", &Packet::WriteUShort, "writes a number from 0 to 65535 in 2 bytes")
        .Method("WriteInt", &Packet::WriteInt, "writes a signed number in 4 bytes")
        .Method("WriteUInt", &Packet::WriteUInt, "writes a number from 0 to 2^32 - 1 in 4 bytes")
        .Method("WriteString", &Packet::WriteString,
                "writes a 2-byte count of the text's UTF-8 bytes, then the bytes")
        .Method("WriteBytes", &Packet::WriteBytes, "writes the bytes as they are, without a count")
        .Method("WriteBlock", &Packet::WriteBlock, "writes a 4-byte count, then the bytes")
        .Method("ToString", &Packet::ToString, kOutlivesObject,
                "every byte of the buffer in lower-case hexadecimal, each followed by a comma, as "
                "\"a,ff,\"; 4096 of them for an outgoing packet")
        .Method("Equals", &Packet::Equals,
                "whether another packet has the same Size and the same frame bytes; the header of "
                "an outgoing packet is zero until Finish, so the type alone does not tell two "
                "apart before it");
}

Packet::Packet(int packetType)
    : size(kTypeSize),
      type(packetType),
      storing(true),
      data_(std::make_shared<Bytes>(BufferSize)),
      offset_(kLengthSize + kTypeSize) {}

void Packet::Set(int packetSize, ByteView buffer, int start) {
    const ByteView body = Slice(buffer, start, packetSize);
    type = static_cast<std::int32_t>(ReadBigEndian(Slice(body, 0, kTypeSize)));
    size = packetSize;
    data_ = std::make_shared<Bytes>(body.begin(), body.end());
    offset_ = kTypeSize;
}

void Packet::Finish() {
    if (!storing) return;
    if (data_->size() < kLengthSize + kTypeSize) throw Error("the packet has no room for a header");
    WriteBigEndian(std::span(*data_).first(kLengthSize), size);
    WriteBigEndian(std::span(*data_).subspan(kLengthSize, kTypeSize), type);
}

ByteView Packet::Frame() const {
    if (size < kTypeSize) throw Error(fmt::format("a frame cannot have the length {}", size));
    return Slice(*data_, 0, std::int64_t{size} + kLengthSize);
}

ByteView Packet::Take(std::size_t count) {
    const ByteView taken = Slice(*data_, offset_, count);
    offset_ += count;
    return taken;
}

std::uint32_t Packet::ReadNumber(std::size_t width) {
    return AtEnd() ? 0 : ReadBigEndian(Take(width));
}

std::string Packet::ReadString() {
    const std::size_t count = ReadUShort();
    if (count > Remaining()) return "";
    // The detour replaces what is not UTF-8.
    return ToUtf8(ToUtf16(AsText(Take(count))));
}

std::optional<Bytes> Packet::ReadBytes(int len) {
    if (len < 0) throw Error(fmt::format("cannot read {} bytes", len));
    if (std::cmp_greater(len, Remaining())) return std::nullopt;
    const ByteView bytes = Take(len);
    return Bytes(bytes.begin(), bytes.end());
}

std::optional<Bytes> Packet::ReadBlock() { return AtEnd() ? std::nullopt : ReadBytes(ReadInt()); }

void Packet::Write(std::size_t width, std::uint32_t number, ByteView tail) {
    if (!storing) return;
    const std::size_t count = width + tail.size();
    if (count > std::min<std::size_t>(Remaining(), BufferSize)) {
        throw Error(fmt::format("{} more bytes do not fit in the packet", count));
    }
    const std::span target = std::span(*data_).subspan(offset_, count);
    WriteBigEndian(target.first(width), number);
    std::ranges::copy(tail, target.begin() + width);
    offset_ += count;
    // Unsigned, because a script may have set any size.
    size = static_cast<int>(static_cast<std::uint32_t>(size) + count);
}

std::string Packet::ToString() const {
    std::string text;
    for (const std::uint8_t byte : *data_) fmt::format_to(std::back_inserter(text), "{:x},", byte);
    return text;
}

ByteView Packet::Content() const {
    return Slice(*data_, 0, std::int64_t{size} + (storing ? kLengthSize : 0));
}

bool Packet::Equals(const Packet& other) const {
    return size == other.size && (size <= 0 || std::ranges::equal(Content(), other.Content()));
}

}  // namespace tarvo
