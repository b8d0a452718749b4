#pragma once

#include <filesystem>

// `game --share FILE`: prints the link of a self-contained recording, exit 0; a file that is no
// such recording is one line on stderr, exit 2.
int PrintRunLink(const std::filesystem::path& file);
