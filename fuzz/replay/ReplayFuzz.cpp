// A replay file as a user may hand it over: cut short, edited by hand, or not a recording at
// all. Whatever reads as a recording must write back to lines that read as the same frames, in
// either form, and a header to one that reads as the same header.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/input/CompactRecording.hpp"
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
    const auto run = std::get<engine::Recording>(engine::ReadRun(text));
    const engine::RecordingHeader header = run.header.value_or(engine::RecordingHeader{});
    engine::CompactWriter writer;
    std::string compact = engine::RecordingHeaderLine(header) + "\n";
    for (const engine::RecordedFrame& frame : *frames) {
        if (const auto line = writer.Line(frame)) {
            compact += *line + "\n";
        }
    }
    compact += engine::CompactWriter::EndLine(static_cast<std::int64_t>(frames->size())) + "\n";
    const auto compacted = engine::ReadRun(compact);
    const auto* recording = std::get_if<engine::Recording>(&compacted);
    if (recording == nullptr || recording->frames != *frames || recording->header != header) {
        std::abort();
    }
    return 0;
}
