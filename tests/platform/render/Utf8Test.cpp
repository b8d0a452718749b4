/*
 * Checks DecodeUtf8 against byte strings with known code points, both valid text and malformed
 * sequences. Input that cannot be decoded must turn into replacement characters without swallowing
 * the valid text around it.
 */
#include "platform/render/Utf8.hpp"

#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct DecodeCase {
    const char* name;
    // A std::string with an explicit length can carry a zero byte, which a C string would end at.
    std::string bytes;
    std::u32string expected;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

class DecodeUtf8Test : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Test, DecodesOrReplaces) {
    EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().expected);
}

constexpr char32_t R = kReplacementCharacter;

// A malformed sequence gives one replacement together with its continuation bytes, so C0 AF yields
// one, while FF FE holds two bad lead bytes and yields two. After a cut-short sequence, the x that
// interrupts it is kept.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DecodeUtf8Test,
    testing::Values(
        DecodeCase{"Empty", "", U""}, DecodeCase{"Ascii", "Level 12", U"Level 12"},
        DecodeCase{"Cyrillic", "\xD0\xA3\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB5\xD0\xBD\xD1\x8C",
                   U"\u0423\u0440\u043E\u0432\u0435\u043D\u044C"},
        DecodeCase{"ThreeAndFourBytes", "\xE2\x82\xAC\xF0\x9F\x8D\xB3", U"\u20AC\U0001F373"},
        DecodeCase{"StrayContinuation", "a\x80z", std::u32string{U'a', R, U'z'}},
        DecodeCase{"InvalidLeadBytes", "\xFF\xFE", std::u32string{R, R}},
        DecodeCase{"OverlongSlash", "\xC0\xAF", std::u32string{R}},
        DecodeCase{"OverlongThreeByte", "\xE0\x80\xAF", std::u32string{R}},
        DecodeCase{"Surrogate", "\xED\xA0\x80", std::u32string{R}},
        DecodeCase{"AboveUnicode", "\xF4\x90\x80\x80", std::u32string{R}},
        DecodeCase{"CutShortAtEnd", "ok\xE2\x82", std::u32string{U'o', U'k', R}},
        DecodeCase{"CutShortThenAscii", "\xE2\x82x", std::u32string{R, U'x'}},
        DecodeCase{"EmbeddedNul", std::string("a\0b", 3), std::u32string{U'a', 0, U'b'}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
