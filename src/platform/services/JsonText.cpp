/*
 * Parses JSON text into a tree and turns malformed input and excessive nesting into a short error.
 */
#include "platform/services/JsonText.hpp"

#include "platform/services/ShortText.hpp"

namespace engine {
namespace {

struct TooDeep {};

// The library's messages can quote the token they stopped in, which may be the whole file.
constexpr std::size_t kLongestMessage = 160;

}  // namespace

JsonParseResult ParseJsonText(std::string_view text, int maxDepth) {
    using json = nlohmann::json;
    const json::parser_callback_t limitDepth = [maxDepth](int depth, json::parse_event_t event,
                                                          json&) {
        // The outermost container arrives with depth 0, so maxDepth levels pass: with a limit of
        // 2, "[[" is accepted and a third "[" arrives with depth 2 and is refused.
        if ((event == json::parse_event_t::object_start ||
             event == json::parse_event_t::array_start) &&
            depth >= maxDepth) {
            // Returning false would only discard this value and parse on through the deeper
            // levels; throwing stops at once.
            throw TooDeep{};
        }
        return true;
    };
    JsonParseResult result;
    try {
        result.value = json::parse(text, limitDepth);
    } catch (const TooDeep&) {
        result.error = "nested more than " + std::to_string(maxDepth) + " levels deep";
    } catch (const json::exception& error) {
        result.error = "malformed JSON: " + ShortText(error.what(), kLongestMessage);
    }
    return result;
}

}  // namespace engine
