#include "platform/services/PrefsFile.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/services/ShortText.hpp"

namespace engine {
namespace {

using json = nlohmann::json;

// Held in 64 bits so that a parsed value is compared before it is narrowed to int.
constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

// Checks that the text is one JSON document and names what its top level holds. Values are
// looked at later, one key at a time, from their own text.
class TopLevelReader final : public nlohmann::json_sax<json> {
public:
    std::string fault;
    // Where a number too large even for a double ends, and its length: valid JSON that the
    // parser still stops at.
    std::size_t overflowEnd = 0;
    std::size_t overflowLength = 0;

    bool null() override { return Scalar("null"); }
    bool boolean(bool) override { return Scalar("a boolean"); }
    bool number_integer(number_integer_t) override { return Scalar("a number"); }
    bool number_unsigned(number_unsigned_t) override { return Scalar("a number"); }
    bool number_float(number_float_t, const string_t&) override { return Scalar("a number"); }
    bool string(string_t&) override { return Scalar("a string"); }
    bool binary(binary_t&) override { return Scalar("binary data"); }
    bool start_object(std::size_t) override {
        ++depth_;
        return true;
    }
    bool key(string_t&) override { return true; }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 0) {
            fault = "the file holds an array, not an object";
            return false;
        }
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        if (error.id == kNumberOverflow) {
            overflowEnd = position;
            overflowLength = token.size();
        }
        // The parser quotes the token it stopped in, which may be the rest of the file.
        fault = "malformed JSON: " + CutText(WithoutExceptionTag(error.what()), 200);
        return false;
    }

private:
    static constexpr int kNumberOverflow = 406;

    // Drops the library's bracketed prefix: "[tag] text" becomes "text". A message without "] " is
    // kept whole.
    static std::string WithoutExceptionTag(std::string message) {
        const auto end = message.find("] ");
        return end == std::string::npos ? message : message.substr(end + 2);
    }

    bool Scalar(const char* what) {
        if (depth_ == 0) {
            fault = std::string("the file holds ") + what + ", not an object";
            return false;
        }
        return true;
    }

    int depth_ = 0;
};

// Walks the top-level object of text already known to be valid JSON, handing out each key's
// text and its value's text exactly as they stand.
class TopLevelSplitter {
public:
    explicit TopLevelSplitter(std::string_view text) : text_(text) {
        SkipSpace();
        ++at_;  // the opening brace
    }

    // False after the last member.
    bool Next(std::string_view& key, std::string_view& value) {
        SkipSpace();
        if (text_[at_] == ',') {
            ++at_;
            SkipSpace();
        }
        if (text_[at_] == '}') {
            return false;
        }
        const std::size_t keyStart = at_;
        at_ = StringEnd(at_);
        key = text_.substr(keyStart, at_ - keyStart);
        SkipSpace();
        ++at_;  // the colon
        SkipSpace();
        const std::size_t valueStart = at_;
        at_ = ValueEnd(at_);
        value = text_.substr(valueStart, at_ - valueStart);
        return true;
    }

private:
    void SkipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\r' || text_[at_] == '\n')) {
            ++at_;
        }
    }

    // From an opening quote to just past its closing one.
    std::size_t StringEnd(std::size_t at) const {
        for (++at; text_[at] != '"'; ++at) {
            if (text_[at] == '\\') {
                ++at;
            }
        }
        return at + 1;
    }

    std::size_t ValueEnd(std::size_t at) const {
        if (text_[at] == '"') {
            return StringEnd(at);
        }
        if (text_[at] != '{' && text_[at] != '[') {
            while (at < text_.size() && !EndsScalar(text_[at])) {
                ++at;
            }
            return at;
        }
        int depth = 0;
        do {
            if (text_[at] == '"') {
                at = StringEnd(at);
                continue;
            }
            if (text_[at] == '{' || text_[at] == '[') {
                ++depth;
            } else if (text_[at] == '}' || text_[at] == ']') {
                --depth;
            }
            ++at;
        } while (depth > 0);
        return at;
    }

    static bool EndsScalar(char c) {
        return c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

PrefsEntry OutOfRange(std::string_view text, bool above) {
    PrefsEntry entry;
    entry.text = std::string(text);
    entry.number = static_cast<int>(above ? kIntMax : kIntMin);
    entry.note =
        "(" + ShortText(text) + ") is " + (above ? "above" : "below") + " the 32-bit integer range";
    return entry;
}

PrefsEntry Unreadable(std::string_view text, const std::string& what) {
    PrefsEntry entry;
    entry.text = std::string(text);
    entry.note = "is " + what + ", not an integer";
    return entry;
}

// An integer literal as it stands: "12", "-7", "123456789012345678901234567890".
PrefsEntry ReadIntegerLiteral(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range || value > kIntMax || value < kIntMin) {
        return OutOfRange(text, text.front() != '-');
    }
    PrefsEntry entry = PrefsEntry::Integer(static_cast<int>(value));
    entry.text = std::string(text);
    return entry;
}

// A number with a fraction or an exponent. A whole one ("7.0", "1e3", as another tool may write
// a count) reads as that integer; "1.5" does not read at all.
PrefsEntry ReadDecimal(std::string_view text) {
    double value = 0.0;
    try {
        value = json::parse(text).get<double>();
    } catch (const json::out_of_range&) {
        return OutOfRange(text, text.front() != '-');
    }
    if (std::isfinite(value) && value != std::trunc(value)) {
        return Unreadable(text, "a fraction (" + ShortText(text) + ")");
    }
    if (!(value <= static_cast<double>(kIntMax)) || value < static_cast<double>(kIntMin)) {
        return OutOfRange(text, value > 0.0);
    }
    PrefsEntry entry = PrefsEntry::Integer(static_cast<int>(value));
    entry.text = std::string(text);
    return entry;
}

PrefsEntry ReadValue(std::string_view text) {
    switch (text.front()) {
        case '"':
            return Unreadable(
                text, "a string (" + QuotedExcerpt(json::parse(text).get<std::string>()) + ")");
        case '{':
            return Unreadable(text, "an object");
        case '[':
            return Unreadable(text, "an array");
        case 't':
        case 'f':
            return Unreadable(text, "a boolean");
        case 'n':
            return Unreadable(text, "null");
        default:
            break;
    }
    if (text.find_first_of(".eE") != std::string_view::npos) {
        return ReadDecimal(text);
    }
    return ReadIntegerLiteral(text);
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Whether the text is one JSON object, else why not. A number beyond a double's range (1e400) is
// valid JSON that the parser stops at: it is checked again with the number blanked out, the text
// keeping its length, a bounded number of times.
bool IsJsonObject(std::string_view text, std::string& fault) {
    constexpr int kOverflowsChecked = 64;
    std::string blanked;
    std::string_view checked = text;
    for (int overflows = 0;; ++overflows) {
        TopLevelReader reader;
        if (json::sax_parse(checked, &reader)) {
            return true;
        }
        if (reader.overflowLength == 0 || overflows == kOverflowsChecked ||
            reader.overflowEnd > checked.size() || reader.overflowLength > reader.overflowEnd) {
            fault = std::move(reader.fault);
            return false;
        }
        if (blanked.empty()) {
            blanked = std::string(text);
        }
        blanked.replace(reader.overflowEnd - reader.overflowLength, reader.overflowLength,
                        "0" + std::string(reader.overflowLength - 1, ' '));
        checked = blanked;
    }
}

}  // namespace

PrefsEntry PrefsEntry::Integer(int value) {
    return {std::to_string(value), value, {}};
}

PrefsParseResult ParsePrefs(std::string_view text) {
    PrefsParseResult result;
    if (IsBlank(text)) {
        result.fault = "the file is empty";
        return result;
    }
    if (!IsJsonObject(text, result.fault)) {
        return result;
    }
    TopLevelSplitter members(text);
    std::string_view keyText;
    std::string_view valueText;
    while (members.Next(keyText, valueText)) {
        std::string key = json::parse(keyText).get<std::string>();
        PrefsEntry entry = ReadValue(valueText);
        if (entry.number && entry.note.empty()) {
            result.values.insert_or_assign(key, *entry.number);
        } else {
            result.values.erase(key);
        }
        if (result.entries.contains(key)) {
            result.duplicates.push_back(key);
        }
        result.entries.insert_or_assign(std::move(key), std::move(entry));
    }
    result.ok = true;
    return result;
}

std::string SerializePrefs(const PrefsEntries& entries) {
    std::string text = "{";
    for (const auto& [key, entry] : entries) {
        if (text.size() > 1) {
            text += ',';
        }
        text += json(key).dump();
        text += ':';
        text += entry.text;
    }
    text += "}\n";
    return text;
}

bool IsStorableKey(std::string_view key) {
    try {
        // Tries the same text output that saving uses, which throws type_error on invalid UTF-8,
        // so a key that passes can also be saved.
        json(std::string(key)).dump();
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

}  // namespace engine
