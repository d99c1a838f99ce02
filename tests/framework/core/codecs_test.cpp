/*
 * Pins the exact results of the ciphers, hashes, script files, JSON conversions and saved tables
 * that Lua scripts can use, and feeds them damaged or extreme input. Fixed expected values catch
 * what a round trip cannot, namely both directions changing together. Checks of values run inside
 * Lua, while those written in C++ look at bytes, files and error messages.
 */
#include <fmt/format.h>

#include "engine/base/files.h"
#include "engine/base/scope_exit.h"
#include "engine/content/json.h"
#include "framework/core/custom_cryptograph.h"
#include "framework/core/local_table_store.h"
#include "framework/core/lua_zip_helper.h"
#include "framework/core/script_file.h"
#include "framework/core/tarvo_alg.h"
#include "tests/support/fixture.h"

namespace tarvo {
namespace {

using CodecTest = EngineTest;

// Two characters outside ASCII give eight digits, four for each. With no key the digits are the
// plain character codes, and a line feed keeps its zero as `0a`. Md5Sum turns a character outside
// ASCII into `?` before it hashes, hence the same sum as for `a?`.
TEST_F(CodecTest, NamesAndHashesHaveTheirKnownValues) {
    // The key is the whole process's: the tests after this one find it as it was.
    const ScopeExit keepKey([key = TarvoALG::KEY] { TarvoALG::KEY = key; });
    Lua(R"(
        for name, stored in pairs({android = "2a392e3938232f", appconfig = "2a273a2838242d3e2d",
                                   launcher = "27363f2534222e25", ["ui.main"] = "3e3e6426362325", [""] = ""}) do
            assert(TarvoALG.EncodeHexString(name) == stored and TarvoALG.DecodeHexString(stored) == name)
        end
        assert(TarvoALG.EncodeHexString("背包") == "80875352")
        TarvoALG.KEY = nil
        assert(TarvoALG.EncodeHexString("\nA") == "0a41")

        assert(GUtility.HashString("") == 18652613 and GUtility.HashString("abc") == 440920331)
        assert(GUtility.HashString("背包😀") == 1119310255)
        assert(CryptographHelper.Md5String("") == "d41d8cd98f00b204e9800998ecf8427e")
        assert(GUtility.Md5Sum("a背") == CryptographHelper.Md5Bytes("a?"))
    )");
}

TEST_F(CodecTest, AScriptFileHasItsKnownBytesAndNoPartOfADamagedOneIsGiven) {
    const Bytes file = EncodeScriptFile(AsBytes("return 42\n"), "TODWEP");
    EXPECT_EQ(fmt::format("{:02x}", fmt::join(file, "")),
              "4bc44c574550544f46546e1a7966699d166065ad465760f3c1304e574550");
    EXPECT_EQ(AsText(DecodeScriptFile(file, "TODWEP")), "return 42\n");

    // Cuts the 30-byte file at every length from 0 to 29: a shortened script must throw rather
    // than give the part that could be read.
    for (std::size_t size = 0; size < file.size(); ++size) {
        EXPECT_THROW(DecodeScriptFile(Bytes(file.begin(), file.begin() + size), "TODWEP"), Error);
    }
    Bytes flipped = file;
    // One bit in the middle: the damage must be found although the length is right.
    flipped[14] ^= 1;
    EXPECT_THROW(DecodeScriptFile(flipped, "TODWEP"), Error);

    Bytes large(100'000);
    // The product comes before the shift, and the cast keeps the low eight bits: i = 200 gives
    // 40000 >> 7 = 312, stored as 56.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * i >> 7);
    EXPECT_EQ(DecodeScriptFile(EncodeScriptFile(large, "k"), "k"), large);
}

// A gzip stream ends with its unpacked size in four bytes, lowest first. The tails put 0,
// 2147483647 and 16 in that place; the decoder must give the whole chunk regardless and keep to
// its caller's bound.
TEST_F(CodecTest, AScriptFileDecodesWithinItsBoundWhateverItsEndStates) {
    Bytes chunk(100'000);
    for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<std::uint8_t>(i * i >> 7);
    const Bytes gz = LuaZipHelper::GetCompressBytes(chunk);
    // Past the stream, bytes that state no size, a huge one, and a small one.
    const Bytes tails[] = {{}, {0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0x7F}, {0x10, 0, 0, 0}};
    for (const Bytes& tail : tails) {
        Bytes file = gz;
        file.insert(file.end(), tail.begin(), tail.end());
        // Enciphered last, stream and tail together, so that the decoder meets the tail as written
        // above once the cipher is undone.
        CustomCryptograph::Encrypt(file, "k");
        EXPECT_EQ(DecodeScriptFile(file, "k", chunk.size()), chunk) << tail.size();
        try {
            // The bound is inclusive: 100000 bytes pass with a bound of 100000 and are refused
            // with 99999.
            DecodeScriptFile(file, "k", chunk.size() - 1);
            ADD_FAILURE() << "a script one byte past the bound decoded";
        } catch (const Error& refusal) {
            EXPECT_THAT(refusal.what(), HasSubstr("decodes to more than the 99999 bytes"));
        }
    }
}

// Given a text, Encrypt returns Base64; given Bytes, it changes them and returns nil. EncryptBytes
// puts a tag before the Base64: the last three digits of the byte sum, here 96 + 99 = 195, then
// two random ones. Sixteen zero bytes encrypt to 32, as the padding of a full block takes another
// block; the 20 characters compared cover 15 bytes, inside the first block.
TEST_F(CodecTest, ScriptsEncipherTextsAndBytes) {
    Lua(R"(
        local X, C = CustomCryptograph, CryptographHelper
        assert(X.Encrypt("ab", "\1") == "YGM=" and X.DecryptLua(X.EncryptLua("背包", "kéy"), "kéy") == "背包")
        local data = Bytes("ab")
        assert(X.Encrypt(data, "\1") == nil and tostring(data) == "`c", "in place")
        assert(X.EncryptBytes(data, "\1"):match("^195%d%dYWI=$"))
        -- Past 2^31 the sum wraps to -2147483071: the tag, -7100 and the random part, keeps five digits.
        local high = Bytes(string.rep("\255", 8421505) .. string.char(450 - 255, 255))
        assert(X.EncryptBytes(high, "\1"):match("^%-070%d%d/"))

        local zeros = string.rep("\0", 16)
        local cipher = C.Encrypt(zeros, zeros, zeros)
        assert(#cipher == 32 and C.Base64ToString(cipher):sub(1, 20) == "ZulL1O+KLDuITPpZyjQr")
        assert(tostring(C.Decrypt(cipher, zeros, zeros)) == zeros)
        assert(tostring(C.Base64ToBinary(" YW\nI= ")) == "ab" and #C.Base64ToBinary("") == 0)
    )");
    for (const char* source :
         {"CustomCryptograph.Encrypt('a', '')", "TarvoALG.DecodeHexString('abc')",
          "TarvoALG.DecodeHexString('2g')",
          "CryptographHelper.Encrypt('a', 'short', ('i'):rep(16))",
          "CryptographHelper.Decrypt(('c'):rep(16), ('k'):rep(16), ('i'):rep(16))",
          "LuaHelper.FromBase64String('YWI')", "LuaHelper.FromBase64String('Y=I=')",
          "LuaHelper.FromBase64String('YW*=')", "LuaHelper.FromBase64String('====')",
          "MyRandom.linit_random(1, -1)"}) {
        // `attempt to` opens Lua's own complaints, such as the one about calling a nil value. Its
        // absence shows that the function exists and refused the input itself.
        EXPECT_THAT(LuaError(source), testing::Not(HasSubstr("attempt to"))) << source;
    }
}

// The state times 1103515245 plus 12345 is reduced by 65536 with its sign kept: seed 1 gives
// 1103527590, hence 32422, and seed -1 gives -7732, where Lua's `%` would give 57804.
TEST_F(CodecTest, TheSeededSequenceWrapsAndKeepsItsSign) {
    EXPECT_EQ(Eval("table.concat(MyRandom.linit_random(1, 2), ' ')"), "32422 45287");
    Lua(R"(
        for _, seed in ipairs({-1, math.maxinteger, 1 << 40}) do
            assert(MyRandom.linit_random(seed, 1)[1] == math.fmod(seed * 1103515245 + 12345, 65536))
        end
    )");
}

// 2^53 + 1 survives as an integer, which a double could not hold, and null leaves a hole. A text
// that is no array or object gives nil. On the way back, a table with a hole becomes an object
// with text keys. UnEscape reads `\101` as octal, 65, the letter A.
TEST_F(CodecTest, JsonCrossesToTablesAndBack) {
    Lua(R"lua(
        local t = LuaJson.decode('[1.0, 2.5, "a", true, null, {"a.b": 9007199254740993}]')
        assert(math.type(t[1]) == "integer" and t[2] == 2.5 and t[3] == "a" and t[4] and t[5] == nil)
        assert(t[6]["a.b"] == 9007199254740993)
        for _, text in ipairs({"3", '"a"', "", "{", string.rep("[", 1e6) .. string.rep("]", 1e6)}) do
            assert(LuaJson.decode(text) == nil)
        end

        local shared = {}
        assert(LuaJson.encode({2.0, 0.5, shared, shared}) == "[2,0.5,[],[]]")
        assert(LuaJson.encode({[1] = "a", [3] = "b"}) == '{"1":"a","3":"b"}')
        assert(LuaJson.encode({["1"] = false}) == '{"1":false}')
        assert(LuaJson.UnEscape([[a\n\x41\\n\.\ud83d\ude00\101]]) == "a\nA\\n.😀A")
    )lua");
    // The circle runs through a second table, so comparing a table with its direct parent would
    // not find it.
    EXPECT_THAT(LuaError("local t = {} t.t = {t} LuaJson.encode(t)"), HasSubstr("contains itself"));
    EXPECT_THAT(LuaError("local t = {} for i = 1, 1e5 do t = {t} end LuaJson.encode(t)"),
                HasSubstr("nested too deeply"));
    EXPECT_THAT(LuaError("LuaJson.encode({print})"), HasSubstr("can't parse type:function"));
    EXPECT_THAT(LuaError(R"(LuaJson.UnEscape([[\u12]]))"), HasSubstr("too few digits"));
}

// GetTable returns a reference to the store's own table and notes the file's path in it as
// `__path`, by which SaveTable later finds the file. Deleting removes the file, while the table in
// memory stays the same object.
TEST_F(CodecTest, ALocalTableIsReadOnceAndSavedWhole) {
    const std::string path = temp.Write("data/mini_sql/v1/gm.dat", "KVcfHBQnPDcWHU1xZiAgABNNNg==");
    Json& table = LocalTableStore::GetTable("gm");
    EXPECT_EQ(table, (Json{{"is_check", "true"}, {"__path", path}}));

    table["level"] = 3;
    LocalTableStore::SaveTable(table);
    EXPECT_EQ(ParseJson(CustomCryptograph::Decrypt(ReadTextFile(path), "RuvoKDT")), table);

    LocalTableStore::DeleteTable("gm");
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(&LocalTableStore::GetTable("gm"), &table);
}

TEST_F(CodecTest, TheTableStoreSurvivesDamageAndStaysInItsFolder) {
    temp.Write("data/mini_sql/v1/damaged.dat", "not Base64!");
    // The one entry is `__path`: unreadable content counts as an empty table.
    EXPECT_EQ(LocalTableStore::GetTable("damaged").size(), 1u);

    const std::string outside = temp.Write("data/mini_sql/other.dat", "kept");
    // From the v1 folder this name would lead to `data/mini_sql/other.dat`. GetTable throws,
    // whereas DeleteTable and SaveTable log an error and return.
    EXPECT_THROW(LocalTableStore::GetTable("../other"), Error);
    LocalTableStore::DeleteTable("../other");
    LocalTableStore::SaveTable(Json::object());
    EXPECT_TRUE(FileExists(outside));
    EXPECT_THAT(TakeErrors(),
                ElementsAre(HasSubstr("cannot be a table's name"), HasSubstr("__path")));
}

}  // namespace
}  // namespace tarvo
