// AES, MD5, Base64, string hashes and file comparison. Input that is not what it should be is an
// Error. Safe on any thread.
#pragma once

#include "engine/base/bytes.h"
#include "framework/core/prelude.h"

namespace tarvo {

struct CryptographHelper {
    static void Describe(Class<CryptographHelper>& c);

    // CBC with PKCS7 padding; a key of 16, 24 or 32 bytes and an iv of 16.
    static Bytes Encrypt(ByteView plain, ByteView key, ByteView iv);
    static Bytes Decrypt(ByteView cipher, ByteView key, ByteView iv);

    // 32 lower-case hexadecimal digits.
    static std::string Md5Bytes(ByteView data);
    static std::string Md5String(std::string_view text) { return Md5Bytes(AsBytes(text)); }
    // Read in pieces, so that a file of any size takes little memory.
    static std::string Md5File(const std::string& path);

    static std::string Base64ToString(ByteView data);
    // White space is skipped.
    static Bytes Base64ToBinary(std::string_view text);

    // False if a file is missing.
    static bool CompareFile(const std::string& a, const std::string& b);
    static bool CompareFile(ByteView data, const std::string& path);
};

struct GUtility {
    static void Describe(Class<GUtility>& c);

    // FNV-1a over the UTF-16 units, cut to 31 bits.
    static int HashString(std::string_view text);
    // MD5 of the text with "?" for each UTF-16 unit outside ASCII.
    static std::string Md5Sum(std::string_view text);
};

}  // namespace tarvo
