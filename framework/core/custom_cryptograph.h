// A repeating-key XOR, which keeps script files and local tables from being read at a glance. It is
// its own inverse, and it is no encryption. An empty key is an Error.
#pragma once

#include "engine/base/bytes.h"
#include "framework/core/prelude.h"

namespace tarvo {

struct CustomCryptograph {
    static void Describe(Class<CustomCryptograph>& c);

    // In place.
    static void Encrypt(Bytes& data, std::string_view key);
    static void Decrypt(Bytes& data, std::string_view key) { Encrypt(data, key); }

    // To and from Base64.
    static std::string Encrypt(std::string_view text, std::string_view key);
    static std::string Decrypt(std::string_view text, std::string_view key);

    // Five digits (three of the bytes' sum, two random), then the Base64 of the data, which is
    // XORed in place.
    static std::string EncryptBytes(Bytes& data, std::string_view key);
};

}  // namespace tarvo
