#pragma once

#include <filesystem>

#include "platform/services/Log.hpp"

namespace engine {

// A kill between writing "<name>.tmp" and renaming it over `path` leaves the temporary file
// behind, as large as the file it was to replace; `path` itself still holds what it held before
// that save. Removes it, with a warning line, or says in an error line why it cannot.
void RemoveStaleTemporary(const std::filesystem::path& path, Log& log);

// The same for "<name>.tmp" and every "<name>.tmp.<process id>" beside `path`, for a file whose
// writers take a lock: called under it, when no save is between its write and its rename.
void RemoveStaleTemporaries(const std::filesystem::path& path, Log& log);

}  // namespace engine
