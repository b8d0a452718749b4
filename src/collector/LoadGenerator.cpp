/*
 * Plays many game installs that post event batches to the collector, and measures how it keeps up.
 * RunLoad starts one thread per connection; each owns its installs, its random generator and its
 * figures, so the threads share only read-only settings. RunConnection builds a batch, sends it,
 * and records the latency and the outcome. After all threads have ended, RunLoad merges the
 * figures and takes the percentiles.
 */
#include "collector/LoadGenerator.hpp"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include "collector/Gzip.hpp"
#include "collector/HttpClient.hpp"

namespace collector {
namespace {

using Clock = std::chrono::steady_clock;

// 32 hex digits, zero-padded, and the terminating null make 33 characters.
std::string Hex128(std::uint64_t high, std::uint64_t low) {
    char text[33];
    std::snprintf(text, sizeof text, "%016" PRIx64 "%016" PRIx64, high, low);
    return text;
}

// One player's device: its sessions, each a run of events ending in a session_end.
class VirtualInstall {
public:
    VirtualInstall(std::mt19937_64& random, int inputModeChoice)
        : install_(Hex128(random(), random())),
          inputMode_(inputModeChoice == 0 ? "swipe" : "hold") {}

    // Appends one complete JSON object, without a separator, and moves the session on by one
    // event.
    void AppendEvent(std::string& out, const std::string& id, std::mt19937_64& random,
                     std::int64_t clientTime) {
        // True for the very first event as well, since the count starts at 0. A session gets 20 to
        // 219 events.
        if (eventsLeft_ == 0) {
            session_ = Hex128(random(), random());
            ++sessionNumber_;
            seq_ = 0;
            gameTime_ = 0.0;
            eventsLeft_ = 20 + static_cast<int>(random() % 200);
        }
        // Counted down before the type is chosen, so 0 means this event is the last. With 20
        // events, seq 0 leaves 19 and seq 19 leaves 0, which makes it the session_end.
        --eventsLeft_;
        gameTime_ += 0.5 + static_cast<double>(random() % 4000) / 100.0;
        char envelope[512];
        std::snprintf(envelope, sizeof envelope,
                      "{\"v\":1,\"id\":\"%s\",\"install\":\"%s\",\"session\":\"%s\","
                      "\"sessionNumber\":%d,\"seq\":%d,\"clientTime\":%" PRId64
                      ",\"time\":%.2f,\"build\":\"0.1\",\"platform\":\"linux\","
                      "\"inputMode\":\"%s\",",
                      id.c_str(), install_.c_str(), session_.c_str(), sessionNumber_, seq_,
                      clientTime, gameTime_, inputMode_);
        out += envelope;
        char fields[256];
        // Start and end cannot fall on the same event, as a session has at least 20. Of the events
        // between, about one in four is a progression, one in 50 of the others an error, and the
        // rest are design events.
        if (seq_ == 0) {
            std::snprintf(fields, sizeof fields, "\"type\":\"session_start\"}");
        } else if (eventsLeft_ == 0) {
            std::snprintf(fields, sizeof fields, "\"type\":\"session_end\",\"length\":%.1f}",
                          gameTime_ + 3.0);
        } else if (random() % 4 == 0) {
            std::snprintf(fields, sizeof fields,
                          "\"type\":\"progression\",\"status\":\"complete\",\"name\":\"%04d\","
                          "\"score\":%d}",
                          level_, static_cast<int>(random() % 6));
            ++level_;
        } else if (random() % 50 == 0) {
            std::snprintf(fields, sizeof fields,
                          "\"type\":\"error\",\"severity\":\"info\","
                          "\"message\":\"Rewarded not shown with internet access\"}");
        } else {
            std::snprintf(fields, sizeof fields,
                          "\"type\":\"design\",\"name\":\"timeOn%04d\",\"value\":%.2f}", level_,
                          static_cast<double>(random() % 9000) / 100.0);
        }
        out += fields;
        ++seq_;
    }

private:
    std::string install_;
    const char* inputMode_;
    std::string session_;
    int sessionNumber_ = 0;
    int seq_ = 0;
    int eventsLeft_ = 0;
    int level_ = 1;
    double gameTime_ = 0.0;
};

struct ConnectionFigures {
    std::vector<double> latenciesMs;
    std::int64_t accepted = 0;
    std::int64_t duplicates = 0;
    std::map<int, std::int64_t> errors;
};

// A text search instead of a JSON parser: the key must include its quotes and colon exactly as
// sent. In {"accepted":48,"duplicates":2} the key "accepted": gives 48, since atoll stops at the
// comma; a missing key gives 0.
std::int64_t NumberAfter(const std::string& body, const char* key) {
    auto found = body.find(key);
    return found == std::string::npos ? 0 : std::atoll(body.c_str() + found + std::strlen(key));
}

void RunConnection(const LoadSettings& settings, int index, std::uint64_t runNonce,
                   Clock::time_point start, ConnectionFigures& figures) {
    // Each connection has its own sequence derived from the seed, so thread timing does not affect
    // which events it makes up.
    std::mt19937_64 random(settings.seed * 1000003 + static_cast<std::uint64_t>(index));
    // Splits the installs into adjoining ranges: 10 installs over 4 connections give 0-1, 2-4, 5-6
    // and 7-9.
    int first = settings.installs * index / settings.connections;
    int last = settings.installs * (index + 1) / settings.connections;
    std::vector<VirtualInstall> installs;
    // Takes at least one install even when the range is empty, because the modulo that picks an
    // install below needs a list that is not empty.
    for (int install = first; install < std::max(last, first + 1); ++install) {
        installs.emplace_back(random, install % 2);
    }
    HttpConnection connection(settings.port);
    std::vector<std::pair<std::string, std::string>> headers = {
        {"Content-Type", "application/json"}, {"X-Build-Key", settings.key}};
    if (settings.gzip) {
        headers.push_back({"Content-Encoding", "gzip"});
    }
    // The rate counts events over all connections. At 1000 events per second, batches of 50 and 4
    // connections, each sends 5 batches per second, one every 200 ms. A rate of 0 means no pacing.
    double batchesPerSecond = settings.rate / settings.batchSize / settings.connections;
    auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(batchesPerSecond > 0 ? 1.0 / batchesPerSecond : 0.0));
    // Connections start spread over one interval, not all at once.
    auto due = start + interval * index / settings.connections;
    auto end = start + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(settings.seconds));
    // The index sits above bit 40, so connections draw ids from separate ranges of 2^40 and do not
    // collide within a run.
    std::uint64_t counter = static_cast<std::uint64_t>(index) << 40;
    std::size_t next = 0;
    while (due < end) {
        std::this_thread::sleep_until(due);
        // With a rate set, latency counts from when the batch was due, so time spent waiting
        // behind a slow answer is included. A batch due at 100 ms, sent at 350 and answered at 360
        // counts as 260 ms, not 10.
        auto sendFrom = settings.rate > 0 ? due : Clock::now();
        std::int64_t clientTime = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
        std::string body = "[";
        VirtualInstall& install = installs[next++ % installs.size()];
        for (int event = 0; event < settings.batchSize; ++event) {
            body += event == 0 ? "" : ",";
            install.AppendEvent(body, Hex128(runNonce, counter++), random, clientTime);
        }
        body += "]";
        if (settings.gzip) {
            body = GzipCompress(body);
        }
        try {
            HttpResponse response =
                connection.Exchange(HttpRequest("POST", "/v1/events", headers, body));
            if (response.status == 200) {
                figures.accepted += NumberAfter(response.body, "\"accepted\":");
                figures.duplicates += NumberAfter(response.body, "\"duplicates\":");
            } else {
                ++figures.errors[response.status];
            }
        } catch (const std::runtime_error&) {
            // Status 0 stands for an exchange that failed without a usable answer. Its time still
            // goes into the latencies below.
            ++figures.errors[0];
        }
        auto answered = Clock::now();
        figures.latenciesMs.push_back(
            std::chrono::duration<double, std::milli>(answered - sendFrom).count());
        // Moving on from the due time and not from the answer keeps the schedule: a connection
        // that fell behind sends without pause until it has caught up. Without a rate, the next
        // batch follows the answer at once.
        due = settings.rate > 0 ? due + interval : answered;
    }
}

double Percentile(std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) {
        return 0.0;
    }
    auto rank = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
    return sorted[rank];
}

}  // namespace

LoadFigures RunLoad(const LoadSettings& settings) {
    std::mt19937_64 random(settings.seed);
    // The clock is mixed in so that a second run with the same seed gets new ids; otherwise the
    // store would count its events as duplicates.
    std::uint64_t runNonce =
        random() ^
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Sized before the threads start and not resized afterwards, so the references they hold stay
    // valid. Each thread writes only its own element, which needs no lock.
    std::vector<ConnectionFigures> perConnection(static_cast<std::size_t>(settings.connections));
    // A start slightly ahead gives the threads time to come up before the first batch is due.
    auto start = Clock::now() + std::chrono::milliseconds(50);
    std::vector<std::thread> threads;
    for (int index = 0; index < settings.connections; ++index) {
        threads.emplace_back(RunConnection, std::cref(settings), index, runNonce, start,
                             std::ref(perConnection[static_cast<std::size_t>(index)]));
    }
    // The figures may be read only after every thread has been joined.
    for (std::thread& thread : threads) {
        thread.join();
    }
    LoadFigures figures;
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> latencies;
    for (const ConnectionFigures& connection : perConnection) {
        latencies.insert(latencies.end(), connection.latenciesMs.begin(),
                         connection.latenciesMs.end());
        figures.accepted += connection.accepted;
        figures.duplicates += connection.duplicates;
        for (const auto& [status, count] : connection.errors) {
            figures.errors[status] += count;
        }
    }
    std::sort(latencies.begin(), latencies.end());
    figures.requests = static_cast<std::int64_t>(latencies.size());
    figures.p50Ms = Percentile(latencies, 0.50);
    figures.p99Ms = Percentile(latencies, 0.99);
    figures.maxMs = latencies.empty() ? 0.0 : latencies.back();
    return figures;
}

}  // namespace collector
