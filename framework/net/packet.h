// One message of the game-server link. On the wire it is a frame: a length that counts what follows
// it, the message type, and the payload's fields. All numbers are big-endian.
#pragma once

#include "engine/base/bytes.h"
#include "framework/core/prelude.h"

namespace tarvo {

// Of as many bytes as the view has, four at most.
std::uint32_t ReadBigEndian(ByteView bytes);
void WriteBigEndian(std::span<std::uint8_t> bytes, std::uint32_t value);

class Packet final : public Object {
public:
    static constexpr int BufferSize = 4096;
    static constexpr int kLengthSize = 4;
    static constexpr int kTypeSize = 4;
    // The most bytes that a string can have as a packet's only field.
    static constexpr int kLongestString = BufferSize - kLengthSize - kTypeSize - 2;

    static void Describe(Class<Packet>& c);

    // A received packet, which Set fills.
    Packet() = default;
    // An outgoing packet.
    explicit Packet(int packetType);
    Packet(const Packet&) = delete;

    // Takes a copy of a frame's body: the type and the payload.
    void Set(int packetSize, ByteView buffer, int start);
    // Writes the length and the type in front of an outgoing payload.
    void Finish();
    // What goes on the wire once the packet is finished. An Error if `size` exceeds the buffer.
    ByteView Frame() const;

    void SetType(int newType) { type = newType; }
    // The whole buffer.
    const std::shared_ptr<Bytes>& GetBytes() const { return data_; }

    // At the end these give 0, and ReadChar the digit '0'. A number that is cut short is an Error.
    char16_t ReadChar() { return AtEnd() ? u'0' : ReadByte(); }
    std::uint8_t ReadByte() { return static_cast<std::uint8_t>(ReadNumber(1)); }
    std::int16_t ReadShort() { return static_cast<std::int16_t>(ReadNumber(2)); }
    std::uint16_t ReadUShort() { return static_cast<std::uint16_t>(ReadNumber(2)); }
    std::int32_t ReadInt() { return static_cast<std::int32_t>(ReadNumber(4)); }
    std::uint32_t ReadUInt() { return ReadNumber(4); }
    // These give the empty text, or nothing, when fewer bytes remain than they need.
    std::string ReadString();
    std::optional<Bytes> ReadBytes(int len);
    std::optional<Bytes> ReadBlock();

    // A value that does not fit is an Error, and none of it is written.
    void WriteChar(char16_t c) { Write(1, c); }
    void WriteByte(std::uint8_t b) { Write(1, b); }
    void WriteShort(std::int16_t s) { Write(2, s); }
    void WriteUShort(std::uint16_t s) { Write(2, s); }
    void WriteInt(std::int32_t i) { Write(4, i); }
    void WriteUInt(std::uint32_t u) { Write(4, u); }
    void WriteString(std::string_view s) { Write(2, s.size(), AsBytes(s)); }
    void WriteBytes(ByteView bytes) { Write(0, 0, bytes); }
    void WriteBlock(ByteView bytes) { Write(4, bytes.size(), bytes); }

    // Every byte of the buffer: "a,ff,".
    std::string ToString() const;
    bool Equals(const Packet& other) const;

    // The frame's length field: the bytes of the type and the payload.
    int size = 0;
    int type = 0;
    // Writes do nothing without it.
    bool storing = false;

private:
    std::size_t Remaining() const { return data_->size() - offset_; }
    bool AtEnd() const { return Remaining() == 0; }
    ByteView Take(std::size_t count);
    std::uint32_t ReadNumber(std::size_t width);
    // A number of `width` bytes and then `tail`.
    void Write(std::size_t width, std::uint32_t number, ByteView tail = {});
    // The part of the buffer that is in use.
    ByteView Content() const;

    std::shared_ptr<Bytes> data_ = std::make_shared<Bytes>();
    std::size_t offset_ = 0;
};

}  // namespace tarvo
