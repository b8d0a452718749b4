/*
 * Converts preferences between a map of integers and a flat JSON object. Reading is strict: parser
 * events feed a reader that stores 32-bit integers and stops at the first value of another kind,
 * leaving a fault that names the key. Values are handed over only when the whole text was
 * accepted. Writing relies on keys having been checked as valid UTF-8 beforehand.
 */
#include "platform/services/PrefsFile.hpp"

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

// Reads the flat object token by token. The tree parser would turn an integer literal too large
// for 64 bits into a float; the token stream still has its text, so it is reported as out of range.
class FlatObjectReader final : public nlohmann::json_sax<json> {
public:
    PrefsValues values;
    std::string fault;

    bool null() override { return WrongValue("null"); }
    bool boolean(bool) override { return WrongValue("a boolean"); }
    bool number_integer(number_integer_t value) override { return Store(value); }
    bool number_unsigned(number_unsigned_t value) override {
        // Compared while still unsigned: 18446744073709551615 cast to a signed 64-bit value would
        // become -1 and pass as valid.
        if (value > static_cast<number_unsigned_t>(kIntMax)) {
            return OutOfRange(std::to_string(value));
        }
        return Store(static_cast<std::int64_t>(value));
    }
    bool number_float(number_float_t, const string_t& text) override {
        // An integer literal too long for 64 bits also arrives here as a float, but its text has
        // no point or exponent: "99999999999999999999" is out of range, while "1.5" and even "1e3"
        // are refused as fractions.
        if (text.find_first_of(".eE") == string_t::npos) {
            return OutOfRange(text);
        }
        return WrongValue("a fraction (" + ShortText(text) + ")");
    }
    bool string(string_t& value) override {
        return WrongValue("a string (" + QuotedExcerpt(value) + ")");
    }
    bool binary(binary_t&) override { return WrongValue("binary data"); }
    bool start_object(std::size_t) override {
        // Only the outermost object is accepted; one met at depth 1 is some key's value.
        if (depth_ == 0) {
            depth_ = 1;
            return true;
        }
        return WrongValue("an object");
    }
    bool key(string_t& key) override {
        // Arrives before its value, and is kept both to store that value and to name it in a
        // fault.
        key_ = key;
        return true;
    }
    bool end_object() override {
        depth_ = 0;
        return true;
    }
    bool start_array(std::size_t) override { return WrongValue("an array"); }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        // The parser quotes the token it stopped in, which may be the rest of the file.
        fault = "malformed JSON: " + CutText(WithoutExceptionTag(error.what()), 200);
        return false;
    }

private:
    // Drops the library's bracketed prefix: "[tag] text" becomes "text". A message without "] " is
    // kept whole.
    static std::string WithoutExceptionTag(std::string message) {
        const auto end = message.find("] ");
        return end == std::string::npos ? message : message.substr(end + 2);
    }

    bool Store(std::int64_t value) {
        // No object is open, so the whole text is a bare number such as "5" and there is no key to
        // store it under.
        if (depth_ == 0) {
            return NotAnObject("a number");
        }
        if (value < kIntMin || value > kIntMax) {
            return OutOfRange(std::to_string(value));
        }
        // When a key is repeated in the file, the last value wins.
        values.insert_or_assign(key_, static_cast<int>(value));
        return true;
    }

    bool WrongValue(const std::string& what) {
        if (depth_ == 0) {
            return NotAnObject(what);
        }
        fault = "value of " + QuotedExcerpt(key_) + " is " + what + ", not an integer";
        // Returning false makes the parser stop, so the fault describes the first bad value.
        return false;
    }

    bool OutOfRange(const std::string& text) {
        if (depth_ == 0) {
            return NotAnObject("a number");
        }
        fault = "value of " + QuotedExcerpt(key_) + " (" + ShortText(text) +
                ") is out of the 32-bit integer range";
        return false;
    }

    bool NotAnObject(const std::string& what) {
        fault = "the file holds " + what + ", not an object of integers";
        return false;
    }

    int depth_ = 0;
    std::string key_;
};

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

PrefsParseResult ParsePrefs(std::string_view text) {
    PrefsParseResult result;
    // Blank text is a fault, not an empty set of preferences; an empty set is written as "{}".
    if (IsBlank(text)) {
        result.fault = "the file is empty";
        return result;
    }
    FlatObjectReader reader;
    result.ok = json::sax_parse(text, &reader);
    if (result.ok) {
        // Values read before a fault stay behind in the reader, so a corrupt file never yields
        // half its preferences.
        result.values = std::move(reader.values);
    } else {
        result.fault = std::move(reader.fault);
    }
    return result;
}

std::string SerializePrefs(const PrefsValues& values) {
    // Starts as an object so that an empty map gives "{}"; a default json value would be written
    // as "null", which ParsePrefs refuses.
    json object = json::object();
    for (const auto& [key, value] : values) {
        object[key] = value;
    }
    return object.dump(2) + "\n";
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
