// The preference file as a device may hold it after a crash, a full disk or a user's editing.
// Whatever parses must write back to text that parses to the same entries, each value's text
// as it stood.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/services/PrefsFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::PrefsParseResult parsed = engine::ParsePrefs(text);
    if (!parsed.ok) {
        return 0;
    }
    const engine::PrefsParseResult again =
        engine::ParsePrefs(engine::SerializePrefs(parsed.entries));
    if (!again.ok || again.entries != parsed.entries) {
        std::abort();
    }
    return 0;
}
