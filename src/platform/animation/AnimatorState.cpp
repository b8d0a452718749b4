/*
 * Converts animator states and transitions to and from JSON. For each type a table maps a key to a
 * function that reads one member through that member's own codec, and ReadObject drives the table
 * over the keys present. The writers must use the same key names as the tables, since a key the
 * table lacks is reported as a failure when read back.
 */
#include "platform/animation/AnimatorState.hpp"

#include <functional>
#include <map>

namespace engine {

namespace {

// The members differ in type, so each reader is wrapped in a std::function to let one map hold
// them all.
template <class T>
using KeyReaders =
    std::map<std::string, std::function<void(const nlohmann::json&, T&, FieldReader&)>>;

// Builds one table entry. M is deduced from the member pointer and picks the codec, so a new
// setting needs only a line in the table and one in Write.
template <class T, class M>
std::pair<const std::string, std::function<void(const nlohmann::json&, T&, FieldReader&)>> Key(
    std::string name, M T::*member) {
    return {std::move(name), [member](const nlohmann::json& in, T& out, FieldReader& reader) {
                FieldCodec<M>::Read(in, out.*member, reader);
            }};
}

// Reads an object key by key; an unknown key or a missing required one fails the load.
template <class T>
void ReadObject(const nlohmann::json& in, T& out, FieldReader& reader, const KeyReaders<T>& keys,
                std::initializer_list<const char*> required, const char* what) {
    if (!in.is_object()) {
        reader.Fail(std::string("expected an ") + what + " object, got " + detail::Describe(in));
        return;
    }
    // Checked before anything is read, so an object lacking a required key leaves out untouched.
    for (const char* key : required) {
        if (!in.contains(key)) {
            reader.Fail(std::string(what) + " without \"" + key + "\"");
            return;
        }
    }
    // Filled separately and assigned at the end, so an unknown key cannot leave out half read.
    // Omitted keys get the type's defaults, not whatever out held before.
    T value;
    for (const auto& [key, item] : in.items()) {
        const auto found = keys.find(key);
        if (found == keys.end()) {
            reader.Fail(std::string(what) + " has no setting \"" + key + "\"");
            return;
        }
        found->second(item, value, reader);
    }
    out = std::move(value);
}

}  // namespace

void FieldCodec<AnimatorState>::Read(const nlohmann::json& in, AnimatorState& out,
                                     FieldReader& reader) {
    // Built on the first call and reused by later ones.
    static const KeyReaders<AnimatorState> keys{Key("name", &AnimatorState::name),
                                                Key("motion", &AnimatorState::motion),
                                                Key("amplitude", &AnimatorState::amplitude),
                                                Key("period", &AnimatorState::period),
                                                Key("duration", &AnimatorState::duration),
                                                Key("axis", &AnimatorState::axis),
                                                Key("fromAlpha", &AnimatorState::fromAlpha),
                                                Key("toAlpha", &AnimatorState::toAlpha),
                                                Key("next", &AnimatorState::next)};
    ReadObject(in, out, reader, keys, {"name"}, "animator state");
}

// Writes every setting, defaults included, so the stored state does not depend on the defaults in
// the struct.
nlohmann::json FieldCodec<AnimatorState>::Write(const AnimatorState& value) {
    return {{"name", value.name},
            {"motion", FieldCodec<AnimatorMotion>::Write(value.motion)},
            {"amplitude", value.amplitude},
            {"period", value.period},
            {"duration", value.duration},
            {"axis", FieldCodec<Vector3>::Write(value.axis)},
            {"fromAlpha", value.fromAlpha},
            {"toAlpha", value.toAlpha},
            {"next", value.next}};
}

void FieldCodec<AnimatorTransition>::Read(const nlohmann::json& in, AnimatorTransition& out,
                                          FieldReader& reader) {
    static const KeyReaders<AnimatorTransition> keys{
        Key("from", &AnimatorTransition::from), Key("to", &AnimatorTransition::to),
        Key("trigger", &AnimatorTransition::trigger),
        Key("parameter", &AnimatorTransition::parameter),
        Key("equals", &AnimatorTransition::equals)};
    ReadObject(in, out, reader, keys, {"to"}, "animator transition");
    // Equal answers mean both keys or neither: one alone gives true and false and passes. The
    // object test comes first because contains is false for both on other JSON kinds, which would
    // report a second failure after the one from ReadObject.
    if (in.is_object() && in.contains("trigger") == in.contains("parameter")) {
        reader.Fail("an animator transition needs either \"trigger\" or \"parameter\"");
    }
}

nlohmann::json FieldCodec<AnimatorTransition>::Write(const AnimatorTransition& value) {
    nlohmann::json out{{"from", value.from}, {"to", value.to}};
    // Writes just one of the two forms, as Read demands; equals matters only beside a parameter.
    if (value.parameter.empty()) {
        out["trigger"] = value.trigger;
    } else {
        out["parameter"] = value.parameter;
        out["equals"] = value.equals;
    }
    return out;
}

}  // namespace engine
