/*
 * Converts figures between lines of text and lists of points. Reading cuts a line into tokens at
 * the separators, parses them as integers and pairs them up as x and y; the first token that fails
 * to parse ends the whole read. Writing puts each point in braces, and the braces and commas are
 * themselves separators, so written lines can be read back.
 */
#include "editor/FigureText.hpp"

#include <array>
#include <limits>

namespace editor {
namespace {

// Tried in this order at every position; the first that matches cuts the line there.
constexpr std::array<std::string_view, 11> kSeparators{", ", ",",  " ",  "{",    "}", "[",
                                                       "]",  "\t", "\n", "\r\n", "\r"};

// Returns the length of the separator starting at `position`. No separator is empty, so 0 can
// stand for "none here".
std::size_t SeparatorAt(std::string_view line, std::size_t position) {
    const std::string_view rest = line.substr(position);
    for (const std::string_view separator : kSeparators) {
        if (rest.starts_with(separator)) {
            return separator.size();
        }
    }
    return 0;
}

}  // namespace

// The tokens are views into `line`, so its characters must outlive them. "{3, -4}" is cut at "{",
// ", " and "}", which leaves "3" and "-4".
std::vector<std::string_view> SplitFigureTokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t tokenStart = 0;
    std::size_t position = 0;
    while (position < line.size()) {
        const std::size_t separator = SeparatorAt(line, position);
        if (separator == 0) {
            ++position;
            continue;
        }
        // Nothing lies between two separators in a row, as in "}, {", so no token is added there.
        if (position > tokenStart) {
            tokens.push_back(line.substr(tokenStart, position - tokenStart));
        }
        position += separator;
        tokenStart = position;
    }
    // The last token may run to the end of the line with no separator after it.
    if (line.size() > tokenStart) {
        tokens.push_back(line.substr(tokenStart));
    }
    return tokens;
}

std::optional<std::int32_t> ParseInt32(std::string_view token) {
    bool negative = false;
    if (!token.empty() && (token.front() == '-' || token.front() == '+')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    // Catches a lone sign as well as an empty token.
    if (token.empty()) {
        return std::nullopt;
    }
    // One past the largest magnitude, so that the lowest 32-bit value still parses.
    const std::int64_t limit =
        static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (const char digit : token) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        // The check after each digit keeps the magnitude within 32-bit range before the next
        // multiplication, so the 64-bit value cannot overflow however long the token is.
        // "2147483648" is refused, while "-2147483648" passes.
        magnitude = magnitude * 10 + (digit - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

FigureText ParseFigureLines(const std::vector<std::string>& lines) {
    FigureText text;
    std::vector<FigureLine>& figures = text.lines;
    figures.reserve(lines.size());
    for (std::size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        const std::vector<std::string_view> tokens = SplitFigureTokens(lines[lineIndex]);
        FigureLine& line = figures.emplace_back();
        line.oddTokenCount = tokens.size() % 2 != 0;
        // An odd last token gets no point and is never parsed: "1 2 x" gives the point 1, 2, sets
        // oddTokenCount and reports no error.
        line.figure.resize(tokens.size() / 2);
        for (std::size_t i = 0; i + 1 < tokens.size(); i += 2) {
            const std::optional<std::int32_t> x = ParseInt32(tokens[i]);
            // y is parsed only after x succeeds, so the error names the earlier of two bad tokens.
            const std::optional<std::int32_t> y = x ? ParseInt32(tokens[i + 1]) : std::nullopt;
            if (!x || !y) {
                text.error =
                    FigureTextError{lineIndex + 1, std::string(x ? tokens[i + 1] : tokens[i])};
                return text;
            }
            line.figure[i / 2] = {*x, *y};
        }
    }
    return text;
}

// A figure without points gives an empty line, which reads back as a figure without points.
std::string FormatFigureLine(const Figure& figure) {
    std::string line;
    for (const FigurePoint& point : figure) {
        if (!line.empty()) {
            line += ", ";
        }
        line += '{';
        line += std::to_string(point[0]);
        line += ", ";
        line += std::to_string(point[1]);
        line += '}';
    }
    return line;
}

}  // namespace editor
