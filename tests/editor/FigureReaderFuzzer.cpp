// libFuzzer entry for the figure reader: any bytes as "first.txt". Besides crashes and sanitizer
// reports it checks what the reader promises, and aborts when a promise breaks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/FigureText.hpp"
#include "platform/services/TextLines.hpp"

namespace {

void Require(bool promise) {
    if (!promise) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = engine::SplitLines(bytes);
    const editor::FigureText text = editor::ParseFigureLines(lines);
    if (text.error) {
        Require(text.error->lineNumber >= 1 && text.error->lineNumber <= lines.size());
        Require(text.lines.size() == text.error->lineNumber);
        Require(!editor::ParseInt32(text.error->token));
        return 0;
    }
    // One figure per line, half the line's tokens as points, and each figure written back out
    // reads in again unchanged.
    Require(text.lines.size() == lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t tokens = editor::SplitFigureTokens(lines[i]).size();
        Require(text.lines[i].figure.size() == tokens / 2);
        Require(text.lines[i].oddTokenCount == (tokens % 2 != 0));
        const editor::FigureText again =
            editor::ParseFigureLines({editor::FormatFigureLine(text.lines[i].figure)});
        Require(!again.error && again.lines.size() == 1);
        Require(again.lines[0].figure == text.lines[i].figure);
    }
    return 0;
}
