#pragma once

#include <string>
#include <string_view>
#include <variant>

// A recording as a link: "#run=" and the recording gzipped, in base64url without padding. The
// web page plays it from its address; `game --replay` takes the same text (or a whole address
// that holds it), and `game --share FILE` prints it.
inline constexpr std::string_view kRunLinkMark = "#run=";

// Whether the text of a --replay is a link rather than a file's name.
bool IsRunLink(std::string_view text);

std::string RunLinkOf(std::string_view recording);

// The recording a link holds, or what is wrong with the link ("not base64url at character 12",
// "the compressed run is cut short").
std::variant<std::string, std::string> RecordingOfRunLink(std::string_view link);

// A run that unpacks to more than this is no recording the game made (16 MiB: hours of play).
inline constexpr std::size_t kLongestLinkedRecording = 16 * 1024 * 1024;
