/*
 * Puts unusual files in place of a good one and runs a check against them in a child process with
 * a time limit. MakeHostile creates the file in the calling process, and RunAsPlayer then forks,
 * so the child meets a finished file. The child's answer comes back only as its exit status, so
 * changes the check makes to memory are lost to the caller.
 */
#include "HostileFiles.hpp"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <stdexcept>

namespace testing_support {
namespace {

void Write(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Serves as both the group id and the user id in RunAsPlayer.
constexpr uid_t kNobody = 65534;

}  // namespace

std::string HostileName(Hostile kind) {
    switch (kind) {
        case Hostile::Folder:
            return "Folder";
        case Hostile::Fifo:
            return "Fifo";
        case Hostile::DevZeroLink:
            return "DevZeroLink";
        case Hostile::Unreadable:
            return "Unreadable";
        case Hostile::Oversize:
            return "Oversize";
        case Hostile::Truncated:
            return "Truncated";
        case Hostile::RandomBytes:
            return "RandomBytes";
    }
    return "Unknown";
}

void MakeHostile(Hostile kind, const std::filesystem::path& path, std::string_view good,
                 std::uintmax_t limit) {
    switch (kind) {
        case Hostile::Folder:
            std::filesystem::create_directory(path);
            Write(path / "inside", good);
            return;
        case Hostile::Fifo:
            if (::mkfifo(path.c_str(), 0644) != 0) {
                throw std::runtime_error("mkfifo failed for " + path.string());
            }
            return;
        case Hostile::DevZeroLink:
            std::filesystem::create_symlink("/dev/zero", path);
            return;
        case Hostile::Unreadable:
            Write(path, good);
            std::filesystem::permissions(path, std::filesystem::perms::none);
            return;
        case Hostile::Oversize: {
            std::string padded(good);
            // One byte past the limit is enough: 40 good bytes with a limit of 100 gain 61
            // newlines and end at 101.
            padded.resize(static_cast<std::size_t>(limit) + 1, '\n');
            Write(path, padded);
            return;
        }
        case Hostile::Truncated:
            Write(path, good.substr(0, good.size() / 2));
            return;
        case Hostile::RandomBytes: {
            // The fixed seed gives the same bytes on each run, so a failure can be repeated.
            std::mt19937 random(25);
            std::string bytes(4096, '\0');
            for (char& byte : bytes) {
                byte = static_cast<char>(random() & 0xFF);
            }
            Write(path, bytes);
            return;
        }
    }
}

bool RunAsPlayer(const std::function<bool()>& check, unsigned seconds) {
    const pid_t child = ::fork();
    // The child leaves through _exit, which skips the exit handlers and stdio buffers it inherited
    // from the test process.
    if (child == 0) {
        // Groups go first and the user last, because after setuid the process may no longer change
        // its groups.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(3);
        }
        ::alarm(seconds);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return false;
    }
    // A child ended by the alarm's signal has not exited normally, so a timeout counts as false,
    // like a nonzero status.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testing_support
