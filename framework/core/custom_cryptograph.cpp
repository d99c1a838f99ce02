#include "framework/core/custom_cryptograph.h"

#include <fmt/core.h>

#include <numeric>

#include "engine/base/random.h"
#include "engine/reflect/class.h"
#include "framework/core/cryptograph_helper.h"

namespace tarvo {

void CustomCryptograph::Describe(Class<CustomCryptograph>& c) {
    using OnBytes = void (*)(Bytes&, std::string_view);
    using OnText = std::string (*)(std::string_view, std::string_view);
    c.Summary(
         "A repeating-key XOR over the key's UTF-8 bytes that keeps files from being read at a "
         "glance; it is its own inverse and no real encryption, and an empty key raises an error.")
        .Static("Encrypt", OnBytes{&Encrypt},
                "XORs (bytes, key) in place, or gives the Base64 text of the XORed UTF-8 bytes of "
                "(text, key)")
        .Static("Encrypt", OnText{&Encrypt})
        .Static("Decrypt", OnBytes{&Decrypt},
                "XORs (bytes, key) in place as Encrypt does, or gives the text back from the "
                "(Base64 text, key) that Encrypt gave")
        .Static("Decrypt", OnText{&Decrypt})
        .Static("EncryptLua", OnText{&Encrypt}, "the text form of Encrypt: (text, key) to Base64")
        .Static("DecryptLua", OnText{&Decrypt}, "the text form of Decrypt: (Base64, key) to text")
        .Static("EncryptBytes", &EncryptBytes,
                "XORs (bytes, key) in place and gives five digits (the bytes' sum mod 1000, then "
                "two random ones from 01 to 98; after a minus sign when the sum, a signed 32-bit "
                "number, has wrapped past 8 MB or so of high bytes) followed by the Base64 of the "
                "XORed bytes");
}

void CustomCryptograph::Encrypt(Bytes& data, std::string_view key) {
    if (key.empty()) throw Error("the key is empty");
    for (std::size_t i = 0; i < data.size(); ++i) data[i] ^= AsBytes(key)[i % key.size()];
}

std::string CustomCryptograph::Encrypt(std::string_view text, std::string_view key) {
    Bytes data = ToBytes(text);
    Encrypt(data, key);
    return CryptographHelper::Base64ToString(data);
}

std::string CustomCryptograph::Decrypt(std::string_view text, std::string_view key) {
    Bytes data = CryptographHelper::Base64ToBinary(text);
    Decrypt(data, key);
    return std::string(AsText(data));
}

// At least five digits after the sign: a sum past the signed range (about 8 MB of high bytes) makes
// the tag negative, and -42 is written "-00042".
static std::string FiveDigitTag(std::int32_t tag) {
    return tag < 0 ? fmt::format("-{:05}", -static_cast<std::int64_t>(tag))
                   : fmt::format("{:05}", tag);
}

std::string CustomCryptograph::EncryptBytes(Bytes& data, std::string_view key) {
    const auto sum = static_cast<std::int32_t>(std::accumulate(data.begin(), data.end(), 0u));
    Encrypt(data, key);
    return FiveDigitTag(sum % 1000 * 100 + Random::Integer(1, 98)) +
           CryptographHelper::Base64ToString(data);
}

}  // namespace tarvo
