// Futures tried in forked copies of the game: the parent goes on from the moment of the fork,
// each child plays one timing and reports how it went.
#include "autoplay/Trial.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace autoplay {

// Called in the child right after the fork, before its code runs: it touches only the child's copy
// of the runtime, so the parent goes on logging and recording.
void Silence(engine::HeadlessRuntime& runtime) {
    runtime.log().SetEchoToStderr(false);
    runtime.log().CloseFile();
    runtime.analytics().ForgetDeliveryAfterFork();
    runtime.analytics().CloseFile();
    runtime.core().tape().StopRecording();
}

std::string AskFuture(engine::HeadlessRuntime& runtime, const std::function<std::string()>& child) {
    int ends[2];
    if (pipe(ends) != 0) {
        return {};
    }
    // Unflushed stdio text would otherwise be copied into the child and could come out twice.
    std::fflush(nullptr);
    const pid_t scout = fork();
    if (scout == 0) {
        close(ends[0]);
        Silence(runtime);
        const std::string bytes = child();
        const bool sent =
            write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        // _exit skips the exit handlers and stream flushing the child inherited from the parent.
        _exit(sent ? 0 : 1);
    }
    // The parent gives up its writing end, or read would never see the end of the pipe. After a
    // failed fork no writer is left, so the loop ends at once with no bytes.
    close(ends[1]);
    std::string bytes;
    char buffer[512];
    for (ssize_t n = read(ends[0], buffer, sizeof buffer); n > 0;
         n = read(ends[0], buffer, sizeof buffer)) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(ends[0]);
    if (scout > 0) {
        waitpid(scout, nullptr, 0);
    }
    return bytes;
}

TrialPool::TrialPool(std::vector<int>& codes, int parallel, int stuck)
    : codes_(codes), parallel_(std::max(parallel, 1)), stuck_(stuck) {}

void TrialPool::Start(std::size_t index, const std::function<int()>& trial) {
    while (static_cast<int>(running_.size()) >= parallel_) {
        ReapOne();
    }
    const pid_t child = fork();
    if (child == 0) {
        // An exit status keeps only the low eight bits, so a trial's outcome code must lie in 0 to
        // 255.
        _exit(trial());
    }
    if (child > 0) {
        running_.emplace(child, index);
    } else {
        codes_[index] = stuck_;
    }
}

void TrialPool::Finish() {
    while (!running_.empty()) {
        ReapOne();
    }
}

// wait answers whichever child ends first; a pid that is not in running_ is reaped but changes no
// code.
void TrialPool::ReapOne() {
    int status = 0;
    const pid_t child = wait(&status);
    if (const auto found = running_.find(child); found != running_.end()) {
        codes_[found->second] = WIFEXITED(status) ? WEXITSTATUS(status) : stuck_;
        running_.erase(found);
    }
}

}  // namespace autoplay
