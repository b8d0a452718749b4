// The delivery's rules against a fake clock and a fake collector: when batches go, what each
// answer does to them, how the retries back off, the queue's bound and the player's switch.
#include <cctype>
#include <deque>
#include <numeric>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TempFolder.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/AnalyticsUploader.hpp"
#include "platform/services/Gzip.hpp"
#include "platform/services/TextLines.hpp"

namespace engine {
namespace {

using json = nlohmann::json;

// Answers each post with the next scripted answer, 200 once they run out, and keeps the lines
// of every batch it was sent.
class FakeCollector : public AnalyticsTransport {
public:
    explicit FakeCollector(std::deque<PostResult> answers) : answers_(std::move(answers)) {}

    PostResult Post(const std::string& body) override {
        const std::optional<std::string> lines = GzipDecompress(body);
        // A body that does not unpack is kept as an empty batch, so it shows up as a size of 0 in
        // the checks instead of vanishing.
        batches.push_back(lines ? SplitLines(*lines) : std::vector<std::string>{});
        if (answers_.empty()) {
            return {200, "", std::nullopt};
        }
        PostResult answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    // One entry per post, failed ones included, so a batch that is retried appears here twice.
    std::vector<std::vector<std::string>> batches;

private:
    std::deque<PostResult> answers_;
};

// Status 0 stands for a post that got no HTTP answer, and only then is there an error text. The
// last field, left unset here, is the server's Retry-After in seconds.
PostResult Status(int status) {
    return {status, status == 0 ? "Couldn't connect to server" : "", std::nullopt};
}

// At `at` seconds, after an optional flush (a pause) or the quit's, the uploader steps: it sends
// what is due.
struct Moment {
    // Absolute time on the fake clock, not the time since the previous moment.
    double at = 0.0;
    bool flush = false;
    bool quit = false;
};

// One row of the table below. The rows are filled by position, so a field added or moved here
// shifts the values of every row.
struct RuleCase {
    std::string name;
    std::size_t events = 0;  // queued before the first moment
    // Used up one per post; later posts get 200, so a row lists only the answers up to its last
    // failure.
    std::deque<PostResult> answers;
    std::vector<Moment> moments;
    // What the uploader's random source returns: 0 gives the shortest backoff, a value just under
    // 1 the longest.
    double jitter = 0.0;
    std::vector<std::size_t> batchSizes;  // every post, in order
    std::size_t leftQueued = 0;
    // Counted in events, not batches: one refused full batch makes 50.
    std::size_t refused = 0;
    // Everything reported over the whole row, read once at the end. A run of failures gives one
    // note and the recovery one more, however many retries lie between.
    std::vector<std::string> notes;
};

// Lets GoogleTest print a failing row by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const RuleCase& rule) {
    return out << rule.name;
}

const std::string kNoAnswer =
    "analytics: cannot deliver events (Couldn't connect to server); they stay queued and are "
    "retried with backoff";
const std::string kBack = "analytics: the collector takes events again";

// The times follow from the default DeliveryPolicy: a full batch is 50 events, a smaller one waits
// 20 s from the last send, and the backoff starts at 1 s with no jitter. It doubles per failure,
// so posts that keep failing from 0 go again at 1, 3 and 7. In the longest row the gaps grow to
// 256 s (255 to 511), then stay at 300 instead of 512: 811, 1111, 1411. With jitter close to 1 the
// first wait stretches from 1 s to almost 2, hence nothing at 1.9 and a post at 2.0. Changing the
// policy's defaults means reworking these rows.
const RuleCase kRules[] = {
    {"a full batch goes at once", 50, {}, {{0.0}}, 0.0, {50}, 0, 0, {}},
    {"fewer wait for the interval", 49, {}, {{0.0}, {19.9}}, 0.0, {}, 49, 0, {}},
    {"fewer go once the interval passed", 49, {}, {{0.0}, {20.0}}, 0.0, {49}, 0, 0, {}},
    {"a flush sends a partial batch now", 3, {}, {{1.0, true}}, 0.0, {3}, 0, 0, {}},
    {"only full batches go before the interval",
     120,
     {},
     {{0.0}, {19.0}, {20.0}},
     0.0,
     {50, 50, 20},
     0,
     0,
     {}},
    {"a flush sends everything, in batches", 120, {}, {{0.0, true}}, 0.0, {50, 50, 20}, 0, 0, {}},
    {"the interval counts from the last send",
     60,
     {},
     {{10.0}, {29.9}, {30.0}},
     0.0,
     {50, 10},
     0,
     0,
     {}},
    {"a failed batch stays and is retried after the backoff",
     50,
     {Status(500)},
     {{0.0}, {0.99}, {1.0}},
     0.0,
     {50, 50},
     0,
     0,
     {"analytics: cannot deliver events (HTTP 500); they stay queued and are retried with "
      "backoff",
      kBack}},
    {"no answer at all is retried too",
     50,
     {Status(0)},
     {{0.0}, {1.0}},
     0.0,
     {50, 50},
     0,
     0,
     {kNoAnswer, kBack}},
    {"the backoff doubles per failure",
     50,
     {Status(0), Status(0), Status(0)},
     {{0.0}, {1.0}, {2.9}, {3.0}, {6.9}, {7.0}},
     0.0,
     {50, 50, 50, 50},
     0,
     0,
     {kNoAnswer, kBack}},
    {"jitter draws the wait up to its whole",
     50,
     {Status(503)},
     {{0.0}, {1.9}, {2.0}},
     0.999999,
     {50, 50},
     0,
     0,
     {"analytics: cannot deliver events (HTTP 503); they stay queued and are retried with "
      "backoff",
      kBack}},
    {"the backoff stops growing at the longest retry",
     50,
     std::deque<PostResult>(12, Status(0)),
     {{0.0},
      {1.0},
      {3.0},
      {7.0},
      {15.0},
      {31.0},
      {63.0},
      {127.0},
      {255.0},
      {511.0},
      {810.9},
      {811.0},
      {1111.0},
      {1410.9},
      {1411.0}},
     0.0,
     {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50},
     0,
     0,
     {kNoAnswer, kBack}},
    {"a flush waits out the backoff",
     50,
     {Status(0)},
     {{0.0}, {0.5, true}, {1.0}},
     0.0,
     {50, 50},
     0,
     0,
     {kNoAnswer, kBack}},
    {"the quit tries once more even in the backoff",
     50,
     {Status(0), Status(0)},
     {{0.0}, {0.5, false, true}, {0.6, false, true}},
     0.0,
     {50, 50, 50},
     0,
     0,
     {kNoAnswer, kBack}},
    {"400 drops the batch for good",
     50,
     {{400, "{\"error\":\"event 3: unknown type\"}", std::nullopt}},
     {{0.0}, {100.0}},
     0.0,
     {50},
     0,
     50,
     {"analytics: the collector refused a batch of 50 events for good (HTTP 400 "
      "{\"error\":\"event 3: unknown type\"}); the batch is dropped"}},
    {"413 drops the batch for good",
     50,
     {Status(413)},
     {{0.0}},
     0.0,
     {50},
     0,
     50,
     {"analytics: the collector refused a batch of 50 events for good (HTTP 413); the batch is "
      "dropped"}},
    {"a wrong key is retried, never dropped",
     50,
     {Status(401), Status(401)},
     {{0.0}, {1.0}, {100.0}},
     0.0,
     {50, 50, 50},
     0,
     0,
     {"analytics: cannot deliver events (HTTP 401); they stay queued and are retried with "
      "backoff",
      kBack}},
    {"Retry-After holds the retry back when longer",
     50,
     {{429, "", 30.0}},
     {{0.0}, {29.9}, {30.0}},
     0.0,
     {50, 50},
     0,
     0,
     {"analytics: cannot deliver events (HTTP 429); they stay queued and are retried with "
      "backoff",
      kBack}},
    {"an empty queue sends nothing, flushed or not",
     0,
     {},
     {{0.0, true}, {500.0}},
     0.0,
     {},
     0,
     0,
     {}},
};

class DeliveryRule : public ::testing::TestWithParam<RuleCase> {};

// Plays one row: fills the queue, walks the fake clock through the moments, then compares what the
// collector saw with what the uploader and queue hold afterwards.
TEST_P(DeliveryRule, SendsWhatIsDueAndKeepsWhatFailed) {
    const RuleCase& rule = GetParam();
    AnalyticsQueue queue;
    for (std::size_t i = 0; i < rule.events; ++i) {
        queue.Push("id" + std::to_string(i), "{\"n\":" + std::to_string(i) + "}");
    }
    FakeCollector collector(rule.answers);
    // Declared before the uploader because its clock lambda reads this variable by reference;
    // assigning to it is what moves time.
    double now = 0.0;
    AnalyticsUploader uploader(
        queue, collector, DeliveryPolicy{}, [&] { return now; }, [&] { return rule.jitter; });
    for (const Moment& moment : rule.moments) {
        // The clock is set first so that the flush, the quit and the step of one moment all see
        // the same time.
        now = moment.at;
        if (moment.flush) {
            uploader.Flush();
        }
        // Unlike a plain flush, this gets past a running backoff. In the quit row the post at 0.0
        // fails, the one at 0.5 goes although the retry is not due before 1.0 and fails too, and
        // the one at 0.6 is accepted: three posts of 50.
        if (moment.quit) {
            uploader.FlushAtQuit();
        }
        uploader.Step();
    }
    std::vector<std::size_t> sizes;
    for (const auto& batch : collector.batches) {
        sizes.push_back(batch.size());
    }
    // Comparing the whole list checks the number of posts as well as their sizes, so a post made
    // too early fails the row even if its events arrive.
    EXPECT_EQ(sizes, rule.batchSizes);
    EXPECT_EQ(queue.Size(), rule.leftQueued);
    EXPECT_EQ(uploader.Tally().refused, rule.refused);
    EXPECT_EQ(uploader.TakeNotes(), rule.notes);
}

// GoogleTest takes only letters, digits and underscores in these names, so the rest is replaced:
// "a full batch goes at once" becomes a_full_batch_goes_at_once. Two rows whose names differ only
// in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Table, DeliveryRule, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // The cast matters because isalnum is undefined for a negative
                                 // char.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST(DeliveryBatches, GoOldestFirstAsGzippedJsonLinesAndEachEventOnce) {
    AnalyticsQueue queue;
    for (int i = 0; i < 75; ++i) {
        queue.Push("id" + std::to_string(i), "{\"n\":" + std::to_string(i) + "}");
    }
    // Only the first post fails; the retry and the batch after it get the default 200.
    FakeCollector collector({Status(500)});
    double now = 0.0;
    AnalyticsUploader uploader(
        queue, collector, DeliveryPolicy{}, [&] { return now; }, [] { return 0.0; });
    uploader.Flush();
    uploader.Step();
    // Past the 1 s backoff but short of the 20 s interval, so the last 25 events go now only
    // because the flush asked for earlier still holds after the failure.
    now = 5.0;
    uploader.Step();

    std::vector<int> delivered;
    // Starts at 1 because batch 0 was answered with 500 and so was not delivered. What follows is
    // its 50 events again and then the other 25, which must read 0 to 74 without a gap or a
    // repeat.
    for (std::size_t b = 1; b < collector.batches.size(); ++b) {
        for (const std::string& line : collector.batches[b]) {
            delivered.push_back(json::parse(line)["n"].get<int>());
        }
    }
    std::vector<int> expected(75);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(delivered, expected) << "the failed first batch went again, then the rest";
    EXPECT_EQ(collector.batches[0], collector.batches[1]);
}

class DeliveryCursor : public testing::TempFolderTest {};

TEST_F(DeliveryCursor, NamesTheLastEventToLeaveAndARestartSendsOnFromIt) {
    const auto cursorFile = Folder() / "analytics.cursor";
    AnalyticsQueue queue;
    std::vector<std::string> written;
    for (int i = 0; i < 60; ++i) {
        // `written` keeps the text alive for the string views made from it further down.
        written.push_back(json{{"id", "id" + std::to_string(i)}}.dump());
        queue.Push("id" + std::to_string(i), written.back());
    }
    FakeCollector collector({});
    AnalyticsUploader uploader(
        queue, collector, DeliveryPolicy{}, [] { return 0.0; }, [] { return 0.0; }, cursorFile);
    // At time 0 only the full batch is due: id0 to id49 go, and the last 10 wait for the interval.
    uploader.Step();

    // The cursor holds the id of the last event that left the queue, not of the next one to send,
    // so a restart begins with the event after it.
    EXPECT_EQ(ReadCursorFile(cursorFile), "id49");
    const std::vector<std::string_view> lines(written.begin(), written.end());
    const auto rest = EventsAfterCursor(lines, ReadCursorFile(cursorFile));
    ASSERT_EQ(rest.size(), 10u);
    EXPECT_EQ(rest.front().first, "id50");
}

struct ResumeCase {
    std::string name;
    std::vector<std::vector<std::string>> files;  // ids a line, "-" a line without one
    // The id of the last event that left before the restart, as the cursor file would name it.
    std::string cursor;
    std::vector<std::string> queued;
};

std::ostream& operator<<(std::ostream& out, const ResumeCase& resume) {
    return out << resume.name;
}

class DeliveryResume : public ::testing::TestWithParam<ResumeCase> {};

// Builds the bytes a stopped run would leave on disk, then checks which ids are picked up from
// them, and in which order.
TEST_P(DeliveryResume, QueuesWhatCameAfterTheCursor) {
    const ResumeCase& resume = GetParam();
    std::string bytes;
    // The files are joined oldest first, so a cursor in the earlier one also lets through all of
    // the later one.
    for (const auto& ids : resume.files) {
        for (const std::string& id : ids) {
            bytes += (id == "-" ? json{{"type", "design"}}.dump()
                                : json{{"id", id}, {"type", "design"}}.dump()) +
                     "\n";
        }
    }
    // A last line cut off in mid-write, without its newline. No row expects it, so it has to be
    // left out instead of being parsed or queued.
    bytes += "{\"id\":\"torn";
    std::vector<std::string> queued;
    for (const auto& [id, line] : EventsAfterCursor(WholeLines(bytes), resume.cursor)) {
        queued.push_back(id);
    }
    EXPECT_EQ(queued, resume.queued);
}

// With "a" as the cursor, "b" and "c" are left to send. A cursor that matches no line gives no
// place to start from, so everything is queued: sending an event twice is preferred to losing it.
INSTANTIATE_TEST_SUITE_P(
    Table, DeliveryResume,
    ::testing::Values(
        ResumeCase{"no cursor: everything", {{"a", "b"}, {"c"}}, "", {"a", "b", "c"}},
        ResumeCase{"cursor in the previous file", {{"a", "b"}, {"c"}}, "a", {"b", "c"}},
        ResumeCase{"cursor at the end", {{"a", "b"}, {"c"}}, "c", {}},
        ResumeCase{
            "cursor rotated away: everything kept", {{"a", "b"}, {"c"}}, "gone", {"a", "b", "c"}},
        ResumeCase{"lines without an id are not sent", {{"-", "a", "-"}}, "", {"a"}}),
    [](const ::testing::TestParamInfo<ResumeCase>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

// A delivery that only counts what the game asks of it; the queue is left for the checks.
class HeldDelivery : public AnalyticsDelivery {
public:
    // None of these calls sends or removes anything, so the events stay where QueuedEvents can
    // read them.
    void Wake() override {}
    void Flush() override {}
    void Finish() override {}
    std::vector<std::string> TakeNotes() override { return {}; }
};

class AnalyticsQueueing : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        log.SetEchoToStderr(false);
        path = Folder() / Analytics::kFileName;
        // A failed assertion in SetUp keeps the test body from running, so the tests can rely on
        // the file being open.
        ASSERT_TRUE(analytics.OpenFile(path));
    }

    std::vector<json> QueuedEvents() {
        std::vector<json> events;
        // 1000 is only an upper bound, far above what these tests queue.
        for (const QueuedEvent& event : analytics.Queue().Front(1000)) {
            events.push_back(json::parse(event.line));
        }
        return events;
    }

    // Has to stay above `analytics`, which is constructed from it: members are initialised in the
    // order they are declared.
    Log log;
    Analytics analytics{log};
    std::filesystem::path path;
};

TEST_F(AnalyticsQueueing, PastTheCapTheOldestGoAndADroppedEventCountsThem) {
    analytics.AttachDelivery(std::make_unique<HeldDelivery>());
    analytics.Initialize();
    analytics.DesignEvent("first");
    // Two events are queued by now, the session's start and "first", so half the bytes is the size
    // of an average event.
    const std::size_t oneEvent = analytics.Queue().Bytes() / 2;
    analytics.Queue().SetByteCap(oneEvent * 5);
    // Eight events against a cap of about five, so the oldest have to make room.
    for (int i = 0; i < 6; ++i) {
        analytics.DesignEvent("more" + std::to_string(i));
    }
    EXPECT_LE(analytics.Queue().Bytes(), oneEvent * 5);
    analytics.EndSession();

    const std::vector<json> queued = QueuedEvents();
    ASSERT_GE(queued.size(), 2u);
    // Ending the session adds session_end and then the record of the drops, which is why the count
    // comes last.
    const json& count = queued.back();
    EXPECT_EQ(count["type"], "dropped");
    EXPECT_EQ(queued[queued.size() - 2]["type"], "session_end");
    EXPECT_EQ(queued[queued.size() - 3]["name"], "more5") << "the newest stay";
    // The nine are the session's start, "first", the six "more" events and the session's end. The
    // dropped record itself is taken off the queue's size: with five events still queued, for
    // instance, it would have to count four.
    EXPECT_EQ(static_cast<std::int64_t>(queued.size()) - 1 + count["count"].get<std::int64_t>(), 9)
        << "each of the nine events is queued or counted as dropped";
    EXPECT_EQ(log.Lines().front().level, LogLevel::Warning);
}

TEST_F(AnalyticsQueueing, SwitchedOffNothingIsQueuedOrWrittenAndTheQueueIsGone) {
    analytics.AttachDelivery(std::make_unique<HeldDelivery>());
    analytics.Initialize();
    analytics.DesignEvent("shared");
    // The session's start and "shared".
    ASSERT_EQ(analytics.Queue().Size(), 2u);

    analytics.SetSharing(false);
    analytics.DesignEvent("private");

    // Switching off also empties what was queued before, and removes both the event file and the
    // cursor.
    EXPECT_EQ(analytics.Queue().Size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(analytics.CursorPath()));
    // The session's start is not among these; the two are "shared" and "private".
    ASSERT_EQ(analytics.Events().size(), 2u) << "the game still sees its own events";

    analytics.SetSharing(true);
    analytics.DesignEvent("shared again");
    const std::vector<json> queued = QueuedEvents();
    // Only what happens after switching back on is queued: "private" is not sent late, and no
    // second session start is added.
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]["name"], "shared again");
}

TEST_F(AnalyticsQueueing, ARestartQueuesWhatTheLastRunLeftUndelivered) {
    // No delivery is attached in this run, so its events have to reach the next one through the
    // file alone.
    analytics.Initialize();
    analytics.DesignEvent("before");
    analytics.DesignEvent("after");
    const std::vector<std::string> lines = SplitLines(ReadFile(path));
    ASSERT_EQ(lines.size(), 3u);
    // The three lines are the session's start, "before" and "after". Naming the second as the last
    // one delivered leaves only "after" to send.
    WriteFile(analytics.CursorPath(), json::parse(lines[1])["id"].get<std::string>() + "\n");
    analytics.CloseFile();

    Analytics restarted(log);
    ASSERT_TRUE(restarted.OpenFile(path));
    // `restarted` is not initialised, so no new session start joins the queue and the one event
    // found must come from the file.
    restarted.AttachDelivery(std::make_unique<HeldDelivery>());
    const std::vector<QueuedEvent> queued = restarted.Queue().Front(10);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(json::parse(queued[0].line)["name"], "after");
}

TEST_F(AnalyticsQueueing, EveryEventCarriesTheEnvelope) {
    analytics.SetInstall({std::string(32, 'a'), 7});
    analytics.SetBuild("9.9");
    analytics.SetPlatform("linux");
    analytics.SetInputMode("hold");
    // A fixed wall clock makes clientTime comparable to an exact value.
    analytics.SetWallClock([] { return std::int64_t{1798000000123}; });
    analytics.Initialize();
    analytics.ProgressionEvent(ProgressionStatus::Start, "0001", 0);
    analytics.EndSession();

    const std::vector<std::string> lines = SplitLines(ReadFile(path));
    ASSERT_EQ(lines.size(), 3u);
    std::set<std::string> ids;
    // The sequence number starts at 0 and rises by one per event, so it equals the index of the
    // line.
    for (std::size_t seq = 0; seq < lines.size(); ++seq) {
        const json event = json::parse(lines[seq]);
        EXPECT_EQ(event["v"], 1);
        EXPECT_EQ(event["install"], std::string(32, 'a'));
        EXPECT_EQ(event["sessionNumber"], 7);
        EXPECT_EQ(event["seq"], seq);
        EXPECT_EQ(event["clientTime"], 1798000000123);
        EXPECT_EQ(event["build"], "9.9");
        EXPECT_EQ(event["platform"], "linux");
        EXPECT_EQ(event["inputMode"], "hold");
        EXPECT_EQ(event["session"].get<std::string>().size(), 32u);
        const std::string id = event["id"];
        // Ids are 32 lower-case hex digits; collecting them in a set shows below that the three
        // differ.
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(id.size(), 32u);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(json::parse(lines[0])["type"], "session_start");
    EXPECT_EQ(json::parse(lines[2])["type"], "session_end");
    EXPECT_GE(json::parse(lines[2])["length"].get<double>(), 0.0);
}

}  // namespace
}  // namespace engine
