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
    c.Constructor<>()
        .Constructor<int>()
        .Field("BufferSize", &BufferSize)
        .Field("Size", &Packet::size)
        .Field("Type", &Packet::type)
        .Field("Storing", &Packet::storing)
        .Method("Set", &Packet::Set)
        .Method("Finish", &Packet::Finish)
        .Method("SetType", &Packet::SetType)
        .Method("GetBytes", [](Packet& packet) { return Value(packet.GetBytes()); })
        .Method("ReadChar", &Packet::ReadChar)
        .Method("ReadByte", &Packet::ReadByte)
        .Method("ReadShort", &Packet::ReadShort)
        .Method("ReadUShort", &Packet::ReadUShort)
        .Method("ReadInt", &Packet::ReadInt)
        .Method("ReadUInt", &Packet::ReadUInt)
        .Method("ReadString", &Packet::ReadString)
        .Method("ReadBytes", &Packet::ReadBytes)
        .Method("ReadBlock", &Packet::ReadBlock)
        .Method("WriteChar", &Packet::WriteChar)
        .Method("WriteByte", &Packet::WriteByte)
        .Method("WriteShort", &Packet::WriteShort)
        .Method("WriteUShort", &Packet::WriteUShort)
        .Method("WriteInt", &Packet::WriteInt)
        .Method("WriteUInt", &Packet::WriteUInt)
        .Method("WriteString", &Packet::WriteString)
        .Method("WriteBytes", &Packet::WriteBytes)
        .Method("WriteBlock", &Packet::WriteBlock)
        .Method("ToString", &Packet::ToString, kOutlivesObject)
        .Method("Equals", &Packet::Equals);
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
