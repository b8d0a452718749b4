/*
 * Finds the user's data folder from the XDG environment variables and the home directory in the
 * password database.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/runtime/WindowedRuntime.hpp"

namespace engine {
namespace {

std::optional<std::filesystem::path> PasswordHome() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A missing user entry returns 0 with a null result, hence both checks. The strings of the
    // entry live in the local buffer, so the path is copied out before returning.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return std::nullopt;
    }
    return std::filesystem::path(found->pw_dir);
}

}  // namespace

UserDataFolder WindowedRuntime::PlatformPrefPath() {
    const auto environment = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value == nullptr ? std::nullopt : std::optional<std::string>(value);
    };
    return XdgUserDataFolder(environment, PasswordHome(), "PanDash studio", "Pan Dash");
}

}  // namespace engine
