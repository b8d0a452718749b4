/*
 * Turns the named raw values of one event into a checked Event. ReadEvent reads the envelope, then
 * ReadTypeFields reads what the event's type calls for, both through a FieldReader that looks each
 * field up in the RawEvent. The first field that is missing, of the wrong kind or out of range
 * throws a FieldFault naming it, so no half-filled Event is returned. Reading moves the texts out
 * of the RawEvent, which makes it good for one pass.
 */
#include "collector/EventFields.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace collector {
namespace {

// The text limits count code points, not bytes, so a text within its limit may take up to four
// times as many bytes in UTF-8.
constexpr std::size_t kMaxText = 256;
constexpr std::size_t kMaxMessage = 4096;
constexpr std::size_t kMaxReport = 65536;
// Serves as a lower bound that no value can fall below, and tells IntegerFault to leave the bound
// out of its message.
constexpr std::int64_t kAnyInteger = std::numeric_limits<std::int64_t>::min();

// Levels are 32-bit in the game; the funnel counts on names that read as such a number.
constexpr std::int64_t kHighestLevel = 2147483647;

// A type added here also needs a branch in ReadTypeFields if it has fields of its own; without one
// it is accepted and those fields are ignored.
constexpr std::array kTypes = {"progression",   "design",      "error",
                               "session_start", "session_end", "dropped"};
constexpr std::array kStatuses = {"start", "complete", "fail"};
constexpr std::array kSeverities = {"debug", "info", "warning", "error", "critical"};
constexpr std::array kInputModes = {"swipe", "hold"};

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). For "é", bytes C3 A9, C3 is
// counted and A9 skipped, giving 1.
std::size_t CodePoints(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// True for an empty text as well; Hex checks the length itself.
bool IsHex(const std::string& text, bool lowercaseOnly) {
    return std::all_of(text.begin(), text.end(), [&](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
               (!lowercaseOnly && c >= 'A' && c <= 'F');
    });
}

// Takes at least four digits with a value from 1 to kHighestLevel. "0012" passes as 12, "12" is
// too short, and "2147483648" is one too high.
bool IsLevelName(const std::string& name) {
    if (name.size() < 4 ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    std::size_t first = name.find_first_not_of('0');
    // All zeros leave no first digit and are refused. Holding the rest to ten digits keeps stoll
    // from throwing, since even 9999999999 fits in 64 bits; leading zeros do not count toward the
    // ten.
    if (first == std::string::npos || name.size() - first > 10) {
        return false;
    }
    return std::stoll(name.substr(first)) <= kHighestLevel;
}

template <std::size_t N>
bool OneOf(const std::string& text, const std::array<const char*, N>& choices) {
    return std::any_of(choices.begin(), choices.end(),
                       [&](const char* choice) { return text == choice; });
}

// Lists the choices for a fault message, as in "swipe", "hold" with the quotes included.
template <std::size_t N>
std::string Choices(const std::array<const char*, N>& choices) {
    std::string joined;
    for (const char* choice : choices) {
        joined += joined.empty() ? "" : ", ";
        joined += std::string("\"") + choice + "\"";
    }
    return joined;
}

// Reads the fields of one event, each checked for presence, type and range.
class FieldReader {
public:
    explicit FieldReader(RawEvent& raw) : raw_(raw) {}

    bool Has(const char* field) const { return raw_.Find(field) != nullptr; }

    // Moves the text out of the raw event instead of copying it, so read each text field once; a
    // second read would find a moved-from string.
    std::string Text(const char* field, std::size_t maxLength = kMaxText) {
        FieldValue& value = Get(field);
        if (value.kind != FieldValue::Kind::Text) {
            throw FieldFault{std::string(field) + ": expected a string"};
        }
        if (CodePoints(value.text) > maxLength) {
            throw FieldFault{std::string(field) + ": longer than " + std::to_string(maxLength) +
                             " characters"};
        }
        return std::move(value.text);
    }

    std::string Hex(const char* field, bool lowercaseOnly) {
        std::string text = Text(field);
        // The size is in bytes, which equals characters here because every hex digit is one byte.
        if (text.size() != 32 || !IsHex(text, lowercaseOnly)) {
            throw FieldFault{std::string(field) + ": expected 32 " +
                             (lowercaseOnly ? "lowercase " : "") + "hex digits"};
        }
        return text;
    }

    template <std::size_t N>
    std::string Choice(const char* field, const std::array<const char*, N>& choices) {
        std::string text = Text(field);
        if (!OneOf(text, choices)) {
            throw FieldFault{std::string(field) + ": expected one of " + Choices(choices)};
        }
        return text;
    }

    // Accepts both integer kinds and returns a value no lower than `least`. A Real is refused even
    // when it is whole.
    std::int64_t Integer(const char* field, std::int64_t least) {
        const FieldValue& value = Get(field);
        std::int64_t number = 0;
        if (value.kind == FieldValue::Kind::Integer) {
            number = value.integer;
        } else if (value.kind == FieldValue::Kind::Unsigned &&
                   value.unsignedInteger <=
                       static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            number = static_cast<std::int64_t>(value.unsignedInteger);
        } else {
            throw IntegerFault(field, least);
        }
        if (number < least) {
            throw IntegerFault(field, least);
        }
        return number;
    }

    // Takes any of the three numeric kinds. Integers beyond 2^53 may be rounded, as a double
    // cannot hold all of them.
    double Number(const char* field, bool nonNegative) {
        const FieldValue& value = Get(field);
        double number = 0.0;
        switch (value.kind) {
            case FieldValue::Kind::Integer:
                number = static_cast<double>(value.integer);
                break;
            case FieldValue::Kind::Unsigned:
                number = static_cast<double>(value.unsignedInteger);
                break;
            case FieldValue::Kind::Real:
                number = value.real;
                break;
            default:
                throw NumberFault(field, nonNegative);
        }
        if (nonNegative && number < 0.0) {
            throw NumberFault(field, nonNegative);
        }
        return number;
    }

private:
    static FieldFault IntegerFault(const char* field, std::int64_t least) {
        return FieldFault{std::string(field) + ": expected " +
                          (least == kAnyInteger ? std::string("a 64-bit integer")
                                                : "an integer >= " + std::to_string(least))};
    }

    static FieldFault NumberFault(const char* field, bool nonNegative) {
        return FieldFault{std::string(field) + ": expected " +
                          (nonNegative ? "a number >= 0" : "a number")};
    }

    // Returns a mutable reference so that Text can move from it. Optional fields must be tested
    // with Has first, because a missing one throws here.
    FieldValue& Get(const char* field) {
        FieldValue* value = raw_.Find(field);
        if (value == nullptr) {
            throw FieldFault{std::string(field) + ": missing"};
        }
        return *value;
    }

    // Not owned: the raw event must outlive the reader.
    RawEvent& raw_;
};

// Needs event.type already set and checked. A session_start matches no branch, so its optional
// fields stay empty.
void ReadTypeFields(FieldReader& fields, Event& event) {
    if (event.type == "progression") {
        event.status = fields.Choice("status", kStatuses);
        std::string name = fields.Text("name");
        if (!IsLevelName(name)) {
            throw FieldFault{"name: expected the level as four or more digits, from 0001 to " +
                             std::to_string(kHighestLevel)};
        }
        event.name = std::move(name);
        event.score = fields.Integer("score", kAnyInteger);
    } else if (event.type == "design") {
        event.name = fields.Text("name");
        if (fields.Has("value")) {
            event.value = fields.Number("value", false);
        }
    } else if (event.type == "error") {
        event.severity = fields.Choice("severity", kSeverities);
        event.message = fields.Text("message", kMaxMessage);
        if (fields.Has("report")) {
            event.report = fields.Text("report", kMaxReport);
        }
    } else if (event.type == "session_end") {
        event.length = fields.Number("length", true);
    } else if (event.type == "dropped") {
        // A dropped event must report at least one, so a count of 0 is refused.
        event.count = fields.Integer("count", 1);
    }
}

}  // namespace

// Keeps one value per name: when a name is set twice the later value wins, in the place of the
// first.
void RawEvent::Set(std::string name, FieldValue value) {
    if (FieldValue* existing = Find(name)) {
        *existing = std::move(value);
    } else {
        fields_.emplace_back(std::move(name), std::move(value));
    }
}

const FieldValue* RawEvent::Find(std::string_view name) const {
    auto found = std::find_if(fields_.begin(), fields_.end(),
                              [&](const auto& field) { return field.first == name; });
    return found == fields_.end() ? nullptr : &found->second;
}

FieldValue* RawEvent::Find(std::string_view name) {
    // as_const picks the const overload; without it this function would call itself forever.
    // Casting the const away is sound because this object was reached as non-const.
    return const_cast<FieldValue*>(std::as_const(*this).Find(name));
}

Event ReadEvent(RawEvent& raw) {
    FieldReader fields(raw);
    // The version is checked first, so an event of another version gets that fault and not one
    // about fields it may lay out differently.
    if (fields.Integer("v", kAnyInteger) != 1) {
        throw FieldFault{"v: expected 1"};
    }
    Event event;
    // The id must be in lower case, while install and session may use either case and are kept as
    // sent, not folded.
    event.id = fields.Hex("id", true);
    event.install = fields.Hex("install", false);
    event.session = fields.Hex("session", false);
    event.sessionNumber = fields.Integer("sessionNumber", 1);
    event.seq = fields.Integer("seq", 0);
    event.clientTime = fields.Integer("clientTime", kAnyInteger);
    // The raw field is called "time", unlike the member it fills.
    event.gameTime = fields.Number("time", true);
    event.build = fields.Text("build");
    event.platform = fields.Text("platform");
    event.inputMode = fields.Choice("inputMode", kInputModes);
    // Must come before ReadTypeFields, which branches on it.
    event.type = fields.Choice("type", kTypes);
    ReadTypeFields(fields, event);
    return event;
}

}  // namespace collector
