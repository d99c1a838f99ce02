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
    c.Static("Encrypt", OnBytes{&Encrypt})
        .Static("Encrypt", OnText{&Encrypt})
        .Static("Decrypt", OnBytes{&Decrypt})
        .Static("Decrypt", OnText{&Decrypt})
        .Static("EncryptLua", OnText{&Encrypt})
        .Static("DecryptLua", OnText{&Decrypt})
        .Static("EncryptBytes", &EncryptBytes);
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

std::string CustomCryptograph::EncryptBytes(Bytes& data, std::string_view key) {
    const auto sum = static_cast<std::int32_t>(std::accumulate(data.begin(), data.end(), 0u));
    Encrypt(data, key);
    return fmt::format("{:05}{}", sum % 1000 * 100 + Random::Integer(1, 98),
                       CryptographHelper::Base64ToString(data));
}

}  // namespace tarvo
