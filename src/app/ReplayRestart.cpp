/*
 * Starts the running process over for a jump in a replay. The returned callback rebuilds the
 * process's own argument list, swaps in the wanted frame and hands it to execv, which does not
 * come back on success. On failure the reason is printed and the old process carries on.
 */
#include "app/ReplayRestart.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The command line this process was started with, from the system's own record of it.
std::vector<std::string> OwnArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start < all.size()) {
        const std::size_t end = all.find('\0', start);
        // Without a closing NUL, end is npos and substr stops at the end of the text.
        args.push_back(all.substr(start, end - start));
        start = end == std::string::npos ? all.size() : end + 1;
    }
    return args;
}

}  // namespace

std::function<void(std::int64_t)> ReplayRestart() {
    return [](std::int64_t frame) {
        std::vector<std::string> args;
        const std::vector<std::string> own = OwnArguments();
        for (std::size_t i = 0; i < own.size(); ++i) {
            if (own[i] == "--replay-from") {
                // The old frame goes with its switch, so repeated jumps do not pile up pairs.
                ++i;
            } else {
                args.push_back(own[i]);
            }
        }
        args.push_back("--replay-from");
        args.push_back(std::to_string(frame));
        std::vector<char*> argv;
        for (std::string& arg : args) {
            // Pointers are taken only once args is complete, since a later push_back could move
            // the strings.
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        std::fflush(nullptr);
        execv("/proc/self/exe", argv.data());
        std::cerr << "replay: cannot start over: " << std::strerror(errno) << "\n";
    };
}
