#include "collector/BatchParser.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace collector {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxText = 256;
constexpr std::size_t kMaxMessage = 4096;
constexpr std::size_t kMaxReport = 65536;

// Levels are 32-bit in the game; the funnel counts on names that read as such a number.
constexpr std::int64_t kHighestLevel = 2147483647;

constexpr std::array kTypes = {"progression",   "design",      "error",
                               "session_start", "session_end", "dropped"};
constexpr std::array kStatuses = {"start", "complete", "fail"};
constexpr std::array kSeverities = {"debug", "info", "warning", "error", "critical"};
constexpr std::array kInputModes = {"swipe", "hold"};

// A fault found while reading one field; carries the field's name, the caller adds where.
struct FieldFault {
    std::string what;
};

std::size_t CodePoints(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool IsHex(const std::string& text, bool lowercaseOnly) {
    return std::all_of(text.begin(), text.end(), [&](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
               (!lowercaseOnly && c >= 'A' && c <= 'F');
    });
}

bool IsLevelName(const std::string& name) {
    if (name.size() < 4 ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    std::size_t first = name.find_first_not_of('0');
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

template <std::size_t N>
std::string Choices(const std::array<const char*, N>& choices) {
    std::string joined;
    for (const char* choice : choices) {
        joined += joined.empty() ? "" : ", ";
        joined += std::string("\"") + choice + "\"";
    }
    return joined;
}

// Reads the fields of one event object, each checked for presence, type and range.
class FieldReader {
public:
    explicit FieldReader(const Json& object) : object_(object) {}

    bool Has(const char* field) const { return object_.contains(field); }

    std::string Text(const char* field, std::size_t maxLength = kMaxText) const {
        const Json& value = Get(field);
        if (!value.is_string()) {
            throw FieldFault{std::string(field) + ": expected a string"};
        }
        const auto& text = value.get_ref<const std::string&>();
        if (CodePoints(text) > maxLength) {
            throw FieldFault{std::string(field) + ": longer than " + std::to_string(maxLength) +
                             " characters"};
        }
        return text;
    }

    std::string Hex(const char* field, bool lowercaseOnly) const {
        std::string text = Text(field);
        if (text.size() != 32 || !IsHex(text, lowercaseOnly)) {
            throw FieldFault{std::string(field) + ": expected 32 " +
                             (lowercaseOnly ? "lowercase " : "") + "hex digits"};
        }
        return text;
    }

    template <std::size_t N>
    std::string Choice(const char* field, const std::array<const char*, N>& choices) const {
        std::string text = Text(field);
        if (!OneOf(text, choices)) {
            throw FieldFault{std::string(field) + ": expected one of " + Choices(choices)};
        }
        return text;
    }

    std::int64_t Integer(const char* field, std::int64_t least) const {
        const Json& value = Get(field);
        std::string range = least == std::numeric_limits<std::int64_t>::min()
                                ? "a 64-bit integer"
                                : "an integer >= " + std::to_string(least);
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                throw FieldFault{std::string(field) + ": expected " + range};
            }
        } else if (!value.is_number_integer()) {
            throw FieldFault{std::string(field) + ": expected " + range};
        }
        std::int64_t number = value.get<std::int64_t>();
        if (number < least) {
            throw FieldFault{std::string(field) + ": expected " + range};
        }
        return number;
    }

    double Number(const char* field, bool nonNegative) const {
        const Json& value = Get(field);
        std::string range = nonNegative ? "a number >= 0" : "a number";
        if (!value.is_number()) {
            throw FieldFault{std::string(field) + ": expected " + range};
        }
        double number = value.get<double>();
        if (!std::isfinite(number) || (nonNegative && number < 0.0)) {
            throw FieldFault{std::string(field) + ": expected " + range};
        }
        return number;
    }

private:
    const Json& Get(const char* field) const {
        auto found = object_.find(field);
        if (found == object_.end()) {
            throw FieldFault{std::string(field) + ": missing"};
        }
        return *found;
    }

    const Json& object_;
};

void ReadTypeFields(const FieldReader& fields, Event& event) {
    if (event.type == "progression") {
        event.status = fields.Choice("status", kStatuses);
        std::string name = fields.Text("name");
        if (!IsLevelName(name)) {
            throw FieldFault{"name: expected the level as four or more digits, from 0001 to " +
                             std::to_string(kHighestLevel)};
        }
        event.name = std::move(name);
        event.score = fields.Integer("score", std::numeric_limits<std::int64_t>::min());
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
        event.count = fields.Integer("count", 1);
    }
}

Event ReadEvent(const Json& object) {
    if (!object.is_object()) {
        throw FieldFault{"expected an object"};
    }
    FieldReader fields(object);
    if (fields.Integer("v", std::numeric_limits<std::int64_t>::min()) != 1) {
        throw FieldFault{"v: expected 1"};
    }
    Event event;
    event.id = fields.Hex("id", true);
    event.install = fields.Hex("install", false);
    event.session = fields.Hex("session", false);
    event.sessionNumber = fields.Integer("sessionNumber", 1);
    event.seq = fields.Integer("seq", 0);
    event.clientTime = fields.Integer("clientTime", std::numeric_limits<std::int64_t>::min());
    event.gameTime = fields.Number("time", true);
    event.build = fields.Text("build");
    event.platform = fields.Text("platform");
    event.inputMode = fields.Choice("inputMode", kInputModes);
    event.type = fields.Choice("type", kTypes);
    ReadTypeFields(fields, event);
    return event;
}

// nlohmann's messages start with an exception tag that says nothing to a studio. A number
// too large for a double is its own exception, not a parse error, but as much not JSON here.
std::string ParseErrorText(const Json::exception& error) {
    std::string text = error.what();
    auto tagEnd = text.find("] ");
    return tagEnd == std::string::npos ? text : text.substr(tagEnd + 2);
}

std::variant<EventBatch, BatchFault> ParseArray(std::string_view body) {
    Json document;
    try {
        document = Json::parse(body);
    } catch (const Json::exception& error) {
        return BatchFault{"not JSON: " + ParseErrorText(error)};
    }
    if (!document.is_array()) {
        return BatchFault{"expected a JSON array of events"};
    }
    EventBatch batch;
    batch.reserve(document.size());
    for (std::size_t index = 0; index < document.size(); ++index) {
        try {
            batch.push_back(ReadEvent(document[index]));
        } catch (const FieldFault& fault) {
            return BatchFault{"events[" + std::to_string(index) + "]: " + fault.what};
        }
    }
    return batch;
}

std::variant<EventBatch, BatchFault> ParseLines(std::string_view body) {
    EventBatch batch;
    std::size_t lineNumber = 0;
    while (!body.empty()) {
        ++lineNumber;
        std::size_t end = body.find('\n');
        std::string_view line = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        std::string where = "line " + std::to_string(lineNumber) + ": ";
        try {
            batch.push_back(ReadEvent(Json::parse(line)));
        } catch (const Json::exception& error) {
            return BatchFault{where + "not JSON: " + ParseErrorText(error)};
        } catch (const FieldFault& fault) {
            return BatchFault{where + fault.what};
        }
    }
    return batch;
}

}  // namespace

std::variant<EventBatch, BatchFault> ParseBatch(std::string_view body, BatchFormat format) {
    auto parsed = format == BatchFormat::JsonArray ? ParseArray(body) : ParseLines(body);
    if (auto* batch = std::get_if<EventBatch>(&parsed); batch != nullptr && batch->empty()) {
        return BatchFault{"no events in the batch"};
    }
    return parsed;
}

}  // namespace collector
