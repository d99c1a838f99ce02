/*
 * Encodes, decodes and joins parts of web addresses, leaving the percent-encoding to libcurl,
 * whose strings CurlText owns until they are copied out.
 */
#include "engine/http/url.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/base/c_handle.h"
#include "engine/base/error.h"

namespace tarvo::engine {

using CurlText = CHandle<char, curl_free>;

std::string EscapeUrl(std::string_view text) {
    // libcurl takes a length of 0 to mean that it must measure the text itself, which a view
    // without a terminator does not allow.
    if (text.empty()) return "";
    const CurlText escaped(curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())));
    if (!escaped) throw Error("the text is too long for a web address");
    return escaped.get();
}

std::string UnescapeUrl(std::string_view text) {
    std::string spaced(text);
    // Done before decoding, so that an encoded plus survives: "a+b%2Bc" becomes "a b+c".
    std::ranges::replace(spaced, '+', ' ');
    int size = 0;
    const CurlText plain(
        curl_easy_unescape(nullptr, spaced.c_str(), static_cast<int>(spaced.size()), &size));
    if (!plain) throw Error("the text is too long for a web address");
    // The size is passed along because the decoded text may hold a zero byte.
    return std::string(plain.get(), size);
}

std::string EncodeForm(const HttpForm& form) {
    std::string text;
    for (const auto& [name, value] : form) {
        text.append(text.empty() ? "" : "&").append(EscapeUrl(name) + "=" + EscapeUrl(value));
    }
    return text;
}

std::string JoinUrl(std::string_view base, std::string_view path) {
    if (base.ends_with('/')) base.remove_suffix(1);
    if (path.starts_with('/')) path.remove_prefix(1);
    return std::string(base).append("/").append(path);
}

}  // namespace tarvo::engine
