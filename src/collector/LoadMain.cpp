/*
 * Turns the command line into a LoadSettings, takes the key from a file, passes the settings to
 * RunLoad and prints the figures that come back. Bad input ends the program before any load is
 * sent. When a process id is given, that process's CPU time is read once before and once after the
 * run, and the difference is set against the events answered. The exit status tells a calling
 * script how the run went.
 */
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "collector/LoadGenerator.hpp"

namespace {

constexpr const char* kUsage =
    "usage: collector-load --port N --key-file FILE [--rate EVENTS_PER_S] [--seconds S]\n"
    "       [--connections N] [--installs N] [--batch N] [--gzip] [--collector-pid PID]\n"
    "Plays many virtual installs against a collector on 127.0.0.1 and prints events/s, request\n"
    "latency p50/p99, errors and, with --collector-pid, its CPU time per million events.\n"
    "  --key-file FILE   the collector's build-keys; its first key is sent\n"
    "  --rate N          events per second in all (default 50000; 0: as fast as answered)\n"
    "  --seconds S       how long to send (default 10)\n"
    "  --connections N   kept-alive connections, each on its own thread (default 32)\n"
    "  --installs N      virtual installs shared among the connections (default 5000)\n"
    "  --batch N         events a batch (default 50)\n"
    "  --gzip            send the batches gzip-compressed, as the game does\n";

// User plus system CPU seconds of a process so far, from /proc.
std::optional<double> CpuSeconds(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold spaces or parentheses, so the
    // last ')' is the one that ends it. A process that does not exist gives an empty text, and so
    // no figure.
    auto nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    // Skips the parenthesis and the space after it, so the first word read is field 3.
    std::istringstream fields(text.substr(nameEnd + 2));
    std::string field;
    double ticks = 0.0;
    // After the name: state is field 3, utime 14 and stime 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number >= 14) {
            ticks += std::stod(field);
        }
    }
    // The kernel counts in clock ticks: at 100 ticks a second, 250 ticks are 2.5 s.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The whole text must be the number: "50x" stops early and is refused, and so is a value the type
// cannot hold, such as 70000 for the 16-bit port.
template <typename Number>
bool Read(const std::string& text, Number& number) {
    auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && stop == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    collector::LoadSettings settings;
    std::string keyFile;
    long collectorPid = 0;
    bool hasPort = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& name = arguments[index];
        if (name == "--help" || name == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (name == "--gzip") {
            settings.gzip = true;
            continue;
        }
        // Steps past the value so the loop does not take it for a switch; `name` still refers to
        // the switch itself. A switch at the very end gets an empty value, which is refused below.
        std::string value = index + 1 < arguments.size() ? arguments[++index] : "";
        bool good = !value.empty();
        if (name == "--port") {
            good = good && Read(value, settings.port);
            hasPort = good;
        } else if (name == "--key-file") {
            keyFile = value;
        } else if (name == "--rate") {
            good = good && Read(value, settings.rate) && settings.rate >= 0;
        } else if (name == "--seconds") {
            good = good && Read(value, settings.seconds) && settings.seconds > 0;
        } else if (name == "--connections") {
            good = good && Read(value, settings.connections) && settings.connections > 0;
        } else if (name == "--installs") {
            good = good && Read(value, settings.installs) && settings.installs > 0;
        } else if (name == "--batch") {
            good = good && Read(value, settings.batchSize) && settings.batchSize > 0;
        } else if (name == "--collector-pid") {
            good = good && Read(value, collectorPid);
        } else {
            std::cerr << "collector-load: " << name << ": unknown switch\n" << kUsage;
            return 2;
        }
        if (!good) {
            std::cerr << "collector-load: " << name << ": bad or missing value \"" << value
                      << "\"\n";
            return 2;
        }
    }
    std::ifstream keys(keyFile);
    // Reading stops at whitespace, so of a "KEY BUILD" line only KEY is taken. A file that cannot
    // be opened or holds no word ends here too.
    if (!hasPort || !(keys >> settings.key)) {
        std::cerr << "collector-load: needs --port and a readable --key-file\n" << kUsage;
        return 2;
    }

    // The two readings enclose the run, so CPU time the process used earlier drops out of the
    // difference.
    auto cpuBefore = collectorPid > 0 ? CpuSeconds(collectorPid) : std::nullopt;
    collector::LoadFigures figures = collector::RunLoad(settings);
    auto cpuAfter = collectorPid > 0 ? CpuSeconds(collectorPid) : std::nullopt;

    // Duplicates count as well, since the collector had to handle them like the accepted events.
    std::int64_t events = figures.accepted + figures.duplicates;
    std::int64_t errors = 0;
    std::string errorList;
    for (const auto& [status, count] : figures.errors) {
        errors += count;
        // Two failed connections and five 503 answers read "no answer: 2, 503: 5"; the map keeps
        // the statuses in rising order.
        errorList += (errorList.empty() ? "" : ", ") +
                     (status == 0 ? std::string("no answer") : std::to_string(status)) + ": " +
                     std::to_string(count);
    }
    std::printf("events/s %.0f (%lld events in %.1f s, %lld requests of %d, %s)\n",
                static_cast<double>(events) / figures.seconds, static_cast<long long>(events),
                figures.seconds, static_cast<long long>(figures.requests), settings.batchSize,
                settings.gzip ? "gzip" : "plain");
    std::printf("latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", figures.p50Ms, figures.p99Ms,
                figures.maxMs);
    std::printf("errors %lld%s%s%s\n", static_cast<long long>(errors),
                errorList.empty() ? "" : " (", errorList.c_str(), errorList.empty() ? "" : ")");
    // Needs both readings, as the process may have ended during the run, and at least one event to
    // divide by. 3 s of CPU for 500000 events print as 6 s per million.
    if (cpuBefore && cpuAfter && events > 0) {
        double cpu = *cpuAfter - *cpuBefore;
        std::printf("collector CPU %.2f s, %.2f s per million events\n", cpu,
                    cpu * 1e6 / static_cast<double>(events));
    }
    // 0 is a run without errors, 1 a run with some; 2 is kept for a bad command line.
    return errors == 0 ? 0 : 1;
}
