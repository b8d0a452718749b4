/*
 * Runs a collector as a process, posts event batches to it over HTTP and compares the answers with
 * what its store then holds. A typical test builds events in memory, sends them with the build
 * key, reads the accepted and duplicate counts from the answer and then asks CollectorProcess for
 * rows or ids. The store directory carries the state across a kill or a stop, so a test that goes
 * on posting has to call Start first. In the threaded tests the senders share one collector but
 * have a connection each.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "CollectorProcess.hpp"
#include "TestEvents.hpp"
#include "collector/Gzip.hpp"

namespace collector::testing {
namespace {

using nlohmann::json;

// The content type here stands for a JSON array, so these headers belong with a body from
// ArrayBody.
Headers JsonHeaders(const CollectorProcess& collector) {
    return {{"Content-Type", "application/json"}, {"X-Build-Key", collector.BuildKey()}};
}

TEST(Store, AnAcknowledgedBatchOutlivesAKillOfTheCollector) {
    CollectorProcess collector;
    std::vector<json> events = DesignEvents(50);
    HttpResponse stored = Post(collector.Port(), JsonHeaders(collector), ArrayBody(events));
    ASSERT_EQ(stored.status, 200) << stored.body;
    EXPECT_EQ(stored.body, "{\"accepted\":50,\"duplicates\":0}");

    collector.KillHard();
    // Counted while no collector runs, so the 50 rows must be in the store already and cannot be
    // the work of the next Start.
    EXPECT_EQ(collector.StoredRows(), 50);
    collector.Start();
    EXPECT_EQ(collector.StoredRows(), 50);
    // The same 50 ids go out again and must all come back as duplicates: a sender may repeat a
    // batch after a crash without storing it twice.
    HttpResponse again = Post(collector.Port(), JsonHeaders(collector), ArrayBody(events));
    EXPECT_EQ(again.body, "{\"accepted\":0,\"duplicates\":50}");
    EXPECT_EQ(collector.Stop(), 0) << collector.Log();
}

TEST(Store, EveryBatchAcknowledgedBeforeAKillInTheMiddleOfTrafficIsThere) {
    // DesignEvents gives all four senders the same default install, so the rate for one install is
    // set high enough to keep refusals from thinning out the traffic.
    CollectorProcess collector({"--install-rate", "100000"});
    std::mutex mutex;
    std::vector<std::string> acknowledged;
    std::atomic<bool> killed = false;
    std::vector<std::thread> senders;
    for (int sender = 0; sender < 4; ++sender) {
        senders.emplace_back([&] {
            HttpConnection connection(collector.Port());
            while (!killed) {
                std::vector<json> events = DesignEvents(20);
                try {
                    HttpResponse response = connection.Exchange(HttpRequest(
                        "POST", "/v1/events", JsonHeaders(collector), ArrayBody(events)));
                    // Ids are recorded once their 200 has arrived. The lock is taken after the
                    // exchange, so senders wait for one another just while they append.
                    if (response.status == 200) {
                        std::lock_guard lock(mutex);
                        for (const json& event : events) {
                            acknowledged.push_back(event["id"]);
                        }
                    }
                } catch (const std::runtime_error&) {
                    // The kill breaks the connection. A batch without an answer was never
                    // acknowledged, so none of its ids are recorded and the sender ends.
                    return;
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    collector.KillHard();
    // Set after the kill, so that the senders are still posting when it strikes.
    killed = true;
    for (std::thread& sender : senders) {
        sender.join();
    }
    // With no acknowledged ids the loop below would find nothing missing and prove nothing. The
    // joins above allow the vector to be read without the mutex.
    ASSERT_FALSE(acknowledged.empty());
    collector.Start();
    std::set<std::string> stored = collector.StoredIds();
    std::size_t missing = 0;
    for (const std::string& id : acknowledged) {
        // The check runs one way: a batch may be stored and its answer lost in the kill, so extra
        // ids in the store are no failure.
        missing += stored.contains(id) ? 0 : 1;
    }
    EXPECT_EQ(missing, 0u) << "of " << acknowledged.size() << " acknowledged";
}

TEST(Store, ConcurrentSendersOfOverlappingBatchesStoreEachEventOnce) {
    // One install sends it all: its rate limit is raised out of the way.
    CollectorProcess collector({"--install-rate", "1000"});
    // Eight senders post the same 20 batches in different orders: every event id is stored
    // once, and the answers count each one accepted exactly once in all.
    std::vector<std::string> bodies;
    for (int batch = 0; batch < 20; ++batch) {
        // Built before the threads start and just read afterwards, so the senders share the bodies
        // without a lock.
        bodies.push_back(ArrayBody(DesignEvents(25)));
    }
    std::atomic<int> accepted = 0;
    std::atomic<int> duplicates = 0;
    std::atomic<int> failures = 0;
    std::vector<std::thread> senders;
    for (int sender = 0; sender < 8; ++sender) {
        // The sender number is copied because the loop changes it while the thread runs; what is
        // captured by reference outlives the joins.
        senders.emplace_back([&, sender] {
            HttpConnection connection(collector.Port());
            for (std::size_t index = 0; index < bodies.size(); ++index) {
                // 7 and 20 share no factor, so each sender goes through all 20 bodies once. Sender
                // 0 takes 0, 7, 14, 1 and so on; sender 1 takes 1, 8, 15, 2.
                const std::string& body =
                    bodies[(index * 7 + static_cast<std::size_t>(sender)) % bodies.size()];
                HttpResponse response = connection.Exchange(
                    HttpRequest("POST", "/v1/events", JsonHeaders(collector), body));
                json counts = json::parse(response.body);
                if (response.status != 200) {
                    ++failures;
                    continue;
                }
                accepted += counts["accepted"].get<int>();
                duplicates += counts["duplicates"].get<int>();
            }
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(accepted, 20 * 25);
    // Eight senders post 20 * 25 = 500 events each, 4000 in all. 500 are accepted, which leaves
    // 3500 duplicates.
    EXPECT_EQ(duplicates, 7 * 20 * 25);
    EXPECT_EQ(collector.StoredRows(), 20 * 25);
}

TEST(Store, AStoreThatIsNoDatabaseIsNamedAndKeptAsItIs) {
    CollectorProcess collector;
    ASSERT_EQ(collector.Stop(), 0);
    auto path = collector.Store() / "events.sqlite";
    // SQLite's write-ahead log and shared-memory files go too, so that they cannot play a part in
    // the next start. A file that is not there makes remove return false, not throw.
    std::filesystem::remove(collector.Store() / "events.sqlite-wal");
    std::filesystem::remove(collector.Store() / "events.sqlite-shm");
    std::string garbage(8192, 'x');
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before Start.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << garbage;
    EXPECT_THROW(collector.Start(), std::runtime_error);
    EXPECT_NE(
        collector.Log().find("[error] collector: " + path.string() + ": file is not a database"),
        std::string::npos)
        << collector.Log();
    std::ifstream kept(path, std::ios::binary);
    // Equal byte for byte: the failed start has neither repaired nor replaced the file.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage);
}

TEST(Store, AnIdRepeatedInsideOneBatchIsOneRow) {
    CollectorProcess collector;
    json event = ValidEvent();
    // Three events but two ids: the first and last are the same object, and the middle one gets a
    // fresh id.
    HttpResponse response =
        Post(collector.Port(), JsonHeaders(collector), ArrayBody({event, ValidEvent(), event}));
    EXPECT_EQ(response.body, "{\"accepted\":2,\"duplicates\":1}");
    EXPECT_EQ(collector.StoredRowsWithId(event["id"]), 1);
}

// One way of sending the same six events. The name ends the test's name and is printed on failure;
// the other fields choose the headers, body and address.
struct AcceptedForm {
    const char* name;
    std::string contentType;
    bool gzip;
    bool keyInAddress;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const AcceptedForm& form, std::ostream* out) {
    *out << form.name;
}

class AcceptedFormTest : public ::testing::TestWithParam<AcceptedForm> {};

// The game sends JSON arrays or lines, plain or gzip; a browser's beacon sends lines as plain
// text with its key in the address, since it cannot set headers.
TEST_P(AcceptedFormTest, StoresEveryEvent) {
    const AcceptedForm& form = GetParam();
    CollectorProcess collector;
    std::vector<json> events = {ValidEvent("session_start"), ValidEvent("progression"),
                                ValidEvent("design"),        ValidEvent("error"),
                                ValidEvent("dropped"),       ValidEvent("session_end")};
    // Just the exact string application/json gets an array; a content type with a charset added
    // falls to the lines form.
    std::string body =
        form.contentType == "application/json" ? ArrayBody(events) : LinesBody(events);
    Headers headers = {{"Content-Type", form.contentType}};
    if (form.gzip) {
        body = GzipCompress(body);
        headers.push_back({"Content-Encoding", "gzip"});
    }
    std::string path = "/v1/events";
    if (form.keyInAddress) {
        path += "?key=" + collector.BuildKey();
    } else {
        // The key travels in one place per case, so the beacon case shows that the address alone
        // is enough.
        headers.push_back({"X-Build-Key", collector.BuildKey()});
    }
    HttpResponse response = Post(collector.Port(), headers, body, path);
    EXPECT_EQ(response.status, 200) << response.body;
    EXPECT_EQ(response.body, "{\"accepted\":6,\"duplicates\":0}");
    EXPECT_EQ(response.headers["access-control-allow-origin"], "*");
    EXPECT_EQ(collector.StoredRows(), 6);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AcceptedFormTest,
    ::testing::Values(AcceptedForm{"Array", "application/json", false, false},
                      AcceptedForm{"GzipArray", "application/json", true, false},
                      AcceptedForm{"Lines", "application/x-ndjson", false, false},
                      AcceptedForm{"GzipLinesWithCharset", "application/x-ndjson; charset=utf-8",
                                   true, false},
                      AcceptedForm{"BeaconText", "text/plain;charset=UTF-8", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Store, ABrowserMayAskBeforePosting) {
    CollectorProcess collector;
    HttpConnection connection(collector.Port());
    // The request carries no build key, as a browser's preflight cannot, and still has to get its
    // 204. Unless the answer lists X-Build-Key, the browser holds back a cross-origin POST that
    // sets it.
    HttpResponse preflight = connection.Exchange(HttpRequest(
        "OPTIONS", "/v1/events",
        {{"Origin", "https://games.example"}, {"Access-Control-Request-Method", "POST"}}, ""));
    EXPECT_EQ(preflight.status, 204);
    EXPECT_EQ(preflight.headers["access-control-allow-origin"], "*");
    EXPECT_EQ(preflight.headers["access-control-allow-headers"],
              "Content-Type, Content-Encoding, X-Build-Key");
}

TEST(Secrets, FirstStartMakesKeyAndTokenForTheOwnerAloneAndLogsOnlyWhereTheyAre) {
    CollectorProcess collector;
    for (const char* file : {"build-keys", "admin-token"}) {
        struct stat status {};
        ASSERT_EQ(::stat((collector.Store() / file).c_str(), &status), 0) << file;
        // The mask drops the file type bits of st_mode; 0600 is reading and writing for the owner
        // and nothing for others.
        EXPECT_EQ(status.st_mode & 0777, 0600u) << file;
    }
    std::string key = collector.BuildKey();
    std::string token = collector.AdminToken();
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(token.size(), 64u);
    std::string log = collector.Log();
    EXPECT_NE(log.find((collector.Store() / "build-keys").string()), std::string::npos) << log;
    EXPECT_NE(log.find((collector.Store() / "admin-token").string()), std::string::npos) << log;
    EXPECT_EQ(log.find(key), std::string::npos);
    EXPECT_EQ(log.find(token), std::string::npos);

    // A restart keeps them.
    EXPECT_EQ(collector.Stop(), 0);
    collector.Start();
    EXPECT_EQ(collector.BuildKey(), key);
    EXPECT_EQ(collector.AdminToken(), token);
}

TEST(Secrets, EveryKeyOfTheFileIsTaken) {
    CollectorProcess collector;
    collector.Stop();
    {
        // The enclosing block closes the stream, which writes the lines out before Start reads the
        // file.
        std::ofstream keys(collector.Store() / "build-keys", std::ios::app);
        keys << "olderbuildkey0000000000000000000 0.0.9\nnot a line of keys\n";
    }
    collector.Start();
    EXPECT_NE(collector.Log().find("build-keys: line 3: expected \"KEY BUILD\"; line skipped"),
              std::string::npos)
        << collector.Log();
    Headers headers = {{"Content-Type", "application/json"},
                       {"X-Build-Key", "olderbuildkey0000000000000000000"}};
    // The appended key is taken although a malformed line follows it.
    EXPECT_EQ(Post(collector.Port(), headers, ArrayBody(DesignEvents(1))).status, 200);
}

}  // namespace
}  // namespace collector::testing
