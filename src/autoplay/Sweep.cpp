/*
 * Plays a grid of levels, stages and modes, one child process per job, and gathers the results in
 * a file of JSON lines. RunSweep keeps up to the asked number of workers going; each plays its
 * stage and sends one line through its own pipe. The parent waits on the pipes, writes lines in
 * the order the workers finish, and ends the file with a summary object. A child that dies costs
 * only its own stage, which is recorded as crashed.
 */
#include "autoplay/Sweep.hpp"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace autoplay {

namespace {

using nlohmann::json;

// The parent's side of a running child: the job is kept so that a line can still be written for it
// if the child sends none.
struct Worker {
    StageJob job;
    int pipe = -1;
};

// Adds to the result what is needed to find and replay the stage, since the result itself does not
// name its job.
json JobLine(const StageJob& job, const StageResult& result) {
    json line = result;
    line["level"] = job.level;
    line["stage"] = job.stage;
    line["mode"] = ModeName(job.mode);
    line["seed"] = job.Seed();
    return line;
}

// Plays one job in a child process; the child sends its JSON line back through a pipe.
std::optional<Worker> Launch(const StageJob& job, const engine::RuntimeConfig& config,
                             const SearchSettings& settings) {
    int ends[2];
    if (pipe(ends) != 0) {
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return std::nullopt;
    }
    if (child == 0) {
        // The child only writes. It plays the stage on its own copy of the process, so nothing it
        // changes reaches the parent or the other workers.
        close(ends[0]);
        const std::string line = JobLine(job, PlayJob(config, job, settings)).dump() + "\n";
        std::size_t written = 0;
        // A write may take only part of the line, so it goes on from where the last one stopped.
        while (written < line.size()) {
            const ssize_t n = write(ends[1], line.data() + written, line.size() - written);
            if (n <= 0) {
                _exit(1);
            }
            written += static_cast<std::size_t>(n);
        }
        // Leaves without running destructors or exit handlers, so the child does not flush its
        // inherited copy of the parent's output file buffer.
        _exit(0);
    }
    // The parent must drop its write end, or ReadAll would never see the end of the pipe. Doing it
    // here also keeps workers forked later from inheriting it.
    close(ends[1]);
    return Worker{job, ends[0]};
}

// Blocks until the child closes its end, by finishing or dying, and then closes the descriptor, so
// the caller must not use it again.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n = read(fd, buffer, sizeof buffer); n > 0; n = read(fd, buffer, sizeof buffer)) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return text;
}

// For level 3, stage 2 in hold mode, whose job seed is 3 * 10 + 2, this gives "game --autoplay
// hold --level 3 --stage 2 --seed 32".
std::string ReplayCommand(const json& line) {
    return "game --autoplay " + line.value("mode", std::string("swipe")) + " --level " +
           std::to_string(line.value("level", 1)) + " --stage " +
           std::to_string(line.value("stage", 1)) + " --seed " +
           std::to_string(line.value("seed", 0));
}

json Summarise(const std::vector<json>& lines, std::ostream& out) {
    std::map<std::string, std::pair<int, int>> wonPerMode;
    std::map<std::string, std::map<int, int>> narrowestPerLevel;
    for (const json& line : lines) {
        const std::string mode = line.value("mode", std::string());
        auto& [won, total] = wonPerMode[mode];
        ++total;
        won += line.value("result", std::string()) == "won" ? 1 : 0;
        const int narrowest = line.value("narrowestMs", -1);
        // Stages without a window report -1, which would otherwise win every minimum. Widths of
        // 180, -1 and 120 on one level leave 120.
        if (narrowest >= 0) {
            auto [slot, added] = narrowestPerLevel[mode].emplace(line.value("level", 0), narrowest);
            slot->second = added ? narrowest : std::min(slot->second, narrowest);
        }
    }
    // Worst first: stages not won, then the narrowest windows.
    std::vector<json> worst = lines;
    // A stage won with 40 ms, one stuck with 90 and one won with -1 come out as stuck 90, won -1,
    // won 40.
    std::sort(worst.begin(), worst.end(), [](const json& a, const json& b) {
        const bool aWon = a.value("result", std::string()) == "won";
        const bool bWon = b.value("result", std::string()) == "won";
        if (aWon != bWon) {
            return !aWon;
        }
        return a.value("narrowestMs", -1) < b.value("narrowestMs", -1);
    });
    worst.resize(std::min<std::size_t>(worst.size(), 10));

    json summary = {{"summary", true}};
    for (const auto& [mode, counts] : wonPerMode) {
        // A pair in the JSON: stages won, then stages played.
        summary["won"][mode] = {counts.first, counts.second};
        out << mode << ": " << counts.first << " of " << counts.second << " stages won\n";
    }
    for (const auto& [mode, levels] : narrowestPerLevel) {
        for (const auto& [level, ms] : levels) {
            summary["narrowestMs"][mode][std::to_string(level)] = ms;
        }
    }
    out << "worst stages:\n";
    for (const json& line : worst) {
        const std::string command = ReplayCommand(line);
        summary["worst"].push_back({{"level", line.value("level", 0)},
                                    {"stage", line.value("stage", 0)},
                                    {"mode", line.value("mode", std::string())},
                                    {"result", line.value("result", std::string())},
                                    {"narrowestMs", line.value("narrowestMs", -1)},
                                    {"replay", command}});
        out << "  " << line.value("result", std::string()) << ", narrowest "
            << line.value("narrowestMs", -1) << " ms: " << command << "\n";
    }
    return summary;
}

}  // namespace

bool RunSweep(const SweepRequest& request, const engine::RuntimeConfig& config,
              const SearchSettings& settings, std::ostream& summary) {
    // Opened before a stage is played, so a bad path fails at once; an earlier file there is
    // emptied.
    std::ofstream output(request.output, std::ios::binary | std::ios::trunc);
    if (!output) {
        return false;
    }
    std::vector<StageJob> jobs;
    // Both ranges include their ends: levels 1 to 3, stages 1 to 2 and two modes make 12 jobs. A
    // range that runs backwards makes none.
    for (int level = request.levelFrom; level <= request.levelTo; ++level) {
        for (int stage = request.stageFrom; stage <= request.stageTo; ++stage) {
            for (const Mode mode : request.modes) {
                jobs.push_back({level, stage, mode});
            }
        }
    }
    // Empties the C output buffers before the first fork, so that no child inherits pending text
    // and prints it a second time.
    std::fflush(nullptr);
    std::map<int, Worker> running;  // by the worker's pipe
    std::vector<json> lines;
    std::size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        // Fills the free places; a request for zero or fewer jobs still runs one at a time.
        while (next < jobs.size() && static_cast<int>(running.size()) < std::max(request.jobs, 1)) {
            const std::optional<Worker> worker = Launch(jobs[next], config, settings);
            // When no child can be started, the job stays next in line and is tried again once a
            // running worker has finished.
            if (!worker) {
                break;
            }
            running.emplace(worker->pipe, *worker);
            ++next;
        }
        // With no worker left to wait for, a failed launch ends the sweep: the file keeps the
        // lines so far but gets no summary.
        if (running.empty()) {
            return false;
        }
        // A worker's line arrives when its stage is over; read whichever is done first.
        std::vector<pollfd> waiting;
        for (const auto& [fd, worker] : running) {
            waiting.push_back({fd, POLLIN, 0});
        }
        // Waits without a time limit; a signal can interrupt it, and then the wait starts over.
        if (poll(waiting.data(), waiting.size(), -1) <= 0) {
            continue;
        }
        // Any event counts, not only data: a child that died silently shows up as a hang-up and
        // must be collected too.
        const auto ready = std::find_if(waiting.begin(), waiting.end(),
                                        [](const pollfd& p) { return p.revents != 0; });
        if (ready == waiting.end()) {
            continue;
        }
        const std::string text = ReadAll(ready->fd);
        const StageJob job = running.at(ready->fd).job;
        // ReadAll has closed the descriptor, and the next pipe may get the same number. The entry
        // must go before another launch, because emplace would keep the old job.
        running.erase(ready->fd);
        // Collects the children that have already exited, without blocking; the one just read may
        // still be on its way out and is left for a later round.
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        // Parses without exceptions: an empty or cut-off text comes back as discarded and is
        // replaced by a default result marked "crashed", with a narrowest width of -1.
        json line = json::parse(text, nullptr, false);
        if (line.is_discarded()) {
            line = JobLine(job, StageResult{});
            line["result"] = "crashed";
        }
        output << line.dump() << "\n";
        lines.push_back(std::move(line));
    }
    // Waits for the last children, so that none is left as a zombie when the sweep returns.
    while (waitpid(-1, nullptr, 0) > 0) {
    }
    output << Summarise(lines, summary).dump() << "\n";
    output.flush();
    // Tells whether the file was written whole, not whether the stages were won.
    return static_cast<bool>(output);
}

}  // namespace autoplay
