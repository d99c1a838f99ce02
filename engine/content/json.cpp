#include "engine/content/json.h"

#include <algorithm>
#include <iterator>

#include "engine/base/error.h"

namespace tarvo::engine {
namespace {

// The most of the text that a failure's message quotes: the part just before where it failed.
constexpr std::size_t kLongestQuote = 40;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text as the parser reads it, with each run of white space outside strings cut to its first
// character. The parser keeps all it reads between two tokens, and would quote it whole in a
// failure's message: megabytes of newlines must not cost megabytes, several times over.
struct Cursor {
    std::string_view text;
    std::size_t at = 0;
    bool inString = false;
    bool escaped = false;

    void Advance() {
        const char c = text[at++];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (IsSpace(c)) {
            while (at < text.size() && IsSpace(text[at])) ++at;
        }
    }
};

class Reading {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // Without a cursor, the end.
    explicit Reading(Cursor* cursor = nullptr) : cursor_(cursor) {}

    const char& operator*() const { return cursor_->text[cursor_->at]; }
    Reading& operator++() {
        cursor_->Advance();
        return *this;
    }
    friend bool operator==(const Reading& a, const Reading& b) { return a.AtEnd() == b.AtEnd(); }

private:
    bool AtEnd() const { return !cursor_ || cursor_->at >= cursor_->text.size(); }

    Cursor* cursor_;
};

// Where the parser's `read`th character (from 1) lies in the text itself, as a line and a column
// from 1; past the end when it read the end.
std::string PlaceOf(std::string_view text, std::size_t read) {
    Cursor cursor{text};
    for (std::size_t i = 1; i < read && cursor.at < text.size(); ++i) cursor.Advance();
    const std::string_view before = text.substr(0, cursor.at);
    const std::size_t line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t lineStart = before.rfind('\n') + 1;  // 0 on the first line
    return "line " + std::to_string(line) + ", column " + std::to_string(cursor.at - lineStart + 1);
}

// The library quotes the token that it was reading, however long it is.
std::string ShortenQuote(std::string message) {
    std::size_t from = std::string::npos;
    for (const std::string_view opening : {"last read: '", "parsing '"}) {
        if (const std::size_t at = message.find(opening); at != std::string::npos) {
            from = at + opening.size();
            break;
        }
    }
    if (from == std::string::npos) return message;
    std::size_t to = message.rfind("'; expected ");
    if (to == std::string::npos || to < from) to = message.rfind('\'');
    if (to == std::string::npos || to < from || to - from <= kLongestQuote) return message;
    std::size_t kept = to - kLongestQuote;
    // Not inside a character of UTF-8.
    while (kept < to && (static_cast<unsigned char>(message[kept]) & 0xC0) == 0x80) ++kept;
    return message.replace(from, kept - from, "...");
}

void CheckDepth(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') inString = !inString;
        if (inString) {
            if (c == '\\') ++i;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if ((c == '[' || c == '{') && ++depth > kDeepestJson) {
            throw Error("the JSON is nested too deeply");
        }
    }
}

}  // namespace

Json ParseJson(std::string_view text) {
    CheckDepth(text);
    Cursor cursor{text};
    try {
        return Json::parse(Reading(&cursor), Reading());
    } catch (const Json::parse_error& failure) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: what was wrong": the
        // library counts in the text as it read it, not as it is.
        const std::string_view message = failure.what();
        const std::size_t what = message.find(": ");
        throw Error("parse error at " + PlaceOf(text, failure.byte) + ": " +
                    ShortenQuote(std::string(message.substr(what == message.npos ? 0 : what + 2))));
    } catch (const Json::exception& failure) {
        // The library's messages begin with its own error code in brackets.
        const std::string_view message = failure.what();
        throw Error(ShortenQuote(std::string(message.substr(message.find("] ") + 2))));
    }
}

std::string ToText(const Json& json, int indent) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tarvo::engine
