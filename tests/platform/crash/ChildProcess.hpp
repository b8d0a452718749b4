#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {

// How a child process ended.
struct Ended {
    bool signaled = false;
    int signal = 0;
    int status = -1;
};

// The sanitizers of a sanitized build leave the crashes to the game's own handler, as in a
// shipped build; elsewhere the setting means nothing.
inline std::string SanitizersLeaveCrashesAlone() {
    const char* given = std::getenv("ASAN_OPTIONS");
    std::string options = given != nullptr ? std::string(given) + ":" : std::string();
    return options +
           "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0:handle_sigill=0:"
           "detect_leaks=0";
}

// Starts `program` with its stderr in `errors`, without a core dump.
inline pid_t Start(const std::vector<std::string>& args, const std::filesystem::path& errors) {
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        setenv("ASAN_OPTIONS", SanitizersLeaveCrashesAlone().c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

inline Ended Wait(pid_t child) {
    int status = 0;
    Ended ended;
    if (waitpid(child, &status, 0) != child) {
        return ended;
    }
    ended.signaled = WIFSIGNALED(status);
    ended.signal = ended.signaled ? WTERMSIG(status) : 0;
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended;
}

inline Ended Run(const std::vector<std::string>& args, const std::filesystem::path& errors) {
    return Wait(Start(args, errors));
}

}  // namespace engine::testing
