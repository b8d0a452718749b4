/*
 * Reads and writes the settings that need more than a plain value: template references and
 * operation bindings, along with the short value texts used in error lines. A template is looked
 * up at once, while a binding is checked for shape first and resolved later through
 * FieldReader::Defer, when its target object exists. A failed read reports through the reader and
 * leaves the target as it was.
 */
#include "platform/data/FieldCodec.hpp"

#include "platform/services/ShortText.hpp"

namespace engine {

namespace detail {
namespace {
constexpr std::size_t kLongest = 40;

// Writes value as compact JSON until out holds more than kLongest characters. Each level
// writes a bracket before it descends, so the recursion is as shallow as the text is short.
void AppendBounded(const nlohmann::json& value, std::string& out) {
    // Limits the work as well as the text: together with the loop conditions below, it ends the
    // walk through a huge array soon after the limit is passed.
    if (out.size() > kLongest) {
        return;
    }
    if (value.is_string()) {
        out += '"' + ShortText(value.get_ref<const std::string&>(), kLongest) + '"';
    } else if (value.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < value.size() && out.size() <= kLongest; ++i) {
            out += i == 0 ? "" : ",";
            AppendBounded(value[i], out);
        }
        out += ']';
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= kLongest; ++it) {
            out += first ? "\"" : ",\"";
            out += ShortText(it.key(), kLongest) + "\":";
            AppendBounded(it.value(), out);
            first = false;
        }
        out += '}';
    } else {
        out += value.dump();
    }
}
}  // namespace

std::string Describe(const nlohmann::json& value) {
    std::string text;
    AppendBounded(value, text);
    if (text.size() > kLongest) {
        std::size_t cut = kLongest;
        // text[cut] is the first byte dropped. If it is a UTF-8 continuation byte, its character
        // began earlier, so the cut moves back: with a two-byte character at bytes 39 and 40, cut
        // goes from 40 to 39.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;  // never split a UTF-8 character
        }
        text = text.substr(0, cut) + "...";
    }
    return text;
}

std::string DescribeNumber(double value) {
    // Below 1e15 a whole double is exact and fits a long long, so 3.0 gives "3" while 0.5 goes to
    // dump(). NaN fails the first test and infinity the second, so neither reaches the cast.
    if (std::nearbyint(value) == value && std::abs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    return nlohmann::json(value).dump();
}
}  // namespace detail

void FieldCodec<TemplateRef>::Read(const nlohmann::json& in, TemplateRef& out,
                                   FieldReader& reader) {
    // Null is a valid value that clears the reference, unlike a path that cannot be loaded, which
    // keeps the old one.
    if (in.is_null()) {
        out = nullptr;
        return;
    }
    if (!in.is_string()) {
        reader.Fail("expected a template path, got " + detail::Describe(in));
        return;
    }
    TemplateRef found = reader.FindTemplate(in.get<std::string>());
    if (!found) {
        reader.Fail("template \"" + ShortText(in.get<std::string>()) + "\" could not be loaded");
        return;
    }
    out = std::move(found);
}

nlohmann::json FieldCodec<TemplateRef>::Write(const TemplateRef& value) {
    return value ? nlohmann::json(value->path) : nlohmann::json(nullptr);
}

void FieldCodec<OperationBinding>::Read(const nlohmann::json& in, OperationBinding& out,
                                        FieldReader& reader) {
    const auto isText = [&](const char* key) { return in.contains(key) && in[key].is_string(); };
    // The size test refuses extra keys, since three present keys and a size of three leave no room
    // for another.
    if (!in.is_object() || !isText("object") || !isText("component") || !isText("operation") ||
        in.size() != 3) {
        reader.Fail("expected {\"object\": PATH, \"component\": TYPE, \"operation\": NAME}, got " +
                    detail::Describe(in));
        return;
    }
    const std::string path = in["object"].get<std::string>();
    const std::string typeName = in["component"].get<std::string>();
    const std::string operationName = in["operation"].get<std::string>();
    // The lambda keeps a reference to out, so the field must stay at its address until the
    // deferred calls run. The strings are copied because these locals are gone by then.
    reader.Defer([&out, path, typeName, operationName](FieldReader& late) {
        GameObject* object = late.FindObject(path);
        if (object == nullptr) {
            late.Fail("no object at \"" + ShortText(path) + "\"");
            return;
        }
        // The first component with the type name decides; if it lacks the operation, the search
        // ends with an error even if another follows.
        for (const auto& component : object->Components()) {
            if (component->Type().name != typeName) {
                continue;
            }
            const OperationInfo* operation = component->Type().FindOperation(operationName);
            if (operation == nullptr) {
                late.Fail(ShortText(typeName) + " has no operation \"" + ShortText(operationName) +
                          "\"");
                return;
            }
            out.target = component.get();
            out.operation = operation;
            return;
        }
        late.Fail("the object at \"" + ShortText(path) + "\" has no " + ShortText(typeName));
    });
}

nlohmann::json FieldCodec<OperationBinding>::Write(const OperationBinding& value) {
    Component* target = value.target.Get();
    // Either half missing gives null rather than a partial binding.
    if (target == nullptr || value.operation == nullptr) {
        return nullptr;
    }
    return {{"object", target->gameObject().Path()},
            {"component", target->Type().name},
            {"operation", value.operation->name}};
}

}  // namespace engine
