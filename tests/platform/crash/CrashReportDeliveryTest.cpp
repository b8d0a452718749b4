/*
 * Crashes real child processes and checks, through the files they leave in a data folder, that the
 * next start of the game sends the crash as one critical analytics event. Each test runs at least
 * two processes in turn on the same folder: one that dies by a signal, then the game for a single
 * frame. The helpers read the report text that arrived in analytics.jsonl and look for the module,
 * frame and log lines in it. Whatever concerns the report file itself has to be checked before the
 * second start, because a delivered report is removed.
 */
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChildProcess.hpp"
#include "TempFolder.hpp"

namespace engine {
namespace {

using json = nlohmann::json;

struct CrashCase {
    const char* kind;
    int signal;
    const char* message;   // the event's whole message
    const char* function;  // the crashing function, as its frame line names it
};

// `kind` is passed to the crashing program and must be a key of its table. An uncaught exception
// ends in std::terminate, which aborts, so it is listed under SIGABRT, and running off the stack
// under SIGSEGV. Messages name the function without its parameters while frame lines carry them;
// the path type is spelled as libstdc++ names it.
const CrashCase kCrashes[] = {
    {"segv", SIGSEGV, "crash: SIGSEGV in on_purpose::WriteThroughNull",
     "on_purpose::WriteThroughNull()"},
    {"abort", SIGABRT, "crash: SIGABRT in on_purpose::Abort", "on_purpose::Abort()"},
    {"fpe", SIGFPE, "crash: SIGFPE in on_purpose::DivideByZero", "on_purpose::DivideByZero()"},
    {"bus", SIGBUS, "crash: SIGBUS in on_purpose::ReadPastMappedFile",
     "on_purpose::ReadPastMappedFile(std::filesystem::__cxx11::path const&)"},
    {"exception", SIGABRT,
     "crash: uncaught std::runtime_error (thrown on purpose) in on_purpose::ThrowUncaught",
     "on_purpose::ThrowUncaught()"},
    {"stack-overflow", SIGSEGV, "crash: SIGSEGV in on_purpose::Recurse",
     "on_purpose::Recurse(int)"},
};

void PrintTo(const CrashCase& crash, std::ostream* out) {
    *out << crash.kind;
}

// A text that ends in a newline gives no empty last line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// "module 0 BUILDID 0xBASE PATH": the program itself, with its 20-byte build id.
bool ListsTheProgram(const std::string& report, std::string_view program) {
    for (const std::string& line : Lines(report)) {
        // Missing words stay empty, so a short line fails the checks below. Twenty bytes make 40
        // hex digits, and the path is read only up to its first space.
        std::istringstream words(line);
        std::string key, index, buildId, base, path;
        words >> key >> index >> buildId >> base >> path;
        if (key == "module" && index == "0" && buildId.size() == 40 &&
            buildId.find_first_not_of("0123456789abcdef") == std::string::npos &&
            base.starts_with("0x") && path.ends_with(program)) {
            return true;
        }
    }
    return false;
}

// "frame 0xADDRESS 0 0xOFFSET in FUNCTION...": a frame in the program, named.
bool HasNamedFrame(const std::string& report, const std::string& function) {
    for (const std::string& line : Lines(report)) {
        std::istringstream words(line);
        std::string key, address, module, offset, in;
        words >> key >> address >> module >> offset >> in;
        const std::string named = " in " + function;
        const std::size_t at = line.find(named);
        // The name must be followed by a space or the end of the line: looking for "main", the
        // line "... in main at x.cpp:3" counts and "... in mainLoop" does not.
        if (key == "frame" && address.starts_with("0x") && module == "0" &&
            offset.starts_with("0x") && in == "in" && at != std::string::npos &&
            (at + named.size() == line.size() || line[at + named.size()] == ' ')) {
            return true;
        }
    }
    return false;
}

class CrashReportDelivery : public testing::TempFolderTest {
protected:
    std::filesystem::path Data() const { return Folder() / "data"; }
    std::filesystem::path Report() const { return Data() / "crash-report.txt"; }

    // The game, headless, for one frame on the data folder: it sends what a crash left there.
    void StartTheGameAgain() {
        // Run waits for the process to end, so its files are complete when this returns. The
        // ASSERTs leave only this helper, not the test that called it.
        const testing::Ended ended = testing::Run(
            {GAME_EXECUTABLE, "--headless", "--frames", "1", "--data-dir", Data().string()},
            Folder() / "game.err");
        ASSERT_FALSE(ended.signaled) << ReadFile(Folder() / "game.err");
        ASSERT_EQ(ended.status, 0) << ReadFile(Folder() / "game.err");
    }

    // Each line of the file is one JSON event, and a torn line throws and fails the test.
    std::vector<json> CriticalErrors() const {
        std::vector<json> errors;
        std::istringstream in(ReadFile(Data() / "analytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            const json event = json::parse(line);
            if (event.value("type", "") == "error" && event.value("severity", "") == "critical") {
                errors.push_back(event);
            }
        }
        return errors;
    }
};

class CrashOnPurpose : public CrashReportDelivery,
                       public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashOnPurpose, TheNextStartSendsTheSymbolizedReportAndRemovesIt) {
    const CrashCase& crash = GetParam();
    const testing::Ended ended =
        testing::Run({CRASH_ON_PURPOSE, crash.kind, Data().string()}, Folder() / "crash.err");
    ASSERT_TRUE(ended.signaled) << "exit status " << ended.status << ": "
                                << ReadFile(Folder() / "crash.err");
    // The crash handler has to let the signal kill the process after writing its report; an
    // ordinary exit would leave `signaled` false.
    EXPECT_EQ(ended.signal, crash.signal) << "the default handling ends the process";
    ASSERT_TRUE(std::filesystem::is_regular_file(Report()));
    // A leftover .tmp would mean the report was not finished under its final name.
    EXPECT_FALSE(std::filesystem::exists(Data() / "crash-report.txt.tmp"));

    StartTheGameAgain();

    const std::vector<json> errors = CriticalErrors();
    ASSERT_EQ(errors.size(), 1u) << ReadFile(Data() / "analytics.jsonl");
    EXPECT_EQ(errors[0]["message"], crash.message);
    const std::string report = errors[0]["report"];
    EXPECT_TRUE(report.starts_with("Pan Dash crash report 1\nbuild " GAME_VERSION "\n")) << report;
    EXPECT_TRUE(ListsTheProgram(report, "/crash_on_purpose")) << report;
    EXPECT_TRUE(HasNamedFrame(report, crash.function)) << report;
    // The newlines on both sides make this match a whole line of the report.
    EXPECT_NE(
        report.find(std::string("\nlog [info] about to crash on purpose: ") + crash.kind + "\n"),
        std::string::npos)
        << report;
    EXPECT_TRUE(report.ends_with("\nend\n"));
    EXPECT_FALSE(std::filesystem::exists(Report()));
    EXPECT_FALSE(std::filesystem::exists(Data() / "crash-report.txt.corrupt"));
    EXPECT_NE(
        ReadFile(Data() / "game.log").find(std::string("crash report sent: ") + crash.message),
        std::string::npos);

    // The events of earlier starts stay in the file, so a report sent again would make the count
    // two.
    StartTheGameAgain();
    EXPECT_EQ(CriticalErrors().size(), 1u) << "a report is sent once";
}

INSTANTIATE_TEST_SUITE_P(Kinds, CrashOnPurpose, ::testing::ValuesIn(kCrashes),
                         [](const ::testing::TestParamInfo<CrashCase>& info) {
                             std::string name = info.param.kind;
                             // GoogleTest allows only letters, digits and underscores here, so
                             // "stack-overflow" becomes "stack_overflow".
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The shipped game's own handler: a SIGSEGV from outside while it plays is reported with the
// game's frames and its last log lines.
TEST_F(CrashReportDelivery, TheGameKilledBySigsegvReportsItAtItsNextStart) {
    // Started without a frame limit and without waiting, so that it is still running when the
    // signal is sent.
    const pid_t game = testing::Start(
        {GAME_EXECUTABLE, "--headless", "--data-dir", Data().string()}, Folder() / "game.err");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The awaited line shows that the game is up, and it is also the log line the report must
    // contain below. The deadline keeps a game that never logs it from hanging the test.
    while (ReadFile(Data() / "game.log").find("ads: Banner shown") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(game, SIGSEGV);
    const testing::Ended ended = testing::Wait(game);
    ASSERT_TRUE(ended.signaled);
    EXPECT_EQ(ended.signal, SIGSEGV);

    StartTheGameAgain();

    const std::vector<json> errors = CriticalErrors();
    ASSERT_EQ(errors.size(), 1u);
    // The signal may interrupt any function, so the name after "in" is left open and only main,
    // further up the stack, is asked for.
    EXPECT_TRUE(std::string(errors[0]["message"]).starts_with("crash: SIGSEGV in ")) << errors[0];
    const std::string report = errors[0]["report"];
    // On Linux code 0 marks a signal sent by a process with kill. The line ends right after it, so
    // no fault address is given.
    EXPECT_NE(report.find("\nsignal 11 SIGSEGV code 0\n"), std::string::npos) << report;
    EXPECT_TRUE(HasNamedFrame(report, "main")) << report;
    EXPECT_NE(report.find("\nlog [info] ads: Banner shown\n"), std::string::npos) << report;
    EXPECT_FALSE(std::filesystem::exists(Report()));
}

}  // namespace
}  // namespace engine
