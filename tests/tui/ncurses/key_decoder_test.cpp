#include "tui/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_name.h"
#include "tui/core/keys.h"

namespace tui {
namespace {

using Status = TKeyDecoder::Status;

struct KeyCase {
    const char* bytes;
    std::uint16_t key;
};

class KeyDecoderKeys : public testing::TestWithParam<KeyCase> {};

// Each sequence, complete, decodes to its key using all its bytes, and every
// shorter prefix of it asks for more.
TEST_P(KeyDecoderKeys, DecodesWholeSequenceAndWaitsOnPrefixes) {
    const std::string bytes = GetParam().bytes;
    const TKeyDecoder::Result r = TKeyDecoder::decode(bytes, false);
    EXPECT_EQ(r.status, Status::Key);
    EXPECT_EQ(r.keyCode, GetParam().key) << std::hex << "got 0x" << r.keyCode;
    EXPECT_EQ(r.length, bytes.size());
    // Bytes after the key are left alone.
    EXPECT_EQ(TKeyDecoder::decode(bytes + "x", false), r);
    for (std::size_t n = 1; n < bytes.size(); ++n)
        EXPECT_EQ(TKeyDecoder::decode(bytes.substr(0, n), false).status, Status::Incomplete) << n;
}

const KeyCase kKeys[] = {
    // Alt-letters, either case.
    {"\x1bx", kbAltX},
    {"\x1b"
     "d",
     kbAltD},
    {"\x1b"
     "D",
     kbAltD},
    {"\x1bq", kbAltQ},
    {"\x1bo", kbAltO},
    // F1..F4: SS3, xterm CSI with modifiers, linux console.
    {"\x1bOP", kbF1},
    {"\x1bOQ", kbF2},
    {"\x1bOR", kbF3},
    {"\x1bOS", kbF4},
    {"\x1b[1;3R", kbAltF3},
    {"\x1b[1;5P", kbCtrlF1},
    {"\x1b[1;2Q", functionKey(2, 1)},
    {"\x1bO5P", kbCtrlF1},
    {"\x1b[P", kbF1},
    {"\x1b[[A", kbF1},
    {"\x1b[[E", kbF5},
    // vt220/xterm/rxvt numbered F-keys.
    {"\x1b[11~", kbF1},
    {"\x1b[14~", kbF4},
    {"\x1b[15~", kbF5},
    {"\x1b[17~", kbF6},
    {"\x1b[21~", kbF10},
    {"\x1b[23~", kbF11},
    {"\x1b[24~", kbF12},
    {"\x1b[13;3~", kbAltF3},
    {"\x1b[15;5~", kbCtrlF5},
    {"\x1b[17;2~", kbShiftF6},
    {"\x1b[21;2~", kbShiftF10},
    {"\x1b[21;5~", kbCtrlF10},
    {"\x1b[21;3~", kbAltF10},
    {"\x1b[24;5~", functionKey(12, 2)},
    {"\x1b[15;7~", kbCtrlF5},  // Ctrl-Alt: Ctrl wins
    {"\x1b[34~", kbShiftF10},
    {"\x1b[17$", kbShiftF6},
    {"\x1b[15^", kbCtrlF5},
    // Cursor keys.
    {"\x1b[A", kbUp},
    {"\x1b[B", kbDown},
    {"\x1b[C", kbRight},
    {"\x1b[D", kbLeft},
    {"\x1bOA", kbUp},
    {"\x1bOB", kbDown},
    {"\x1bOC", kbRight},
    {"\x1bOD", kbLeft},
    {"\x1b[1;5C", kbCtrlRight},
    {"\x1b[1;5D", kbCtrlLeft},
    {"\x1b[1;2A", kbUp},
    {"\x1b[H", kbHome},
    {"\x1b[F", kbEnd},
    {"\x1bOH", kbHome},
    {"\x1bOF", kbEnd},
    {"\x1b[1~", kbHome},
    {"\x1b[7~", kbHome},
    {"\x1b[4~", kbEnd},
    {"\x1b[8~", kbEnd},
    {"\x1b[1;5H", kbCtrlHome},
    {"\x1b[1;5F", kbCtrlEnd},
    {"\x1b[2~", kbIns},
    {"\x1b[3~", kbDel},
    {"\x1b[5~", kbPgUp},
    {"\x1b[6~", kbPgDn},
    {"\x1b[3;2~", kbShiftDel},
    {"\x1b[2;2~", kbShiftIns},
    {"\x1b[Z", kbShiftTab},
    {"\x1bOM", kbEnter},
};
std::string NameOf(const KeyCase& c) {
    return test::KeyName(c.key) + "_" + test::BytesName(c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyDecoderKeys, testing::ValuesIn(kKeys), test::CaseName());

struct EndCase {
    const char* bytes;
    TKeyDecoder::Result expected;
};

class KeyDecoderEdges : public testing::TestWithParam<EndCase> {};

TEST_P(KeyDecoderEdges, Decodes) {
    const std::string bytes = GetParam().bytes;
    const bool atEnd = bytes.size() > 0 && bytes.back() == '|';
    const std::string input = atEnd ? bytes.substr(0, bytes.size() - 1) : bytes;
    EXPECT_EQ(TKeyDecoder::decode(input, atEnd), GetParam().expected);
}

// A trailing '|' in the input marks the end of input (the escape delay ran out).
const EndCase kEdges[] = {
    // A lone ESC is the Esc key, but only once nothing more can follow.
    {"\x1b|", {Status::Key, kbEsc, 1}},
    {"\x1b", {Status::Incomplete, kbNoKey, 0}},
    // ESC ESC: the first one is the key, the second starts over.
    {"\x1b\x1b[A", {Status::Key, kbEsc, 1}},
    // ESC O with nothing after it was Alt-O; so were ESC P and ESC X
    // (Alt-Shift-P, Alt-Shift-X), which with more behind them start strings.
    {"\x1bO|", {Status::Key, kbAltO, 2}},
    {"\x1bX|", {Status::Key, kbAltX, 2}},
    {"\x1bP|", {Status::Key, kbAltP, 2}},
    {"\x1bX", {Status::Incomplete, kbNoKey, 0}},
    {"\x1bP", {Status::Incomplete, kbNoKey, 0}},
    // Sequences cut off by the escape delay are dropped whole.
    {"\x1b[|", {Status::Unknown, kbNoKey, 2}},
    {"\x1b[1;|", {Status::Unknown, kbNoKey, 4}},
    {"\x1b[15;5|", {Status::Unknown, kbNoKey, 6}},
    // Well-formed but unknown sequences are dropped whole, the rest kept.
    {"\x1b[99~x", {Status::Unknown, kbNoKey, 5}},
    {"\x1b[1;5X", {Status::Unknown, kbNoKey, 6}},
    {"\x1bOx", {Status::Unknown, kbNoKey, 3}},
    {"\x1b[[Z", {Status::Unknown, kbNoKey, 4}},
    {"\x1b[?1;2c", {Status::Unknown, kbNoKey, 7}},    // a device attributes reply
    {"\x1b[<0;3;2M", {Status::Unknown, kbNoKey, 9}},  // an SGR mouse report
    {"\x1b[M !!x", {Status::Unknown, kbNoKey, 6}},    // an X10 mouse report
    {"\x1b[M !", {Status::Incomplete, kbNoKey, 0}},
    // CSI sequences out of order run to their final byte and are dropped whole.
    {"\x1b[<0;-5;-5M1", {Status::Unknown, kbNoKey, 11}},  // a mouse report gone wrong
    {"\x1b[1-2~3", {Status::Unknown, kbNoKey, 6}},        // a digit after an intermediate
    {"\x1b[1;2:3A4", {Status::Unknown, kbNoKey, 8}},      // sub-parameters
    {"\x1b[12 ;3", {Status::Incomplete, kbNoKey, 0}},
    {"\x1bO1 2P5", {Status::Unknown, kbNoKey, 6}},
    // Control strings, whole up to their terminator ST (ESC \\), OSC also to BEL.
    {"\x1b]11;rgb:0000/0000/0000\x1b\\7", {Status::Unknown, kbNoKey, 25}},  // OSC
    {"\x1b]11;rgb:ffff/ffff/ffff\a7", {Status::Unknown, kbNoKey, 24}},
    {"\x1bP1$r0m\x1b\\7", {Status::Unknown, kbNoKey, 9}},      // DCS
    {"\x1bP1+r\a42\x1b\\7", {Status::Unknown, kbNoKey, 10}},   // BEL ends no DCS
    {"\x1b_Gi=31;OK\x1b\\7", {Status::Unknown, kbNoKey, 12}},  // APC
    {"\x1b^12\x1b\\7", {Status::Unknown, kbNoKey, 6}},         // PM
    {"\x1bX12\x1b\\7", {Status::Unknown, kbNoKey, 6}},         // SOS
    {"\x1bX1", {Status::Incomplete, kbNoKey, 0}},
    {"\x1b]11;rgb:00\x1b", {Status::Incomplete, kbNoKey, 0}},
    // A string cut off by the escape delay is dropped; one broken off by an
    // ESC ends before it.
    {"\x1b]11;rgb:00|", {Status::Unknown, kbNoKey, 11}},
    {"\x1bP1$r\x1b|", {Status::Unknown, kbNoKey, 6}},
    {"\x1b]11;rgb:00\x1b[A", {Status::Unknown, kbNoKey, 11}},
    // ESC before anything but a letter is no Alt key we have.
    {"\x1b"
     "1",
     {Status::Unknown, kbNoKey, 2}},
    {"\x1b\r", {Status::Unknown, kbNoKey, 2}},
    // A control byte breaks a sequence off before it; the byte is kept.
    {"\x1b[1\r", {Status::Unknown, kbNoKey, 3}},
    // Not an escape sequence at all.
    {"x", {Status::Unknown, kbNoKey, 1}},
    {"", {Status::Incomplete, kbNoKey, 0}},
};
std::string NameOf(const EndCase& c) { return test::BytesName(c.bytes); }

INSTANTIATE_TEST_SUITE_P(Table, KeyDecoderEdges, testing::ValuesIn(kEdges), test::CaseName());

// Alt sent as the eighth bit of the letter, as a byte in a non-UTF-8 locale
// or as the same code point in UTF-8 (xterm's eightBitInput).
TEST(KeyDecoder, EighthBitLettersAreAltLetters) {
    const struct {
        char32_t c;
        std::uint16_t key;
    } cases[] = {
        {0xE4, kbAltD},    // 'd' | 0x80, "ä"
        {0xC4, kbAltD},    // 'D' | 0x80, "Ä": Alt-Shift-D
        {0xF8, kbAltX},    // 'x' | 0x80, "ø"
        {0xE1, kbAltA},    // 'a'
        {0xFA, kbAltZ},    // 'z'
        {0xC1, kbAltA},    // 'A'
        {0xDA, kbAltZ},    // 'Z'
        {0xE9, kbAltI},    // "é" stands for Alt-I too
        {0xC0, kbNoKey},   // '@'
        {0xDB, kbNoKey},   // '['
        {0xE0, kbNoKey},   // '`'
        {0xFB, kbNoKey},   // '{'
        {0xFF, kbNoKey},   // DEL
        {0xBF, kbNoKey},   // below the range: '?' | 0x80 is no letter
        {0xB1, kbNoKey},   // '1' | 0x80: digits are not in the range
        {0x64, kbNoKey},   // plain 'd'
        {0x144, kbNoKey},  // above Latin-1
        {0x1E4, kbNoKey},
    };
    for (const auto& c : cases)
        EXPECT_EQ(altCodeOfEighthBit(c.c), c.key) << std::hex << "U+" << static_cast<unsigned>(c.c);
}

// xterm's device attributes, longer than any key, as the backend sees them:
// a byte more each time. Every part is waited for, and the whole dropped, so
// that none of its digits is taken for typing.
TEST(KeyDecoder, ALongReplyIsWaitedForAndDroppedWhole) {
    const std::string reply = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28;29c";
    for (std::size_t n = 1; n < reply.size(); ++n)
        EXPECT_EQ(TKeyDecoder::decode(reply.substr(0, n), false).status, Status::Incomplete) << n;
    EXPECT_EQ(TKeyDecoder::decode(reply + "22", false),
              (TKeyDecoder::Result{Status::Unknown, kbNoKey, reply.size()}));
}

TEST(KeyDecoder, EndlessSequenceIsDroppedRatherThanWaitedFor) {
    // A control string or a CSI sequence is waited for up to the longest the
    // decoder takes, then dropped.
    for (const std::string start : {"\x1b]2;", "\x1b["}) {
        const std::string noise = start + std::string(TKeyDecoder::kLongest, '1');
        for (std::size_t n : {std::size_t{500}, TKeyDecoder::kLongest - 1})
            EXPECT_EQ(TKeyDecoder::decode(noise.substr(0, n), false).status, Status::Incomplete)
                << n;
        EXPECT_EQ(TKeyDecoder::decode(noise.substr(0, TKeyDecoder::kLongest), false),
                  (TKeyDecoder::Result{Status::Unknown, kbNoKey, TKeyDecoder::kLongest}));
    }
}

}  // namespace
}  // namespace tui
