/*
 * Checks the packet's byte layout, its limits and its answers to malformed input from Lua, and the
 * Pike keystream against known values. A frame is a four-byte length, a four-byte type and the
 * fields in the order written; a reader has to ask for them in that same order.
 */
#include "framework/net/packet.h"

#include <openssl/evp.h>

#include "framework/net/pike.h"
#include "tests/support/fixture.h"
#include "tests/support/tcp_peer.h"

namespace tarvo {
namespace {

using PacketTest = EngineTest;

TEST_F(PacketTest, EveryKindOfFieldComesBackAsItWasWritten) {
    // The size of 34 is 4 for the type, 14 for the six numbers, 2 + 6 for the string, 2 for the
    // raw bytes and 4 + 2 for the block. Set starts at offset 4 to skip the length in front. Raw
    // bytes carry no length, so the reader must know it. Reads at the very end give fallbacks such
    // as 0, 0x30 or nil.
    Lua(R"(
        local out = Packet(-7)
        out:WriteChar(0x141); out:WriteByte(255); out:WriteShort(-2); out:WriteUShort(65535)
        out:WriteInt(-3); out:WriteUInt(0xFFFFFFFE); out:WriteString("背包")
        out:WriteBytes("xy"); out:WriteBlock("\0z"); out:Finish()
        local p = Packet(); p:Set(out.Size, out:GetBytes(), 4)
        assert(p.Type == -7 and p.Size == 34 and not p.Storing)
        assert(p:ReadChar() == 0x41 and p:ReadByte() == 255 and p:ReadShort() == -2)
        assert(p:ReadUShort() == 65535 and p:ReadInt() == -3 and p:ReadUInt() == 0xFFFFFFFE)
        assert(p:ReadString() == "背包" and tostring(p:ReadBytes(2)) == "xy")
        assert(tostring(p:ReadBlock()) == "\0z")
        assert(p:ReadInt() == 0 and p:ReadChar() == 0x30 and p:ReadString() == "")
        assert(p:ReadBlock() == nil and p:ReadBytes(1) == nil))");
}

TEST_F(PacketTest, ShortAndHostileInputIsAnsweredWithoutLeavingTheBuffer) {
    // The string claims 9 bytes where 2 are left, so it reads as "" and uses up its length.
    // ReadInt then raises without moving on, which leaves 0x0AFF for ReadUShort. In the ranges,
    // size comes first: 3 cannot hold a type, 4 from offset 5 ends at 9 of 8, and the last pair
    // overflows a 32-bit sum.
    Lua(R"(
        local function received(body) local p = Packet(); p:Set(#body, body, 0); return p end
        local p = received("\0\0\0\5\0\9\10\255")
        p:WriteInt(1)
        assert(tostring(p) == "0,0,0,5,0,9,a,ff,")
        assert(p:ReadString() == "" and not pcall(p.ReadInt, p) and p:ReadUShort() == 0x0AFF)
        assert(not pcall(p.ReadBytes, p, -1))
        assert(not pcall(p.ReadBlock, received("\0\0\0\5\255\255\255\255")))
        for _, range in ipairs{{3, 0}, {-1, 0}, {4, -1}, {4, 5}, {0x7FFFFFFF, 0x7FFFFFFF}} do
            assert(not pcall(p.Set, p, range[1], "12345678", range[2]))
        end
        local empty = Packet(); empty.Storing = true
        assert(not pcall(empty.Finish, empty) and not pcall(empty.WriteByte, empty, 1)))");
}

TEST_F(PacketTest, AValueThatDoesNotFitFailsAndLeavesNoTrace) {
    // 65536 exceeds a 16-bit length. The next two are one byte over the limit of 4092: 4 + 2 +
    // 4087 and 4 + 4 + 4085 both make 4093. The size staying at 4 shows that no length prefix was
    // left behind.
    Lua(R"(
        local p = Packet(1)
        assert(not pcall(p.WriteString, p, ("x"):rep(65536)))
        assert(not pcall(p.WriteString, p, ("x"):rep(4087)))
        assert(not pcall(p.WriteBlock, p, ("x"):rep(4085)))
        assert(p.Size == 4)
        p:WriteBytes(("x"):rep(4088))
        assert(not pcall(p.WriteByte, p, 1) and p.Size == 4092))");
}

TEST_F(PacketTest, EqualityCoversTheWholeFrame) {
    // Packets of types 1 and 2 with the same body compare equal until both are finished; only then
    // does the type count.
    Lua(R"(
        local function packet(type, n) local p = Packet(type); p:WriteInt(n); return p end
        assert(not packet(1, 1):Equals(packet(1, 2)))
        local a, b = packet(1, 5), packet(2, 5)
        assert(a:Equals(b)); a:Finish(); b:Finish(); assert(not a:Equals(b)))");
}

TEST(PikeTest, GivesTheKnownKeystreamsHoweverTheCallsAreCut) {
    const struct {
        std::uint32_t seed;
        const char *first, *acrossBlocks, *md5;
    } cases[] = {
        {0, "84ccb0543d807452db1bad698a32d72c", "19cfb6810bf01f6d50da6496234a6223",
         "0cf96536a353766ac7c19ec94f02fee2"},
        {1, "6138854156b0f94c42c1f498a1eee39e", "db4e130c7c0c0b749cf3417cd6971f0f",
         "5701c45162c3bd78fe86f7e6d4dfc3c5"},
        {0xDEADBEEF, "36783121a95374a35dd75f75b842b781", "a94afc0e23b7b801b4280f52cfd9221d",
         "9cfdfc8533a1076006ac0337edaab2c3"},
    };
    for (const auto& known : cases) {
        Pike::Ctx ctx;
        // The answers are for the default constant, whatever this build's is.
        Pike::ctx_init(known.seed ^ 0x5A17C3E9 ^ Pike::GENIUS_NUMBER, ctx);
        // Enciphering zeros yields the bare keystream.
        Bytes stream(65536);
        // Pieces run 0, 1, 4, 13, 40 and so on, the last cut to the 21255 bytes that remain. The
        // position advances by the piece just used before the piece grows.
        for (std::size_t at = 0, piece = 0; at < stream.size();
             at += piece, piece = piece * 3 + 1) {
            piece = std::min(piece, stream.size() - at);
            Pike::ctx_encode(ctx, std::span(stream).subspan(at, piece));
        }
        EXPECT_EQ(Bytes(&stream[0], &stream[16]), FromHex(known.first));
        EXPECT_EQ(Bytes(&stream[4088], &stream[4104]), FromHex(known.acrossBlocks));
        Bytes digest(16);
        EVP_Digest(stream.data(), stream.size(), digest.data(), nullptr, EVP_md5(), nullptr);
        EXPECT_EQ(digest, FromHex(known.md5));
    }
}

}  // namespace
}  // namespace tarvo
