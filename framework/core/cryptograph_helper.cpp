#include "framework/core/cryptograph_helper.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/base/c_handle.h"
#include "engine/base/files.h"
#include "engine/base/utf.h"
#include "engine/reflect/class.h"

namespace tarvo {
namespace {

constexpr std::size_t kAesBlock = 16;

// OpenSSL counts in int, also what it gives back, which may be a third more.
int Length(ByteView data) {
    if (data.size() > std::numeric_limits<int>::max() / 2) throw Error("the data is too long");
    return static_cast<int>(data.size());
}

const EVP_CIPHER* AesFor(ByteView key) {
    switch (key.size()) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default: throw Error(fmt::format("the key has {} bytes, not 16, 24 or 32", key.size()));
    }
}

Bytes Aes(ByteView in, ByteView key, ByteView iv, bool encrypt) {
    if (iv.size() != kAesBlock) throw Error(fmt::format("the iv has {} bytes, not 16", iv.size()));
    const CHandle<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> context(EVP_CIPHER_CTX_new());
    Bytes out(in.size() + kAesBlock);
    int body = 0;
    int tail = 0;
    if (!context ||
        !EVP_CipherInit_ex(context.get(), AesFor(key), nullptr, key.data(), iv.data(), encrypt) ||
        !EVP_CipherUpdate(context.get(), out.data(), &body, in.data(), Length(in)) ||
        !EVP_CipherFinal_ex(context.get(), out.data() + body, &tail)) {
        throw Error("the padding is wrong: the data is damaged, or the key is not its own");
    }
    out.resize(body + tail);
    return out;
}

}  // namespace

void CryptographHelper::Describe(Class<CryptographHelper>& c) {
    c.Summary(
         "AES, MD5, Base64 and file comparison; input that is not what it should be raises an "
         "error.")
        .Static("Encrypt", &Encrypt,
                "encrypts (plain, key, iv) with AES in CBC mode and PKCS7 padding; the key has 16, "
                "24 or 32 bytes, the iv 16")
        .Static("Decrypt", &Decrypt,
                "decrypts (cipher, key, iv) that Encrypt made; a wrong key or damaged data raises "
                "an error")
        .Static("Md5String", &Md5String,
                "the MD5 of the text's UTF-8 bytes, as 32 lower-case hexadecimal digits")
        .Static("Md5Bytes", &Md5Bytes, "the MD5 of the bytes, as 32 lower-case hexadecimal digits")
        .Static("Md5BytesTo32", &Md5Bytes, "the same as Md5Bytes")
        .Static("Base64ToString", &Base64ToString,
                "the Base64 text of the bytes, padded with \"=\" and without line breaks")
        .Static("Base64ToBinary", &Base64ToBinary,
                "the bytes of a Base64 text; white space is skipped, anything else that is not "
                "Base64 raises an error")
        .Static(
            "CrypfString",
            [](std::string_view text, std::string_view) { return Base64ToString(AsBytes(text)); },
            "the Base64 of the text's UTF-8 bytes, given (text, key); the key is not used")
        .Static(
            "CompareFile", [](std::string a, std::string b) { return CompareFile(a, b); },
            "whether (path, path) or (bytes, path) hold the same bytes; false when a file is "
            "missing")
        .Static("CompareFile", [](ByteView data, std::string b) { return CompareFile(data, b); });
}

Bytes CryptographHelper::Encrypt(ByteView plain, ByteView key, ByteView iv) {
    return Aes(plain, key, iv, true);
}

Bytes CryptographHelper::Decrypt(ByteView cipher, ByteView key, ByteView iv) {
    return Aes(cipher, key, iv, false);
}

std::string CryptographHelper::Md5Bytes(ByteView data) {
    std::array<std::uint8_t, 16> digest;
    if (!EVP_Digest(data.data(), data.size(), digest.data(), nullptr, EVP_md5(), nullptr)) {
        throw Error("MD5 is not available");
    }
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

std::string CryptographHelper::Md5File(const std::string& path) {
    const CHandle<std::FILE, std::fclose> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw Error(fmt::format("cannot read {}: {}", path, std::strerror(errno)));
    const CHandle<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
    if (!context || !EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr)) {
        throw Error("MD5 is not available");
    }
    std::array<std::uint8_t, 1 << 16> piece;
    for (std::size_t count = 0; (count = std::fread(piece.data(), 1, piece.size(), file.get()));) {
        EVP_DigestUpdate(context.get(), piece.data(), count);
    }
    if (std::ferror(file.get())) throw Error(fmt::format("cannot read {}", path));
    std::array<std::uint8_t, 16> digest;
    EVP_DigestFinal_ex(context.get(), digest.data(), nullptr);
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

std::string CryptographHelper::Base64ToString(ByteView data) {
    Bytes text((data.size() + 2) / 3 * 4 + 1);
    text.resize(EVP_EncodeBlock(text.data(), data.data(), Length(data)));
    return std::string(AsText(text));
}

Bytes CryptographHelper::Base64ToBinary(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    // OpenSSL takes padding anywhere, and decodes it as zeros.
    const std::size_t end = digits.find_last_not_of('=') + 1;
    const std::size_t padding = digits.size() - end;
    const bool wellFormed =
        digits.size() % 4 == 0 && padding <= 2 && digits.find_first_of("=-") >= end;

    Bytes data(digits.size() / 4 * 3);
    const ByteView in = AsBytes(digits);
    if (!wellFormed || EVP_DecodeBlock(data.data(), in.data(), Length(in)) != std::ssize(data)) {
        throw Error("the text is not Base64");
    }
    data.resize(data.size() - padding);
    return data;
}

bool CryptographHelper::CompareFile(const std::string& a, const std::string& b) {
    return FileExists(a) && CompareFile(ReadFile(a), b);
}

bool CryptographHelper::CompareFile(ByteView data, const std::string& path) {
    return FileExists(path) && std::ranges::equal(data, ReadFile(path));
}

void GUtility::Describe(Class<GUtility>& c) {
    c.Summary("A 31-bit hash of a text and an MD5 of ASCII text.")
        .Static("HashString", &HashString,
                "a number from 0 to 2^31 - 1 that is the same on every run: FNV-1a over the text's "
                "UTF-16 units, cut to 31 bits")
        .Static("Md5Sum", &Md5Sum,
                "the MD5 of the text with \"?\" for each UTF-16 unit outside ASCII, as 32 "
                "lower-case hexadecimal digits; the same as Md5String for ASCII text");
}

int GUtility::HashString(std::string_view text) {
    std::uint32_t hash = 0x811C9DC5;
    for (const char16_t unit : ToUtf16(text)) hash = (hash ^ unit) * 16777619u;
    return static_cast<int>(hash & 0x7FFFFFFF);
}

std::string GUtility::Md5Sum(std::string_view text) {
    std::string ascii;
    for (const char16_t unit : ToUtf16(text)) ascii += unit < 0x80 ? static_cast<char>(unit) : '?';
    return CryptographHelper::Md5String(ascii);
}

}  // namespace tarvo
