// The real game, headless, plays stages with the bot against the real collector on loopback:
// every event it queued is in the store once, with its fields, also when the collector stops
// and comes back during the run and when the game is killed and started again.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CollectorProcess.hpp"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using collector::testing::CollectorProcess;

// A port nothing listens on now, so a collector can be stopped and started again on it.
std::uint16_t FreePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system to pick a free one;
    // getsockname then tells which it was. Closing the probe releases the port for the collector.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(probe);
    return ntohs(address.sin_port);
}

// Every whole event line the game queued, from its files oldest first.
std::vector<json> QueuedEvents(const fs::path& data) {
    std::vector<json> events;
    // The file ending in .1 holds the older events, so it is read first. A file that does not
    // exist simply gives no lines.
    for (const fs::path& file : {data / "analytics.jsonl.1", data / "analytics.jsonl"}) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            // Parsing without exceptions turns a broken line, such as one cut short when the game
            // was killed, into a discarded value. That is not an object, so the line is skipped.
            json event = json::parse(line, nullptr, false);
            if (event.is_object()) {
                events.push_back(std::move(event));
            }
        }
    }
    return events;
}

// The stored rows, by id: each column the store has for it.
std::map<std::string, json> StoredEvents(const CollectorProcess& collector) {
    std::map<std::string, json> rows;
    sqlite3* db = nullptr;
    const fs::path file = collector.Store() / "events.sqlite";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite hands out a connection even when opening fails, so it is closed on this path too.
        // The caller then sees an empty store.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT id, install, session, session_number, seq, type, client_time, "
                       "build, platform, input_mode, name, status, score, length FROM events",
                       -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        json row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const char* name = sqlite3_column_name(statement, column);
            // The value keeps the column's stored type, so it compares directly with the event's
            // JSON number or string. A NULL column falls to the default and leaves no key in the
            // row.
            switch (sqlite3_column_type(statement, column)) {
                case SQLITE_INTEGER:
                    row[name] = sqlite3_column_int64(statement, column);
                    break;
                case SQLITE_FLOAT:
                    row[name] = sqlite3_column_double(statement, column);
                    break;
                case SQLITE_TEXT:
                    row[name] =
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                    break;
                default:
                    break;
            }
        }
        rows[row["id"].get<std::string>()] = row;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Gives each test its own collector, port, game data folder and edited copy of the assets. Runs
// within one test share the data folder, so a later run finds the queue and the session count of
// the earlier ones.
class GameAgainstCollector : public ::testing::Test {
protected:
    void SetUp() override {
        // The port is fixed before the collector starts because the game gets it in its URL once,
        // at launch; a restarted collector must come back at the same address.
        port = FreePort();
        collector = std::make_unique<CollectorProcess>(
            std::vector<std::string>{"--port", std::to_string(port)});
        data = collector->Folder() / "game";
        // The shipped batches, 50 events or 20 s, would mostly go at the quit of runs this
        // short; small and frequent ones go while the game plays.
        assets = collector->Folder() / "assets";
        fs::copy(ASSETS_SOURCE_DIR, assets, fs::copy_options::recursive);
        const fs::path menu = assets / "scenes" / "menu.json";
        std::stringstream scene;
        scene << std::ifstream(menu).rdbuf();
        std::string text = scene.str();
        // The text has to match the scene file to the character, line break and indentation
        // included. If the scene is reformatted or its values change, the assertion below ends the
        // test before its body runs, rather than letting it play with the shipped batches.
        const std::string shipped = "\"batchEvents\": 50,\n       \"sendEverySeconds\": 20";
        const std::size_t at = text.find(shipped);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, shipped.size(), "\"batchEvents\": 5, \"sendEverySeconds\": 0.5");
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before a game reads it.
        std::ofstream(menu) << text;
    }

    std::vector<std::string> GameArguments(const std::vector<std::string>& play) const {
        std::vector<std::string> arguments = {
            GAME_EXECUTABLE,   "--headless",
            "--data-dir",      data.string(),
            "--assets",        assets.string(),
            "--analytics-url", "http://127.0.0.1:" + std::to_string(port) + "/v1/events",
            "--analytics-key", collector->BuildKey()};
        arguments.insert(arguments.end(), play.begin(), play.end());
        return arguments;
    }

    // Starts the game without waiting for it. The caller has to collect the returned process with
    // waitpid, and may kill it or stop the collector in the meantime.
    pid_t StartGame(const std::vector<std::string>& play) const {
        std::vector<std::string> arguments = GameArguments(play);
        const fs::path output = collector->Folder() / "game-output.txt";
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Both streams append to one file, so the output of every run in a test stays there
            // for the failure message.
            std::freopen(output.c_str(), "a", stdout);
            std::freopen(output.c_str(), "a", stderr);
            std::vector<char*> argv;
            // The pointers refer to the strings in arguments, which therefore must stay unchanged
            // until execv. If execv fails, the child leaves at once with status 127 and never goes
            // on as a second copy of the test.
            for (std::string& argument : arguments) {
                argv.push_back(argument.data());
            }
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return pid;
    }

    // Plays to the end; the seconds it took.
    double PlayGame(const std::vector<std::string>& play) const {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = StartGame(play);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A run ended by a signal fails here as well as one with a non-zero status. EXPECT is used
        // because the fatal ASSERT form cannot stand in a function that returns a value.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the game failed; its output is in " << collector->Folder();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Every queued event is stored once and nothing else is: the store's rows are the queue's.
    void ExpectEveryQueuedEventStoredOnce() const {
        // Compares the two sides as sets of ids. Equal sizes alone would miss a swap: with 12
        // queued and 12 stored, one lost event and one foreign row would balance out, so missing
        // ids are counted as well. The check needs events to remain in the game's files after they
        // were sent.
        const std::vector<json> queued = QueuedEvents(data);
        const std::map<std::string, json> stored = StoredEvents(*collector);
        std::set<std::string> ids;
        for (const json& event : queued) {
            ids.insert(event["id"].get<std::string>());
        }
        EXPECT_EQ(ids.size(), queued.size()) << "each event has its own id";
        std::size_t missing = 0;
        for (const std::string& id : ids) {
            missing += stored.count(id) == 0 ? 1 : 0;
        }
        EXPECT_EQ(missing, 0u) << "of " << ids.size() << " queued events";
        EXPECT_EQ(stored.size(), ids.size());
    }

    std::uint16_t port = 0;
    std::unique_ptr<CollectorProcess> collector;
    fs::path data;
    fs::path assets;
};

TEST_F(GameAgainstCollector, EveryEventOfABotStageArrivesOnceWithItsFields) {
    PlayGame({"--autoplay", "swipe", "--level", "2", "--stage", "3", "--seed", "4"});
    PlayGame({"--autoplay", "hold", "--level", "1", "--stage", "1", "--seed", "5"});
    PlayGame({"--soak", "6", "--seed", "2"});

    ExpectEveryQueuedEventStoredOnce();
    const std::vector<json> queued = QueuedEvents(data);
    const std::map<std::string, json> stored = StoredEvents(*collector);
    std::multiset<std::string> types;
    std::set<std::string> sessions;
    for (const json& event : queued) {
        types.insert(event["type"].get<std::string>());
        sessions.insert(event["session"].get<std::string>());
        // The check above does not stop the test on failure, so an id absent from the store throws
        // here and fails it.
        const json& row = stored.at(event["id"].get<std::string>());
        EXPECT_EQ(row["type"], event["type"]);
        EXPECT_EQ(row["install"], event["install"]);
        EXPECT_EQ(row["session"], event["session"]);
        EXPECT_EQ(row["session_number"], event["sessionNumber"]);
        EXPECT_EQ(row["seq"], event["seq"]);
        EXPECT_EQ(row["client_time"], event["clientTime"]);
        EXPECT_EQ(row["input_mode"], event["inputMode"]);
        // The queued event is not consulted for the platform; the row must carry this fixed value.
        EXPECT_EQ(row["platform"], "linux");
        if (event["type"] == "progression") {
            EXPECT_EQ(row["name"], event["name"]);
            EXPECT_EQ(row["status"], event["status"]);
            EXPECT_EQ(row["score"], event["score"]);
        }
        if (event["type"] == "session_end") {
            EXPECT_DOUBLE_EQ(row["length"].get<double>(), event["length"].get<double>());
        }
    }
    // Three runs of the game make three sessions, each with one start and one end.
    EXPECT_EQ(sessions.size(), 3u);
    EXPECT_EQ(types.count("session_start"), 3u);
    EXPECT_EQ(types.count("session_end"), 3u);
    EXPECT_GE(types.count("progression"), 2u) << "the soak completes levels";
    EXPECT_GE(types.count("design"), 1u);
    // This holds because the queue is read oldest first and all three runs used the same data
    // folder.
    EXPECT_EQ(queued.front()["sessionNumber"], 1);
    EXPECT_EQ(queued.back()["sessionNumber"], 3);
}

TEST_F(GameAgainstCollector, EventsQueuedWhileTheCollectorIsDownArriveOnceItIsBack) {
    const pid_t game = StartGame({"--soak", "40", "--seed", "3"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // Counted while the game is still playing, so that a game which sent everything only at its
    // quit would fail the check below.
    const long long storedBeforeTheKill = collector->StoredRows();
    collector->KillHard();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    collector->Start();
    int status = 0;
    ::waitpid(game, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GT(storedBeforeTheKill, 0) << "batches went while the game played";

    // The second half covers a quit with the collector away: the first short run must end in under
    // 10 seconds, and the next one, with the collector back, delivers what was left behind.
    collector->Stop();
    EXPECT_LT(PlayGame({"--frames", "30"}), 10.0) << "a quit never waits long for the collector";
    collector->Start();
    PlayGame({"--frames", "30"});
    ExpectEveryQueuedEventStoredOnce();
}

TEST_F(GameAgainstCollector, AGameKilledMidRunSendsTheRestAtItsNextStart) {
    // The loop variable hides the system function of the same name, hence the :: in the call
    // below.
    for (int kill = 0; kill < 2; ++kill) {
        const pid_t game = StartGame({"--soak", "40", "--seed", std::to_string(10 + kill)});
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        ::kill(game, SIGKILL);
        ::waitpid(game, nullptr, 0);
    }
    // This run is not killed, so it can send what the two killed runs left in the queue as well as
    // its own events.
    PlayGame({"--frames", "30"});
    ExpectEveryQueuedEventStoredOnce();
    std::set<std::string> sessions;
    for (const json& event : QueuedEvents(data)) {
        sessions.insert(event["session"].get<std::string>());
    }
    // Two killed runs and the last one make three; a killed session still has to show up in the
    // queue.
    EXPECT_EQ(sessions.size(), 3u);
}

}  // namespace
