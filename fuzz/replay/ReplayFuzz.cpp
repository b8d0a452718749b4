// A replay file as a user may hand it over: cut short, edited by hand, or not a recording at
// all. Whatever reads as a recording must write back to lines that read as the same frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/input/InputRecording.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = engine::ReadRecording(text);
    const auto* frames = std::get_if<std::vector<engine::RecordedFrame>>(&read);
    if (frames == nullptr) {
        return 0;
    }
    std::string written;
    for (const engine::RecordedFrame& frame : *frames) {
        written += engine::RecordedFrameLine(frame) + "\n";
    }
    const auto again = engine::ReadRecording(written);
    const auto* reread = std::get_if<std::vector<engine::RecordedFrame>>(&again);
    if (reread == nullptr || *reread != *frames) {
        std::abort();
    }
    return 0;
}
