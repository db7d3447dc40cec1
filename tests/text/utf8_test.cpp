/*
 * Checks that bytes which are not printable, well-formed UTF-8 are shown as hex escapes, and that
 * decoding keeps enough to give the same bytes back. One table drives both checks, and a separate
 * test pins the code points that stand for stray bytes.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EscapeCase {
    const char* name;
    std::string bytes;
    std::string shown;
};

class Escape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, ShowsPrintableTextAsItIsAndEverythingElseAsHexBytes) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(utf8::escape(c.bytes), c.shown);
    // The bytes come back whole from their decoded form, whatever they are.
    EXPECT_EQ(utf8::encodeBytes(utf8::decodeBytes(c.bytes)), c.bytes);
}

// The name of a case becomes part of its test's name, so it must be unique and hold only letters
// and digits. "\x9b" is split from "2J" because a hex escape would take the 2 as a further digit,
// and the NUL case gives its length because the text would otherwise end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, Escape,
    ::testing::Values(EscapeCase{"Plain", "/saves/game 1.dbs", "/saves/game 1.dbs"},
                      EscapeCase{"Utf8", "caf\xc3\xa9 \xe2\x86\x93 \xf0\x9f\x99\x82",
                                 "caf\xc3\xa9 \xe2\x86\x93 \xf0\x9f\x99\x82"},
                      EscapeCase{"ClearScreen", "a\x1b[2Jb", "a\\x1b[2Jb"},
                      EscapeCase{"WindowTitle", "\x1b]0;title\x07", "\\x1b]0;title\\x07"},
                      EscapeCase{"LineBreaksTabDel", "\r\n\t\x7f", "\\x0d\\x0a\\x09\\x7f"},
                      EscapeCase{"Nul", std::string("a\0b", 3), "a\\x00b"},
                      EscapeCase{"C1Control",
                                 "\xc2\x9b"
                                 "2J",
                                 "\\xc2\\x9b2J"},
                      EscapeCase{"Latin1", "caf\xe9.dbs", "caf\\xe9.dbs"},
                      EscapeCase{"RawCsiByte",
                                 "\x9b"
                                 "2J",
                                 "\\x9b2J"},
                      EscapeCase{"OverlongEsc", "\xc0\x9b", "\\xc0\\x9b"},
                      EscapeCase{"EncodedSurrogate", "\xed\xb2\x80", "\\xed\\xb2\\x80"},
                      EscapeCase{"PastU10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
                      EscapeCase{"CutSequence", "\xe2\x86", "\\xe2\\x86"},
                      EscapeCase{"StrayContinuation", "\x80x", "\\x80x"}),
    [](const auto& p) { return std::string(p.param.name); });

// The first 0xE9 has no continuation byte after it, so it becomes 0xDC00 + 0xE9 = 0xDCE9, while C3
// A9 decodes to the real U+00E9.
TEST(DecodeBytes, StrayBytesTakeOneCodePointEachAndWellFormedTextDecodesAsUsual) {
    EXPECT_EQ(utf8::decodeBytes("\xe9t\xc3\xa9"), (std::u32string{0xDCE9, U't', 0xE9}));
    EXPECT_TRUE(utf8::mustEscape(0xDCE9));
    EXPECT_FALSE(utf8::mustEscape(0xE9));
    EXPECT_EQ(utf8::shownForm(0xDCE9), "\\xe9");
}

}  // namespace
