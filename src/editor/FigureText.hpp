#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/Figure.hpp"

// The text form of figures in "first.txt": one figure per line, its coordinates as integer
// tokens taken in pairs. Plain standard C++, so the fuzzer builds it on its own.
namespace editor {

// The line cut at every separator; empty tokens are dropped.
std::vector<std::string_view> SplitFigureTokens(std::string_view line);

// An optionally signed decimal that fits 32 bits, and nothing else.
std::optional<std::int32_t> ParseInt32(std::string_view token);

struct FigureLine {
    Figure figure;
    bool oddTokenCount = false;  // the last token had no partner and was left out
};

// The first token that is not a 32-bit integer, and the 1-based number of its line.
struct FigureTextError {
    std::size_t lineNumber = 0;
    std::string token;
};

// Every line a figure, in order. The first bad token stops the read: `lines` then ends with the
// line it stands on, read up to that token.
struct FigureText {
    std::vector<FigureLine> lines;
    std::optional<FigureTextError> error;
};

FigureText ParseFigureLines(const std::vector<std::string>& lines);

// One figure as a line the reader accepts: "{0, 0}, {0, 1}".
std::string FormatFigureLine(const Figure& figure);

}  // namespace editor
