// In the browser the page unpacks a link itself (DecompressionStream) and hands the game the
// recording's text as a file, so the game has no link to read and none to make.
#include "app/RunLink.hpp"

bool IsRunLink(std::string_view text) {
    return text.find(kRunLinkMark) != std::string_view::npos;
}

std::string RunLinkOf(std::string_view /*recording*/) {
    return "";
}

std::variant<std::string, std::string> RecordingOfRunLink(std::string_view /*link*/) {
    return std::variant<std::string, std::string>(std::in_place_index<1>,
                                                  "the page reads links, not the game");
}
