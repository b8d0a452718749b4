/*
 * Tests the crash report inside one process, stage by stage: text written into a fixed buffer, a
 * whole report written from known facts, the same text parsed back, its frames named, and a file
 * left in a folder delivered as an analytics event. The parser returns either a report or a string
 * naming the fault, and the tests check both sides. WrittenReport starts from the real writer's
 * output, while the broken and pending reports are put together by hand from a common head. The
 * delivery tests then compare the events, the log lines and what remains in the folder.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostileFiles.hpp"
#include "TempFolder.hpp"
#include "platform/crash/CrashDelivery.hpp"
#include "platform/crash/CrashReport.hpp"
#include "platform/crash/CrashReportText.hpp"
#include "platform/crash/FixedText.hpp"
#include "platform/crash/ModuleMap.hpp"
#include "platform/crash/Symbolizer.hpp"

// A function of this program for the report to name.
extern "C" __attribute__((noinline)) int crash_report_test_marker(int value) {
    // C linkage keeps the symbol unmangled, so the tests can look for the plain name, and noinline
    // keeps calls from being folded away.
    return value * 3 + 1;
}

namespace engine::crash {
namespace {

TEST(FixedText, WritesNumbersWithoutTheLibraryAndSaysWhenItIsFull) {
    std::array<char, 64> buffer{};
    FixedText text(buffer);
    // The smallest 64-bit value is the hard case for a number writer, since its magnitude does not
    // fit the signed type and cannot be had by negating it.
    text.Decimal(std::numeric_limits<std::int64_t>::min()).Append(' ').Decimal(0).Append(' ');
    text.Hex(0).Append(' ').Hex(0xdeadbeef0).Append(' ');
    const unsigned char bytes[] = {0x00, 0x7f, 0xab};
    text.HexBytes(bytes).Append(' ').OneLine("two\nlines\x1b");
    // Hex writes a prefix and no leading zeros, HexBytes two digits for each byte without a
    // prefix, and OneLine turns the newline and the escape character into '?' so that the text
    // cannot start a new line.
    EXPECT_EQ(text.View(), "-9223372036854775808 0 0x0 0xdeadbeef0 007fab two?lines?");
    EXPECT_FALSE(text.Truncated());

    // Text that does not fit is cut, not dropped: of "12345" the four bytes keep "1234", with no
    // room set aside for a terminator.
    std::array<char, 4> small{};
    FixedText full(small);
    full.Append("12345");
    EXPECT_EQ(full.View(), "1234");
    EXPECT_TRUE(full.Truncated());
}

// The handler's own writer and a stack of known frames: what the next start reads back, and
// the functions it names.
class WrittenReport : public ::testing::Test {
protected:
    // Builds the report afresh for each test. The modules are captured before writing, because the
    // writer needs them to turn addresses into module offsets. The first frame is the marker's own
    // address and the second, 0x10, lies in no module, so both forms of a frame line occur.
    void SetUp() override {
        modules->Capture({});
        log.Add("[info] first line");
        log.Add("[error] second line");
        frames = {reinterpret_cast<void*>(&crash_report_test_marker),
                  reinterpret_cast<void*>(0x10)};
        CrashFacts facts;
        facts.build = "9.9";
        facts.unixTime = 1767552000;
        facts.signal = 11;
        facts.code = 1;
        facts.hasFaultAddress = true;
        facts.faultAddress = 0x8;
        facts.frames = frames;
        FixedText out(buffer);
        WriteCrashReport(out, facts, *modules, &log);
        text = std::string(out.View());
    }

    std::unique_ptr<ModuleMap> modules = std::make_unique<ModuleMap>();
    RecentLogLines log;
    std::vector<void*> frames;
    std::array<char, 65536> buffer{};
    std::string text;
};

TEST_F(WrittenReport, ReadsBackWithItsModulesFramesAndLogLines) {
    auto parsed = ParseCrashReport(text);
    // The fault text is fetched only when the check fails; on success the variant holds no string
    // and std::get would throw.
    ASSERT_TRUE(std::holds_alternative<CrashReport>(parsed)) << std::get<std::string>(parsed);
    const CrashReport& report = std::get<CrashReport>(parsed);
    EXPECT_EQ(report.build, "9.9");
    EXPECT_EQ(report.signal, 11);
    EXPECT_EQ(report.signalName, "SIGSEGV");
    EXPECT_FALSE(report.uncaughtException);
    // Two frames give one module: the marker belongs to the program and 0x10 to nothing.
    ASSERT_EQ(report.modules.size(), 1u) << text;
    EXPECT_EQ(report.modules[0].index, 0u) << "the program itself";
    EXPECT_EQ(report.modules[0].buildId.size(), 40u);
    ASSERT_EQ(report.frames.size(), 2u);
    EXPECT_EQ(report.frames[0].address, reinterpret_cast<std::uintptr_t>(frames[0]));
    EXPECT_EQ(report.frames[0].module, 0u);
    // The offset is counted from the module's base, so a frame at 0x5010 in a module loaded at
    // 0x5000 has offset 0x10. It stays the same when the program is loaded elsewhere.
    EXPECT_EQ(report.frames[0].offset, report.frames[0].address - report.modules[0].base);
    EXPECT_FALSE(report.frames[1].module) << "an address in no module";
    EXPECT_NE(text.find("\nsignal 11 SIGSEGV code 1 address 0x8\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nlog [info] first line\nlog [error] second line\nend\n"),
              std::string::npos)
        << text;
}

TEST_F(WrittenReport, NamesTheFrameInTheProgramAndKeepsEveryLine) {
    const CrashReport report = std::get<CrashReport>(ParseCrashReport(text));
    Symbolizer symbolizer("");
    const SymbolizedReport symbolized = SymbolizeReport(report, symbolizer, "");
    EXPECT_EQ(symbolized.message, "crash: SIGSEGV in crash_report_test_marker");
    // With line tables (the sanitized build has them) the frame names its source line too.
    const std::size_t named = symbolized.text.find(" in crash_report_test_marker");
    ASSERT_NE(named, std::string::npos) << symbolized.text;
    // The rest of the marker's line, from " in " up to its newline.
    const std::string rest =
        symbolized.text.substr(named, symbolized.text.find('\n', named) - named);
    EXPECT_TRUE(rest == " in crash_report_test_marker" ||
                (rest.starts_with(" in crash_report_test_marker at ") &&
                 rest.find("/CrashReportFileTest.cpp:") != std::string::npos))
        << rest;
    // Names are added to the frame lines themselves, so the number of lines must not change.
    EXPECT_EQ(std::count(symbolized.text.begin(), symbolized.text.end(), '\n'),
              std::count(text.begin(), text.end(), '\n'));
}

TEST_F(WrittenReport, ASymbolFromAFileOfAnotherBuildIsNeverUsed) {
    CrashReport report = std::get<CrashReport>(ParseCrashReport(text));
    // Well formed but not the program's id. The path still leads to the real file, so only the id
    // can be the reason for refusing the symbol.
    report.modules[0].buildId = std::string(40, '0');
    Symbolizer symbolizer("");
    EXPECT_FALSE(symbolizer.Lookup(report.modules[0], report.frames[0].offset, false));
}

// As a shipped, stripped game reads its own report: no function names, the program's frame
// still named by its file and offset for the studio to look up.
TEST_F(WrittenReport, AnUnnamedFrameOfTheProgramIsNamedByItsFileAndOffset) {
    CrashReport report = std::get<CrashReport>(ParseCrashReport(text));
    // The wrong build id makes the frame unnameable, standing for a program without symbols.
    report.modules[0].buildId = std::string(40, '0');
    Symbolizer symbolizer("");
    const SymbolizedReport symbolized = SymbolizeReport(report, symbolizer, "");
    // Room for the prefix and the 16 digits of a 64-bit offset, written by the same code as the
    // report's numbers. The message expected below also depends on the name of the test
    // executable.
    std::array<char, 24> offset{};
    FixedText hex(offset);
    hex.Hex(report.frames[0].offset);
    EXPECT_EQ(symbolized.message,
              "crash: SIGSEGV in crash_report_file_tests+" + std::string(hex.View()));
}

TEST_F(WrittenReport, TheHomeFolderIsShownAsATilde) {
    const CrashReport report = std::get<CrashReport>(ParseCrashReport(text));
    const std::string program = report.modules[0].path;
    // The folder holding the test program plays the home folder, so a program at /work/build/tests
    // is expected as ~/tests.
    const std::string home = program.substr(0, program.rfind('/'));
    Symbolizer symbolizer(home);
    const SymbolizedReport symbolized = SymbolizeReport(report, symbolizer, home);
    EXPECT_EQ(symbolized.text.find(home + "/"), std::string::npos) << symbolized.text;
    EXPECT_NE(symbolized.text.find(" ~/"), std::string::npos) << symbolized.text;

    // Only the whole folder: a home whose name starts the program's folder name is not it.
    const std::string shorter = home.substr(0, home.size() - 1);
    const SymbolizedReport other = SymbolizeReport(report, symbolizer, shorter);
    EXPECT_NE(other.text.find(" " + program + "\n"), std::string::npos) << other.text;
}

// A report text and the exact fault the parser must give for it.
struct BrokenReport {
    const char* name;
    std::string text;
    const char* fault;
};

const std::string kHead = "Pan Dash crash report 1\nbuild 1\ntime 0\nsignal 11 SIGSEGV code 1\n";

// A report counts as whole only with a last line "end" that has its newline, so both a missing and
// a torn one are refused. A fault of the whole text, such as no signal line, carries no line
// number. The huge offset does not fit 64 bits and must be refused, not wrapped around.
const BrokenReport kBrokenReports[] = {
    {"Empty", "", "line 1: not a crash report"},
    {"OtherHeader", "Some other file\nend\n", "line 1: not a crash report"},
    {"NoEnd", kHead, "line 4: cut short, no \"end\""},
    {"LastLineTorn", kHead + "end", "line 5: cut short"},
    {"UnknownLine", kHead + "colour blue\nend\n", "line 5: unknown line \"colour\""},
    {"SignalNotANumber", "Pan Dash crash report 1\nsignal eleven SIGSEGV\nend\n",
     "line 2: the signal is not a number"},
    {"NoSignal", "Pan Dash crash report 1\nbuild 1\nend\n", "no signal line"},
    {"BuildIdNotHex", kHead + "module 0 xyz 0x0 /game\nend\n",
     "line 5: the module's build id is not hex digits"},
    {"FrameAddressNotHex", kHead + "frame 1234 - -\nend\n",
     "line 5: the frame's address is not a hex number"},
    {"FrameInAnUnlistedModule", kHead + "module 0 - 0x0 /game\nframe 0x10 1 0x10\nend\n",
     "line 6: the frame names module 1, which is not listed"},
    {"HugeOffset", kHead + "module 0 - 0x0 /game\nframe 0x10 0 0x1ffffffffffffffff\nend\n",
     "line 6: the frame's module or offset is not a number"},
};

class BrokenReports : public ::testing::TestWithParam<BrokenReport> {};

TEST_P(BrokenReports, AreRefusedNamingTheFirstFault) {
    const auto parsed = ParseCrashReport(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_EQ(std::get<std::string>(parsed), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenReports, ::testing::ValuesIn(kBrokenReports),
                         [](const auto& info) { return std::string(info.param.name); });

// What the next start does with the file a crash left, short of naming its frames.
class PendingReport : public engine::testing::TempFolderTest {
protected:
    // The base goes first, as the events file is opened in its folder. That open file is a
    // condition for sending: without it the report is left waiting.
    void SetUp() override {
        TempFolderTest::SetUp();
        log.SetEchoToStderr(false);
        analytics.Initialize();
        analytics.OpenFile(Folder() / "analytics.jsonl");
    }

    std::filesystem::path Report() const { return Folder() / "crash-report.txt"; }

    std::size_t ErrorEvents() const {
        return static_cast<std::size_t>(std::count_if(
            analytics.Events().begin(), analytics.Events().end(),
            [](const AnalyticsEvent& event) { return event.type == AnalyticsEventType::Error; }));
    }

    // Declared before `analytics`, which takes it in its constructor.
    Log log;
    Analytics analytics{log};
};

// Its only frame lies in no module, so there is nothing to name: the text is sent exactly as it
// was in the file, and the message stops at the signal.
const std::string kGoodReport = kHead + "frame 0x10 - -\nlog [info] played\nend\n";

TEST_F(PendingReport, IsSentWithItsTextAndRemoved) {
    WriteFile(Report(), kGoodReport);
    DeliverPendingCrashReport(Folder(), "", log, analytics);
    ASSERT_EQ(ErrorEvents(), 1u);
    const AnalyticsEvent& event = analytics.Events().back();
    EXPECT_EQ(event.severity, ErrorSeverity::Critical);
    EXPECT_EQ(event.message, "crash: SIGSEGV");
    EXPECT_EQ(event.report, kGoodReport);
    EXPECT_FALSE(std::filesystem::exists(Report()));
    // The report's newlines are escaped in the file, which keeps the event on one line; the text
    // looked for holds a backslash and an n.
    EXPECT_NE(
        ReadFile(Folder() / "analytics.jsonl").find("\"report\":\"Pan Dash crash report 1\\n"),
        std::string::npos);
}

TEST_F(PendingReport, WaitsForALaterStartWithoutAnEventsFile) {
    WriteFile(Report(), kGoodReport);
    // With no file to write to, the event would not outlast the process, so the report must stay
    // untouched and only a warning is logged.
    analytics.CloseFile();
    DeliverPendingCrashReport(Folder(), "", log, analytics);
    EXPECT_EQ(ErrorEvents(), 0u);
    EXPECT_EQ(ReadFile(Report()), kGoodReport);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
}

TEST_F(PendingReport, AnInterruptedWriteIsRemovedAndNothingSent) {
    // Only the temporary file is there, with no finished report beside it.
    WriteFile(Folder() / "crash-report.txt.tmp", kHead);
    DeliverPendingCrashReport(Folder(), "", log, analytics);
    EXPECT_EQ(ErrorEvents(), 0u);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "crash-report.txt.tmp"));
}

TEST_F(PendingReport, ALongLogLosesItsOldestLinesToFitTheEvent) {
    std::string text = kHead;
    // Each line takes about 220 bytes, so 400 of them make roughly 88,000. The ASSERT below stops
    // the test if the limit ever grows past that, when nothing would be cut any more.
    for (int i = 0; i < 400; ++i) {
        text += "log [info] line " + std::to_string(i) + " " + std::string(200, 'x') + "\n";
    }
    text += "end\n";
    ASSERT_GT(text.size(), kLongestReport);
    Symbolizer symbolizer("");
    const CrashReport report = std::get<CrashReport>(ParseCrashReport(text));
    const SymbolizedReport symbolized = SymbolizeReport(report, symbolizer, "");
    EXPECT_LE(symbolized.text.size(), kLongestReport);
    EXPECT_EQ(symbolized.text.find("log [info] line 0 "), std::string::npos);
    EXPECT_NE(symbolized.text.find("log [info] line 399 "), std::string::npos);
    // The cut is made among the log lines, so the shortened report still closes with its "end"
    // line.
    EXPECT_TRUE(symbolized.text.ends_with("\nend\n"));
}

using testing_support::Hostile;

class HostileReport : public PendingReport, public ::testing::WithParamInterface<Hostile> {};

// Whatever stands at the report's path, delivery must return, log a single error and move the
// thing aside, so that the next start does not meet it again.
TEST_P(HostileReport, IsOneLineKeptAsideAndNothingSent) {
    testing_support::MakeHostile(GetParam(), Report(), kGoodReport, kLongestReport);
    DeliverPendingCrashReport(Folder(), "", log, analytics);
    EXPECT_EQ(ErrorEvents(), 0u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Lines()[0].text.starts_with("crash report \"" + Report().string() + "\": "))
        << log.Lines()[0].text;
    EXPECT_TRUE(log.Lines()[0].text.ends_with("; kept aside as \"crash-report.txt.corrupt\""))
        << log.Lines()[0].text;
    // symlink_status looks at the link itself. Plain exists would follow a link to its target and
    // say nothing about whether the link was moved.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Report())));
    EXPECT_TRUE(std::filesystem::exists(
        std::filesystem::symlink_status(Folder() / "crash-report.txt.corrupt")));
}

// A plain read would block on a FIFO that has no writer and would never reach the end of
// /dev/zero, so these kinds also show that delivery does not hang at start.
INSTANTIATE_TEST_SUITE_P(Kinds, HostileReport,
                         ::testing::Values(Hostile::Folder, Hostile::Fifo, Hostile::DevZeroLink,
                                           Hostile::Oversize, Hostile::Truncated,
                                           Hostile::RandomBytes),
                         [](const auto& info) { return testing_support::HostileName(info.param); });

}  // namespace
}  // namespace engine::crash
