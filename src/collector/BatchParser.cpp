/*
 * Turns the text of an analytics batch into checked events, or into the first fault with its
 * place. ParseBatch drives a streaming reader once over a whole array, or once per line, and all
 * the runs append to one batch. The reader follows the container depth: fields one level inside an
 * event are gathered in raw_, anything deeper is only marked as nested, and the closing brace
 * hands raw_ to ReadEvent. A callback that answers false stops the parser, and the stored fault,
 * not the parser's own result, decides the outcome.
 */
#include "collector/BatchParser.hpp"

#include <nlohmann/json.hpp>
#include <optional>

#include "collector/EventFields.hpp"

namespace collector {
namespace {

using Json = nlohmann::json;

// nlohmann's messages start with an exception tag that says nothing to a studio.
std::string ParseErrorText(const std::exception& error) {
    std::string text = error.what();
    auto tagEnd = text.find("] ");
    return tagEnd == std::string::npos ? text : text.substr(tagEnd + 2);
}

FieldValue OfKind(FieldValue::Kind kind) {
    FieldValue value;
    value.kind = kind;
    return value;
}

// Reads events straight from the JSON reader's calls, one object at a time, without building
// the document: a batch costs its events and no more. Stops at the first fault.
class EventReader : public nlohmann::json_sax<Json> {
public:
    // `eventDepth` is how many containers hold an event: 1 in an array, 0 on a line of its
    // own. `where` comes before every fault (the line of a batch of lines).
    EventReader(EventBatch& batch, int eventDepth, std::string where)
        : batch_(batch), eventDepth_(eventDepth), where_(std::move(where)) {}

    const std::optional<std::string>& Fault() const { return fault_; }

    bool null() override { return Scalar(FieldValue{}); }
    bool boolean(bool) override { return Scalar(OfKind(FieldValue::Kind::Boolean)); }
    // The parser calls this for negative integers and number_unsigned for the others, so a field's
    // kind depends on its sign.
    bool number_integer(number_integer_t value) override {
        FieldValue field = OfKind(FieldValue::Kind::Integer);
        field.integer = value;
        return Scalar(std::move(field));
    }
    bool number_unsigned(number_unsigned_t value) override {
        FieldValue field = OfKind(FieldValue::Kind::Unsigned);
        field.unsignedInteger = value;
        return Scalar(std::move(field));
    }
    bool number_float(number_float_t value, const string_t&) override {
        FieldValue field = OfKind(FieldValue::Kind::Real);
        field.real = value;
        return Scalar(std::move(field));
    }
    bool string(string_t& value) override {
        FieldValue field = OfKind(FieldValue::Kind::Text);
        field.text = std::move(value);
        return Scalar(std::move(field));
    }
    // JSON text has no binary values; the override is here because the interface demands it.
    bool binary(binary_t&) override { return Scalar(OfKind(FieldValue::Kind::Nested)); }

    // In an array eventDepth_ is 1: "[" brings depth_ to 1, an event's "{" clears raw_ and makes
    // it 2, and a "{" met at 2 is the value of a field. That value is recorded as Nested under its
    // key, and what it holds is passed over.
    bool start_object(std::size_t) override {
        if (depth_ < eventDepth_) {
            return Refuse("expected a JSON array of events");
        }
        if (depth_ == eventDepth_) {
            raw_.Clear();
        } else if (depth_ == eventDepth_ + 1) {
            raw_.Set(std::move(key_), OfKind(FieldValue::Kind::Nested));
        }
        ++depth_;
        return true;
    }

    bool end_object() override {
        --depth_;
        // Objects nested in a field close at a greater depth; only the brace that returns to
        // eventDepth_ ends an event.
        if (depth_ != eventDepth_) {
            return true;
        }
        try {
            batch_.push_back(ReadEvent(raw_));
        } catch (const FieldFault& fault) {
            return Refuse(EventPlace() + fault.what);
        }
        return true;
    }

    bool start_array(std::size_t) override {
        // With one event a line eventDepth_ is 0, so a line that opens with "[" is refused here,
        // while the outer "[" of an array batch passes at depth 0.
        if (depth_ == eventDepth_) {
            return Refuse(EventPlace() + "expected an object");
        }
        if (depth_ == eventDepth_ + 1) {
            raw_.Set(std::move(key_), OfKind(FieldValue::Kind::Nested));
        }
        ++depth_;
        return true;
    }

    bool end_array() override {
        --depth_;
        return true;
    }

    bool key(string_t& name) override {
        // Keys inside nested values are dropped, so they cannot replace the name of the event's
        // own field.
        if (depth_ == eventDepth_ + 1) {
            key_ = std::move(name);
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        return Refuse("not JSON: " + ParseErrorText(error));
    }

private:
    bool Scalar(FieldValue value) {
        if (depth_ < eventDepth_) {
            return Refuse("expected a JSON array of events");
        }
        if (depth_ == eventDepth_) {
            return Refuse(EventPlace() + "expected an object");
        }
        if (depth_ == eventDepth_ + 1) {
            raw_.Set(std::move(key_), std::move(value));
        }
        return true;
    }

    std::string EventPlace() const {
        // An event joins the batch only once it is complete, so the batch's size is the index of
        // the one being read: after three stored events the text is "events[3]: ".
        return eventDepth_ == 0 ? "" : "events[" + std::to_string(batch_.size()) + "]: ";
    }

    bool Refuse(const std::string& what) {
        // The first fault is kept and false ends the parse.
        if (!fault_) {
            fault_ = where_ + what;
        }
        return false;
    }

    EventBatch& batch_;
    int eventDepth_;
    std::string where_;
    int depth_ = 0;
    std::string key_;
    RawEvent raw_;
    std::optional<std::string> fault_;
};

std::optional<std::string> Read(std::string_view text, EventBatch& batch, int eventDepth,
                                std::string where) {
    EventReader reader(batch, eventDepth, std::move(where));
    // sax_parse is strict by default: text after the first complete value is a parse error, so two
    // objects on one line are refused.
    Json::sax_parse(text, &reader);
    return reader.Fault();
}

}  // namespace

std::variant<EventBatch, BatchFault> ParseBatch(std::string_view body, BatchFormat format) {
    EventBatch batch;
    if (format == BatchFormat::JsonArray) {
        if (auto fault = Read(body, batch, 1, "")) {
            return BatchFault{*fault};
        }
    } else {
        std::size_t lineNumber = 0;
        while (!body.empty()) {
            // Blank lines are counted before they are skipped, so a fault's line number matches
            // the text as sent.
            ++lineNumber;
            std::size_t end = body.find('\n');
            std::string_view line = body.substr(0, end);
            // The last line may lack its newline; an empty body then ends the loop.
            body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
            if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
                continue;
            }
            if (auto fault = Read(line, batch, 0, "line " + std::to_string(lineNumber) + ": ")) {
                return BatchFault{*fault};
            }
        }
    }
    if (batch.empty()) {
        return BatchFault{"no events in the batch"};
    }
    return batch;
}

}  // namespace collector
