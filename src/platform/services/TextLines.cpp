/*
 * Cuts text into lines by repeatedly copying up to the next line end and dropping that part from
 * the view.
 */
#include "platform/services/TextLines.hpp"

namespace engine {

std::vector<std::string> SplitLines(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            lines.emplace_back(text);
            break;
        }
        lines.emplace_back(text.substr(0, end));
        // CR LF is consumed as one end; otherwise "a\r\nb" would give an extra empty line between
        // "a" and "b".
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return lines;
}

}  // namespace engine
