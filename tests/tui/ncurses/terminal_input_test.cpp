// The bytes a terminal sends, read as keys, characters and mouse events:
// tables of byte strings and what each must give, hostile ones among them.
#include "tui/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/tui/ncurses/terminal_fixtures.h"
#include "tui/core/keys.h"
#include "tui/terminal/mouse_reports.h"

namespace tui {
namespace {

using Clock = TMouseTracker::Clock;
using Status = TMouseDecode::Status;

using test_terminal::Describe;

// A table like xterm's, for the keys the input reads before its decoder.
TKeyTable XtermLikeTable() {
    TKeyTable table;
    table.add("\x1bOA", kbUp);
    table.add("\x1bOP", functionKey(1, 0));
    table.add("\x1b[1;2P", functionKey(1, 1));
    table.add("\x1b[3~", kbDel);
    table.add("\x7f", kbBack);
    table.add("\x1bOE", kbNoKey);  // the keypad's middle: a key, none of ours
    return table;
}

// Everything BYTES gives when they come in one read and nothing follows,
// and whether each step took at least a byte.
std::vector<std::string> Read(TTerminalInput& input, const std::string& bytes,
                              Clock::time_point now = Clock::now()) {
    std::vector<std::string> seen;
    std::deque<TEvent> events;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t taken = input.take(std::string_view(bytes).substr(at), false, now, events);
        if (taken == 0) taken = input.take(std::string_view(bytes).substr(at), true, now, events);
        if (taken == 0) {
            seen.push_back("stuck");
            break;
        }
        at += taken;
    }
    for (const TEvent& e : events) seen.push_back(Describe(e));
    return seen;
}

std::vector<std::string> ReadUtf8(const std::string& bytes) {
    TTerminalInput input(XtermLikeTable(), true, TTerminalInput::latin1());
    return Read(input, bytes);
}

using Seen = std::vector<std::string>;

TEST(TerminalInput, KeysAndCharacters) {
    const struct {
        const char* bytes;
        Seen seen;
    } kCases[] = {
        {"\x1bOA", {"key 4800"}},                          // the table's Up
        {"\x1bOP", {"key 3b00"}},                          // F1
        {"\x1b[1;2P", {"key 5400"}},                       // Shift-F1, the longer key
        {"\x1b\x1bOP", {"key 6800"}},                      // ESC before F1: Alt-F1
        {"\x1b\x1bOA", {"key 4800"}},                      // ESC before Up: Up
        {"\x1bOE", {}},                                    // a key of none of ours: swallowed
        {"\x1b[11~", {"key 3b00"}},                        // not in the table: the decoder's F1
        {"\x1b[1;5D", {"key 7300"}},                       // Ctrl-Left, decoded
        {"\x1bx", {"key 2d00"}},                           // Alt-X
        {"\x1b", {"key 011b"}},                            // a lone Esc
        {"\x1b\xc3\xa9", {"key 011b", "char ffff 00e9"}},  // Esc, then é
        {"a\r\t\x7f\x01", {"char 0061 0061", "key 1c0d", "key 0f09", "key 0e08", "key 0001"}},
        {"\xc3\xa9\xe2\x95\x90", {"char ffff 00e9", "char ffff 2550"}},
        {"\xf0\x9f\x98\x80", {"char ffff 1f600"}},
        {"\x1b]2;t\xc3\xaftle\a7", {"char 0037 0037"}},  // a title report, dropped whole
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ReadUtf8(c.bytes), c.seen) << testing::PrintToString(std::string(c.bytes));
}

TEST(TerminalInput, BrokenUtf8IsDroppedAndWhatFollowsStays) {
    const struct {
        const char* bytes;
        Seen seen;
    } kCases[] = {
        {"\xc3", {}},                               // cut short
        {"\xc3x", {"char 0078 0078"}},              // broken off
        {"\x80x", {"char 0078 0078"}},              // a continuation byte alone
        {"\xc0\xafx", {"char 0078 0078"}},          // too long a form
        {"\xed\xa0\x80x", {"char 0078 0078"}},      // a surrogate
        {"\xf4\x90\x80\x80x", {"char 0078 0078"}},  // past U+10FFFF
        {"\xffx", {"char 0078 0078"}},
        {"\xc2\x85", {}},  // NEL, a control character
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ReadUtf8(c.bytes), c.seen) << testing::PrintToString(std::string(c.bytes));
}

TEST(TerminalInput, WithoutUtf8EveryByteIsItsCharacter) {
    TTerminalInput::ByteChars koi = TTerminalInput::latin1();
    koi[0xE1] = U'\u0410';  // a locale of its own for one byte
    TTerminalInput input(XtermLikeTable(), false, koi);
    EXPECT_EQ(Read(input,
                   "\xe4\xe1"
                   "a\x1bx"),
              (Seen{"char ffff 00e4", "char ffff 0410", "char 0061 0061", "key 2d00"}));
}

// Each report a terminal may send, and what it gives, one tracker for all:
// the presses, motions and releases follow one another as a user's would.
TEST(TerminalInput, MouseReportsInBothForms) {
    TTerminalInput input(XtermLikeTable(), true, TTerminalInput::latin1());
    const auto t0 = Clock::now();
    const struct {
        const char* bytes;
        Seen seen;
    } kCases[] = {
        {"\x1b[<0;3;2M", {"down 2 1 1"}},
        {"\x1b[<32;5;2M", {"move 4 1 1"}},  // a drag
        {"\x1b[<32;5;2M", {}},              // no move without a new cell
        {"\x1b[<0;5;2m", {"up 4 1 1"}},
        {"\x1b[<2;1;1M", {"down 0 0 2"}},
        {"\x1b[<2;1;1m", {"up 0 0 2"}},
        {"\x1b[<1;7;7M\x1b[<1;7;7m", {"down 6 6 4", "up 6 6 4"}},  // the middle button
        {"\x1b[<64;1;1M", {"wheel -1"}},
        {"\x1b[<65;1;1M", {"wheel 1"}},
        {"\x1b[<66;1;1M", {}},                                       // the wheel sideways
        {"\x1b[<128;1;1M", {}},                                      // button 8
        {"\x1b[<16;9;9M\x1b[<16;9;9m", {"down 8 8 1", "up 8 8 1"}},  // with Ctrl
        {"\x1b[<35;20;10M", {"move 19 9 0"}},                        // a move with no button held
        // The old form: each value plus 32; a release names no button.
        {"\x1b[M !!", {"down 0 0 1"}},
        {"\x1b[M@\"!", {"move 1 0 1"}},
        {"\x1b[M#\"!", {"up 1 0 1"}},
        {"\x1b[M#$!", {"move 3 0 0"}},  // a release with nothing held: a move
        {"\x1b[M`!!", {"wheel -1"}},
        {"\x1b[Ma!!", {"wheel 1"}},
        {"\x1b[M \xff\xff", {"down 222 222 1"}},  // the largest cell it can name
        {"\x1b[M#\xff\xff", {"up 222 222 1"}},
        // ESC before a report: the report, as Alt-click is.
        {"\x1b\x1b[<0;4;4M\x1b[<0;4;4m", {"down 3 3 1", "up 3 3 1"}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Read(input, c.bytes, t0 + std::chrono::seconds(10)), c.seen)
            << testing::PrintToString(std::string(c.bytes));
}

TEST(TerminalInput, HostileMouseReportsGiveNoEventAndLeaveWhatFollows) {
    const char* kCases[] = {
        "\x1b[<0;-5;-5M7",                   // negative cells
        "\x1b[<0;0;0M7",                     // cell 0 is off the screen
        "\x1b[<0;4097;1M7",                  // past the largest screen
        "\x1b[<0;99999999999999999999;1M7",  // a number past any integer
        "\x1b[<99999;1;1M7",                 // no such button
        "\x1b[<0;1M7",                       // a number short
        "\x1b[<0;1;1;1M7",                   // a number too many
        "\x1b[<;1;1M7",                      // an empty number
        "\x1b[<0;1;1x7",                     // the wrong end
        "\x1b[<0;1;1\x01"
        "7",  // broken off by a control character
        "\x1b[M\x01\x01\x01"
        "7",  // the old form's bytes below their offset
        "\x1b[M  \x20"
        "7",                   // cell 0
        "\x1b[<0;1;1\x1bOA7",  // broken off by ESC: the ESC starts the next key
    };
    for (const char* bytes : kCases) {
        const Seen seen = ReadUtf8(bytes);
        ASSERT_FALSE(seen.empty()) << testing::PrintToString(std::string(bytes));
        EXPECT_NE(seen.back().find("0037"), std::string::npos)
            << testing::PrintToString(std::string(bytes)) << " gave "
            << testing::PrintToString(seen);
        for (const std::string& s : seen)
            EXPECT_EQ(s.find("down"), std::string::npos)
                << testing::PrintToString(std::string(bytes));
    }
    // Cut short with nothing after it: dropped, nothing waited for forever.
    for (const char* bytes :
         {"\x1b[M", "\x1b[M ", "\x1b[M !", "\x1b[<", "\x1b[<0;1", "\x1b[<0;1;1"})
        EXPECT_EQ(ReadUtf8(bytes), Seen{}) << testing::PrintToString(std::string(bytes));
}

TEST(TerminalInput, MouseReportsAreWaitedForWhileCutShort) {
    const struct {
        const char* bytes;
        Status status;
        std::size_t length;
    } kCases[] = {
        {"\x1b[M", Status::Incomplete, 0},     {"\x1b[M !", Status::Incomplete, 0},
        {"\x1b[M !!", Status::Report, 6},      {"\x1b[<", Status::Incomplete, 0},
        {"\x1b[<0;3;", Status::Incomplete, 0}, {"\x1b[<0;3;2M", Status::Report, 9},
        {"\x1b[<0;0;2M", Status::Dropped, 9},  {"\x1b[A", Status::NotMouse, 0},
        {"\x1b[", Status::NotMouse, 0},
    };
    for (const auto& c : kCases) {
        const TMouseDecode d = decodeMouseReport(c.bytes, false);
        EXPECT_EQ(d.status, c.status) << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(d.length, c.length) << testing::PrintToString(std::string(c.bytes));
    }
    const TMouseDecode sgr = decodeMouseReport("\x1b[<2;80;25m", false);
    EXPECT_EQ(sgr.report, (TMouseReport{2, {79, 24}, true}));
}

TEST(TerminalInput, ASecondPressSoonInTheSameCellIsADoubleClick) {
    TMouseTracker tracker;
    const auto t0 = TMouseTracker::Clock::now();
    std::deque<TEvent> events;
    const auto press = [&](TPoint where, unsigned code, std::chrono::milliseconds after) {
        events.clear();
        tracker.take({code, where, false}, t0 + after, events);
        tracker.take({code, where, true}, t0 + after, events);
        return events.size() == 2 && events[0].what == evMouseDown && events[0].mouse.doubleClick;
    };
    using std::chrono::milliseconds;
    EXPECT_FALSE(press({5, 5}, 0, milliseconds(0)));
    EXPECT_TRUE(press({5, 5}, 0, milliseconds(300)));
    EXPECT_FALSE(press({5, 5}, 0, milliseconds(400)));   // a third starts over
    EXPECT_FALSE(press({5, 5}, 0, milliseconds(1000)));  // too late
    EXPECT_FALSE(press({6, 5}, 0, milliseconds(1100)));  // another cell
    EXPECT_FALSE(press({6, 5}, 2, milliseconds(1200)));  // another button
    EXPECT_TRUE(press({6, 5}, 2, milliseconds(1300)));
}

}  // namespace
}  // namespace tui
