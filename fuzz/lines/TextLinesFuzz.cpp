// Text files shipped as raw assets, split into lines, and text from files quoted in log lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/services/ShortText.hpp"
#include "platform/services/TextLines.hpp"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool HasControlByte(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t kept = 0;
    for (const std::string& line : engine::SplitLines(text)) {
        Require(line.find_first_of("\r\n") == std::string::npos);
        kept += line.size();
    }
    Require(kept <= text.size());

    constexpr std::size_t kLongest = 60;
    const std::string quoted = engine::ShortText(text, kLongest);
    Require(!HasControlByte(quoted));
    // Each byte of the prefix becomes at most four ("\x1b"); a last UTF-8 character may run
    // three bytes past the limit, and "..." marks the cut.
    Require(quoted.size() <= 4 * (kLongest + 3) + 3);
    return 0;
}
