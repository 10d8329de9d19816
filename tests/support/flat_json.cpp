/*
 * Turns one line of text into a key-to-text map, or into a message telling what was expected and
 * where. ParseFlatJson makes a Reader for one call, and Object drives it: a single cursor, pos_,
 * moves forward through the text and no step moves it back. Helpers return false on a mismatch,
 * and Object turns that into nullopt through Fail. A helper that knows the precise cause leaves it
 * in error_ first, and Object prefers that cause to its own general one.
 */
#include "flat_json.h"

#include <cctype>

namespace vkdtest {
namespace {

// Holds a view, not a copy: the text must outlive the reader. Good for one Object call, since pos_
// and error_ are not reset.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<FlatJson> Object()
    {
        FlatJson object;
        if (!Expect('{'))
            return Fail("expected '{'");
        SkipSpace();
        if (Take('}'))
            return AtEnd() ? std::optional<FlatJson>(object) : Fail("text after the object");
        for (;;) {
            SkipSpace();
            std::string key;
            if (!String(key))
                return Fail(error_.empty() ? "expected a key" : error_);
            if (!Expect(':'))
                return Fail("expected ':'");
            SkipSpace();
            std::string value;
            if (!Value(value))
                return Fail(error_.empty() ? "expected a value" : error_);
            // A repeated key overwrites the earlier value: {"a":1,"a":2} gives a = "2".
            object[key] = std::move(value);
            // After a comma the loop demands another key, so {"a":1,} ends with "expected a key".
            if (Expect(','))
                continue;
            if (Take('}'))
                return AtEnd() ? std::optional<FlatJson>(object) : Fail("text after the object");
            return Fail("expected ',' or '}'");
        }
    }

    const std::string& Error() const { return error_; }

private:
    std::optional<FlatJson> Fail(std::string why)
    {
        // The offset is where reading stopped, which for a bad character inside a string is just
        // after it.
        error_ = std::move(why) + " at offset " + std::to_string(pos_);
        return std::nullopt;
    }

    void SkipSpace()
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
    }
    bool Take(char c)
    {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool Expect(char c)
    {
        SkipSpace();
        return Take(c);
    }
    // Trailing white space is skipped first, so a line may end in a newline, while a second object
    // after the first is an error.
    bool AtEnd()
    {
        SkipSpace();
        return pos_ == text_.size();
    }

    bool Value(std::string& out)
    {
        if (pos_ < text_.size() && text_[pos_] == '"')
            return String(out);
        for (std::string_view literal : {"true", "false", "null"}) {
            // substr shortens the piece at the end of the text, so a cut-off "tru" simply fails to
            // match.
            if (text_.substr(pos_, literal.size()) == literal) {
                pos_ += literal.size();
                out.assign(literal);
                return true;
            }
        }
        const size_t start = pos_;
        Take('-');
        bool digits = false;
        while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) ||
                                       std::string_view(".eE+-").find(text_[pos_]) != std::string_view::npos)) {
            digits = digits || std::isdigit(static_cast<unsigned char>(text_[pos_]));
            ++pos_;
        }
        out.assign(text_.substr(start, pos_ - start));
        // A '{' or '[' matches nothing in the loop, so digits stays false and Object reports
        // "expected a value". A number is not converted: 1.50 stays "1.50".
        return digits;  // objects and arrays end up here too: not flat
    }

    bool Hex4(unsigned& code)
    {
        // The subtraction cannot wrap, because pos_ never passes text_.size().
        if (text_.size() - pos_ < 4)
            return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            // Each digit pushes the earlier ones up four bits: "00e9" goes 0, 0, 0xE, 0xE9.
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= unsigned(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // The lead byte takes the top bits and each following byte six more: U+00E9 becomes C3 A9,
    // U+20AC becomes E2 82 AC.
    static void AppendUtf8(std::string& out, unsigned code)
    {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    // Called with the backslash already consumed. Text is appended to `out` only when the whole
    // escape was valid.
    bool Escape(std::string& out)
    {
        if (pos_ >= text_.size())
            return false;
        const char c = text_[pos_++];
        switch (c) {
        case '"': case '\\': case '/': out += c; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        default: return false;
        }
        unsigned code = 0;
        if (!Hex4(code))
            return false;
        if (code >= 0xD800 && code < 0xDC00) {  // a high surrogate needs its low half
            unsigned low = 0;
            if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return false;
        }
        AppendUtf8(out, code);
        return true;
    }

    bool String(std::string& out)
    {
        // No error_ here: a missing quote means there is no string at all, and Object words that
        // itself.
        if (!Take('"'))
            return false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"')
                return true;
            if (c == '\\') {
                if (!Escape(out)) {
                    error_ = "bad escape";
                    return false;
                }
            } else if (static_cast<unsigned char>(c) < 0x20) {
                error_ = "control character in a string";
                return false;
            } else {
                out += c;
            }
        }
        error_ = "unterminated string";
        return false;
    }

    std::string_view text_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

std::optional<FlatJson> ParseFlatJson(std::string_view line, std::string* error)
{
    Reader reader(line);
    auto object = reader.Object();
    // `error` is written on failure alone; after a success it keeps its old content.
    if (!object && error)
        *error = reader.Error();
    return object;
}

}  // namespace vkdtest
