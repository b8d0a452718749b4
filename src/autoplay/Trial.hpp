#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/runtime/HeadlessRuntime.hpp"

namespace autoplay {

// A trial's child writes nothing anywhere: its log lines, events and input belong to a future
// that did not happen.
void Silence(engine::HeadlessRuntime& runtime);

// Runs `child` in a forked, silenced copy of the game and answers the bytes it sent back; none
// when the fork or its pipe failed.
std::string AskFuture(engine::HeadlessRuntime& runtime, const std::function<std::string()>& child);

// Trials side by side, each in a forked child whose exit status is its outcome code.
class TrialPool {
public:
    // `codes` receives each trial's outcome at its index; a trial that could not start or did
    // not exit by itself counts as `stuck`.
    TrialPool(std::vector<int>& codes, int parallel, int stuck);
    TrialPool(const TrialPool&) = delete;
    TrialPool& operator=(const TrialPool&) = delete;

    // Waits until fewer than `parallel` trials run, then forks `trial` for codes[index].
    void Start(std::size_t index, const std::function<int()>& trial);
    // Waits for every trial still running.
    void Finish();

private:
    void ReapOne();

    std::vector<int>& codes_;
    int parallel_;
    int stuck_;
    std::map<pid_t, std::size_t> running_;
};

}  // namespace autoplay
