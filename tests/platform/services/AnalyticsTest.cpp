/*
 * Exercises the recording side of analytics: every call is kept in memory for the game and, once a
 * file is open, also written as one JSON object per line. The fixture supplies a game clock the
 * tests set by hand and reads the file back line by line. Whether Initialize() runs before or
 * after OpenFile() matters to the counts, since Initialize() writes a session start to an open
 * file but adds nothing to the events in memory. The later tests cover bad input, files that fail
 * and texts that are too long.
 */
#include "platform/services/Analytics.hpp"

#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "TempFolder.hpp"

namespace engine {
namespace {

using json = nlohmann::json;
using testing::TempFolderTest;

class AnalyticsTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        log.SetEchoToStderr(false);
        // The clock reads the member on each call, so a test moves time by assigning to gameTime.
        analytics.SetClock([this] { return gameTime; });
    }

    // The lines without the envelope every event carries.
    std::vector<json> EventFields(const std::filesystem::path& path) const {
        std::vector<json> lines = FileLines(path);
        for (json& line : lines) {
            // Ids and wall-clock times differ from run to run; without them a line can be compared
            // whole.
            for (const char* key : {"v", "id", "install", "session", "sessionNumber", "seq",
                                    "clientTime", "build", "platform", "inputMode"}) {
                line.erase(key);
            }
        }
        return lines;
    }

    std::vector<json> FileLines(const std::filesystem::path& path) const {
        std::vector<json> lines;
        std::istringstream in(ReadFile(path));
        for (std::string line; std::getline(in, line);) {
            // parse throws on a malformed line, so each test that reads the file also checks that
            // its lines are valid JSON.
            lines.push_back(json::parse(line));
        }
        return lines;
    }

    Log log;
    Analytics analytics{log};
    double gameTime = 0.0;
};

TEST_F(AnalyticsTest, WritesOneJsonObjectPerEventWithTypeAndGameTime) {
    const auto path = Folder() / "analytics.jsonl";
    ASSERT_TRUE(analytics.OpenFile(path));
    analytics.Initialize();

    gameTime = 12.5;
    analytics.ProgressionEvent(ProgressionStatus::Complete, "0007", 2);
    gameTime = 13.0;
    // The number has to be written in the short form of a float. Widened to double, 41.3f would
    // read 41.29999923706055 and not equal the 41.3 expected below.
    analytics.DesignEvent("timeOn0007", 41.3f);
    analytics.DesignEvent("ClickOnRespawn");
    gameTime = 20.25;
    analytics.ErrorEvent(ErrorSeverity::Info, "Rewarded not shown with internet access");
    analytics.ErrorEvent(ErrorSeverity::Critical, "crash: SIGSEGV",
                         "Pan Dash crash report 1\nend\n");

    // Optional fields are left out, not written as null: the second design event has no value and
    // the first error no report. The times are those of the clock at each call, so two events may
    // share one.
    const std::vector<json> expected = {
        {{"type", "session_start"}, {"time", 0.0}},
        {{"type", "progression"},
         {"time", 12.5},
         {"status", "complete"},
         {"name", "0007"},
         {"score", 2}},
        {{"type", "design"}, {"time", 13.0}, {"name", "timeOn0007"}, {"value", 41.3}},
        {{"type", "design"}, {"time", 13.0}, {"name", "ClickOnRespawn"}},
        {{"type", "error"},
         {"time", 20.25},
         {"severity", "info"},
         {"message", "Rewarded not shown with internet access"}},
        {{"type", "error"},
         {"time", 20.25},
         {"severity", "critical"},
         {"message", "crash: SIGSEGV"},
         {"report", "Pan Dash crash report 1\nend\n"}},
    };
    EXPECT_EQ(EventFields(path), expected);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsTest, RecordsTheSameEventsForTests) {
    analytics.Initialize();
    gameTime = 3.0;
    analytics.ProgressionEvent(ProgressionStatus::Fail, "0012", 0);
    analytics.DesignEvent("Show continue option");
    analytics.ErrorEvent(ErrorSeverity::Critical, "no scene");

    const auto& events = analytics.Events();
    // Three, not four: the session start is not kept in memory.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, AnalyticsEventType::Progression);
    EXPECT_EQ(events[0].status, ProgressionStatus::Fail);
    EXPECT_EQ(events[0].name, "0012");
    EXPECT_EQ(events[0].time, 3.0);
    EXPECT_EQ(events[1].type, AnalyticsEventType::Design);
    EXPECT_EQ(events[1].name, "Show continue option");
    EXPECT_FALSE(events[1].value);
    EXPECT_EQ(events[2].type, AnalyticsEventType::Error);
    EXPECT_EQ(events[2].severity, ErrorSeverity::Critical);
    EXPECT_EQ(events[2].message, "no scene");

    analytics.Clear();
    EXPECT_TRUE(analytics.Events().empty());
}

TEST_F(AnalyticsTest, MemoryKeepsOnlyTheLatestEvents) {
    analytics.Initialize();
    const std::size_t total = Analytics::kKeptEvents * 3;
    for (std::size_t i = 0; i < total; ++i) {
        analytics.DesignEvent("step" + std::to_string(i));
    }

    ASSERT_GE(analytics.Events().size(), Analytics::kKeptEvents);
    // Memory may hold up to twice kKeptEvents, which leaves room for trimming in blocks instead of
    // on every event. Callers can count on the latest kKeptEvents, not on an exact size.
    EXPECT_LE(analytics.Events().size(), 2 * Analytics::kKeptEvents);
    EXPECT_EQ(analytics.Events().back().name, "step" + std::to_string(total - 1));
}

TEST_F(AnalyticsTest, EveryStatusAndSeverityHasItsOwnName) {
    const auto path = Folder() / "analytics.jsonl";
    // Initialised before the file is open, so no session start is written. Such a line has neither
    // a status nor a severity, and the lookup below needs one of the two.
    analytics.Initialize();
    ASSERT_TRUE(analytics.OpenFile(path));
    for (auto status :
         {ProgressionStatus::Start, ProgressionStatus::Complete, ProgressionStatus::Fail}) {
        analytics.ProgressionEvent(status, "0001", 0);
    }
    for (auto severity : {ErrorSeverity::Debug, ErrorSeverity::Info, ErrorSeverity::Warning,
                          ErrorSeverity::Error, ErrorSeverity::Critical}) {
        analytics.ErrorEvent(severity, "m");
    }

    std::vector<std::string> names;
    for (const json& line : FileLines(path)) {
        names.push_back(line.contains("status") ? line["status"] : line["severity"]);
    }
    const std::vector<std::string> expected = {"start", "complete", "fail",  "debug",
                                               "info",  "warning",  "error", "critical"};
    EXPECT_EQ(names, expected);
}

TEST_F(AnalyticsTest, ADesignValueReadsBackAsTheSameFloat) {
    const auto path = Folder() / "analytics.jsonl";
    ASSERT_TRUE(analytics.OpenFile(path));
    // These stress the text form: 0.1 has no exact binary value, 3.4028235e38 is the largest
    // float, and 16777217 is one past 2^24, where the literal already rounds to 16777216.
    const float values[] = {0.1f, 41.3f, 1e-7f, 3.4028235e38f, -0.0f, 16777217.0f};
    for (float value : values) {
        analytics.DesignEvent("v", value);
    }

    const std::vector<json> lines = FileLines(path);
    // Without Initialize() there is no session start in the file, so line i belongs to value i.
    ASSERT_EQ(lines.size(), std::size(values));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["value"].get<float>(), values[i]) << lines[i].dump();
    }
}

TEST_F(AnalyticsTest, EventsBeforeInitializeWarnOnceAndAreStillKept) {
    const auto path = Folder() / "analytics.jsonl";
    ASSERT_TRUE(analytics.OpenFile(path));

    analytics.DesignEvent("early");
    analytics.DesignEvent("early again");
    analytics.Initialize();
    analytics.DesignEvent("late");

    // One warning for the two early events; it is not repeated.
    const std::vector<LogLine> expected = {
        {LogLevel::Warning, "analytics event sent before Initialize(); recorded anyway"}};
    EXPECT_EQ(log.Lines(), expected);
    // All three design events are kept, the early ones too.
    EXPECT_EQ(analytics.Events().size(), 3u);
    EXPECT_EQ(FileLines(path).size(), 4u) << "the three and the session's start";
}

TEST_F(AnalyticsTest, ANonFiniteDesignValueIsDroppedWithAWarning) {
    analytics.Initialize();
    analytics.DesignEvent("timeOn0001", std::numeric_limits<float>::quiet_NaN());

    // Only the value is dropped. JSON has no way to write NaN, so the event goes on with its name
    // alone.
    ASSERT_EQ(analytics.Events().size(), 1u);
    EXPECT_FALSE(analytics.Events()[0].value);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
}

TEST_F(AnalyticsTest, InvalidUtf8InANameStillGivesAValidLine) {
    const auto path = Folder() / "analytics.jsonl";
    analytics.Initialize();
    ASSERT_TRUE(analytics.OpenFile(path));

    // The byte 0xFF cannot occur in UTF-8. It comes back as U+FFFD, the replacement character,
    // whose three bytes are EF BF BD, and the rest of the name is untouched.
    analytics.DesignEvent("bad\xff name");

    const std::vector<json> lines = FileLines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "bad\xEF\xBF\xBD name");
}

TEST_F(AnalyticsTest, AFailedWriteIsOneErrorAndRecordingGoesOn) {
    analytics.Initialize();
    // On Linux this device opens normally but fails every write as if the disk were full, so the
    // error can only come from writing.
    ASSERT_TRUE(analytics.OpenFile("/dev/full"));

    analytics.DesignEvent("a");
    analytics.DesignEvent("b");

    // The second event meets the file that already failed: it is still kept in memory and adds no
    // second error.
    EXPECT_EQ(analytics.Events().size(), 2u);
    const std::vector<LogLine> expected = {
        {LogLevel::Error,
         "cannot write analytics file \"/dev/full\"; further events are only kept in memory"}};
    EXPECT_EQ(log.Lines(), expected);
}

TEST_F(AnalyticsTest, AFileThatCannotBeOpenedIsAnError) {
    // The missing folder is not created; the call returns false and logs a single error.
    EXPECT_FALSE(analytics.OpenFile(Folder() / "no-such-folder" / "analytics.jsonl"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
}

}  // namespace

// The collector refuses a whole batch for one string over its length, so the game cuts each at
// the collector's limit, never inside a character ("é" is two bytes).
TEST_F(AnalyticsTest, TextsPastTheCollectorsLimitsAreCutOnACharactersBoundary) {
    struct Case {
        const char* field;
        std::size_t limit;
    };
    for (const Case& cut : {Case{"name", 256}, Case{"message", 4096}, Case{"report", 65536}}) {
        // The single leading byte puts each two-byte character at an odd offset, so an even limit
        // falls inside one. At 256 the character on bytes 255 and 256 would be split, and the cut
        // has to step back to 255 bytes.
        std::string text = "a";
        while (text.size() < cut.limit + 10) {
            text += "\xC3\xA9";
        }
        if (std::string_view(cut.field) == "name") {
            analytics.DesignEvent(text);
        } else if (std::string_view(cut.field) == "message") {
            analytics.ErrorEvent(ErrorSeverity::Error, text);
        } else {
            // The message stays short here so that only the report reaches its limit.
            analytics.ErrorEvent(ErrorSeverity::Error, "m", text);
        }
        const AnalyticsEvent& sent = analytics.Events().back();
        const std::string& kept = std::string_view(cut.field) == "name"      ? sent.name
                                  : std::string_view(cut.field) == "message" ? sent.message
                                                                             : sent.report;
        // One byte under the limit, as all three limits are even; a cut at the limit itself would
        // leave half a character at the end.
        EXPECT_EQ(kept, text.substr(0, cut.limit - 1)) << cut.field;
    }
}

}  // namespace engine
