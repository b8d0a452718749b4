// A replay file as a device or a careless command line can hand it over: every one is refused
// with one line naming it, at once, and never half played.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "HostileFiles.hpp"
#include "TestGame.hpp"
#include "platform/input/InputRecording.hpp"

namespace engine {
namespace {

using testing_support::Hostile;

// One kind of bad file paired with the refusal it must get.
struct HostileReplay {
    Hostile kind;
    std::string refusal;  // what follows the file's name in the one line
};

// Found by googletest through the parameter's namespace, so a failing case is shown by name and
// not as raw bytes.
void PrintTo(const HostileReplay& value, std::ostream* out) {
    *out << testing_support::HostileName(value.kind);
}

class ReplayFile : public ::testing::TestWithParam<HostileReplay> {
protected:
    // Anyone may read here, so only the file's own mode keeps a player's process out.
    void SetUp() override {
        std::filesystem::permissions(folder_.Path(), std::filesystem::perms::all);
    }

    static std::string GoodRecording() {
        std::string text;
        for (std::int64_t number = 0; number < 3; ++number) {
            RecordedFrame frame;
            frame.frame = number;
            frame.delta = 1.0F / 60.0F;
            frame.input.screenSize = {540, 960};
            text += RecordedFrameLine(frame) + "\n";
        }
        return text;
    }

    testing_support::TempFolder folder_;
};

TEST_P(ReplayFile, IsRefusedWithOneLineAtOnce) {
    const auto path = folder_.Path() / "run.jsonl";
    // Passes the reader's own size limit, so the oversize file is built against the same constant
    // that LoadRecording's callers see.
    testing_support::MakeHostile(GetParam().kind, path, GoodRecording(), kRecordingReadLimit.bytes);

    // The check reports by its return value and std::cerr, and only the outer EXPECT_TRUE records
    // a failure with googletest.
    EXPECT_TRUE(testing_support::RunAsPlayer([&] {
        const auto loaded = LoadRecording(path);
        const auto* refusal = std::get_if<std::string>(&loaded);
        const std::string expected = path.string() + ": " + GetParam().refusal;
        // The null test comes first so that the others may follow the pointer. rfind with position
        // 0 matches only at the start, which lets parser detail follow the expected text. The
        // length cap keeps file content from flooding the message.
        if (refusal == nullptr || refusal->rfind(expected, 0) != 0 ||
            refusal->find('\n') != std::string::npos || refusal->size() > 400) {
            std::cerr << "got " << (refusal ? *refusal : std::string("frames")) << "\n";
            return false;
        }
        return true;
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReplayFile,
    ::testing::Values(
        HostileReplay{Hostile::Folder, "cannot read: a folder, not a regular file"},
        HostileReplay{Hostile::Fifo, "cannot read: a FIFO (named pipe), not a regular file"},
        HostileReplay{Hostile::DevZeroLink, "cannot read: a character device, not a regular file"},
        HostileReplay{Hostile::Unreadable, "cannot read: Permission denied"},
        HostileReplay{Hostile::Oversize, "cannot read: over 128 MiB, the limit for a recording"},
        HostileReplay{Hostile::Truncated, "line 2: cut short: the last line has no line break"},
        HostileReplay{Hostile::RandomBytes, "line 1: parse error at line 1, column 1"}),
    [](const ::testing::TestParamInfo<HostileReplay>& info) {
        // Googletest builds test names from this, so HostileName has to give distinct names made
        // of letters, digits and underscores.
        return testing_support::HostileName(info.param.kind);
    });

// 10 * 1024 * 1024 is the 10485760 in the message, of which only the first 40 characters are
// quoted. The object has no "frame" either, so the expected text also fixes that the unknown field
// is reported ahead of the missing one.
TEST(ReplayReader, AHugeUnknownFieldIsQuotedAsAShortExcerpt) {
    const std::string huge(10 * 1024 * 1024, 'f');
    const auto read = ReadRecording("{\"" + huge + "\": 1}\n");
    ASSERT_TRUE(std::holds_alternative<RecordingFault>(read));
    EXPECT_EQ(std::get<RecordingFault>(read).what,
              "unknown field \"" + std::string(40, 'f') + "...\" (10485760 bytes)");
}

}  // namespace
}  // namespace engine
