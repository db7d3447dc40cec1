// The keys read from a terminal's description: each capability's bytes as
// our key, the longest first, and what is waited for.
#include "tui/terminal/key_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/tui/ncurses/terminal_fixtures.h"
#include "tui/core/keys.h"
#include "tui/terminal/terminal_type.h"

namespace tui {
namespace {

using Status = TKeyTable::Status;

// The table of the description TERM, loaded from DIR when DIR is given.
TKeyTable TableOf(const char* term, const testing_support::TTempDir* dir = nullptr) {
    // TERMINFO is where ncurses looks for descriptions first, so it has to be set before the
    // terminal is chosen. The 1 replaces a value already in the environment.
    if (dir != nullptr) setenv("TERMINFO", dir->Path().c_str(), 1);
    const terminal_type::TChoice choice = terminal_type::chooseTerminal(term, {}, true);
    // Unset at once, before the failure check can return, so that a later lookup such as the one
    // for "xterm" doesn't search a temporary directory that is gone by then.
    if (dir != nullptr) unsetenv("TERMINFO");
    // An empty name means that no terminal was chosen. ASSERT_ macros need a void function, so the
    // failure is recorded here and the empty table goes back to the caller.
    if (choice.name.empty()) {
        ADD_FAILURE() << term << ": " << choice.error;
        return {};
    }
    // Takes no argument: it reads whichever description chooseTerminal has made current, so it has
    // to stay between that call and letGo.
    TKeyTable table = TKeyTable::fromDescription();
    terminal_type::letGo();
    return table;
}

// A made-up terminal whose keys look like no other's: the table is all that
// knows them. Two of them share a start (ESC ! 1), one is a plain byte.
constexpr const char* kMadeUp =
    "madeup-keys|a terminal with keys of its own,\n"
    "\tcup=\\E[%i%p1%d;%p2%dH, clear=\\E[H\\E[2J,\n"
    "\tkcuu1=\\E!u, kcud1=\\E!d, kcub1=\\E!l, kcuf1=\\E!r, khome=\\E!h, kend=\\E!e,\n"
    "\tkpp=\\E!p, knp=\\E!n, kich1=\\E!i, kdch1=\\E!x, kbs=^H, kent=\\E!E, kcbt=\\E!t,\n"
    "\tkf1=\\E!1, kf13=\\E!11, kf29=\\E!5, kf60=\\E!9, kf61=\\E[1;3Q, kb2=\\E!b,\n"
    "\tkLFT=\\E!L, kRIT=\\E!R, kHOM=\\E!H, kEND=\\E!Z, kIC=\\E!I, kDC=\\E!X,\n"
    "\tkLFT5=\\E!<, kRIT5=\\E!>, kHOM5=\\E!a, kEND5=\\E!$, kcbt2=\\E[Z,\n";

using test_terminal::Compile;

// Compiles kMadeUp into a temporary directory and reads it back. The directory goes away on
// return, so the table must not need it later. If compiling fails the table is empty, which the
// tests check before they match anything.
TKeyTable MadeUpTable() {
    testing_support::TTempDir dir;
    if (!Compile(dir, kMadeUp)) return {};
    return TableOf("madeup-keys", &dir);
}

TEST(TerminalKeyTable, EveryKeyCapabilityIsItsKey) {
    const TKeyTable table = MadeUpTable();
    ASSERT_FALSE(table.empty());
    // Function keys count in blocks of twelve: kf13 is 12 + 1, Shift-F1; kf29 is 24 + 5, Ctrl-F5;
    // kf60 is 48 + 12, Alt-F12. kf61 lies past the last block, so its key comes from its bytes.
    const struct {
        const char* capability;
        const char* bytes;
        std::uint16_t key;
    } kCases[] = {
        {"kcuu1", "\x1b!u", kbUp},
        {"kcud1", "\x1b!d", kbDown},
        {"kcub1", "\x1b!l", kbLeft},
        {"kcuf1", "\x1b!r", kbRight},
        {"khome", "\x1b!h", kbHome},
        {"kend", "\x1b!e", kbEnd},
        {"kpp", "\x1b!p", kbPgUp},
        {"knp", "\x1b!n", kbPgDn},
        {"kich1", "\x1b!i", kbIns},
        {"kdch1", "\x1b!x", kbDel},
        {"kbs", "\x08", kbBack},
        {"kent", "\x1b!E", kbEnter},
        {"kcbt", "\x1b!t", kbShiftTab},
        {"kf1", "\x1b!1", functionKey(1, 0)},
        {"kf13", "\x1b!11", functionKey(1, 1)},    // Shift-F1
        {"kf29", "\x1b!5", functionKey(5, 2)},     // Ctrl-F5
        {"kf60", "\x1b!9", functionKey(12, 3)},    // Alt-F12
        {"kf61", "\x1b[1;3Q", functionKey(2, 3)},  // past the blocks: as its bytes read
        {"kb2", "\x1b!b", kbNoKey},                // a key, but none of ours: swallowed
        {"kLFT", "\x1b!L", kbLeft},
        {"kRIT", "\x1b!R", kbRight},
        {"kHOM", "\x1b!H", kbHome},
        {"kEND", "\x1b!Z", kbEnd},
        {"kIC", "\x1b!I", kbShiftIns},
        {"kDC", "\x1b!X", kbShiftDel},
        {"kLFT5", "\x1b!<", kbCtrlLeft},
        {"kRIT5", "\x1b!>", kbCtrlRight},
        {"kHOM5", "\x1b!a", kbCtrlHome},
        {"kEND5", "\x1b!$", kbCtrlEnd},
        {"kcbt2", "\x1b[Z", kbShiftTab},
    };
    for (const auto& c : kCases) {
        const std::string bytes = c.bytes;
        // Matched as at the end of input, since kf1 (ESC ! 1) also starts kf13 (ESC ! 1 1) and
        // would otherwise be Incomplete. For kb2 the status is still Key, with kbNoKey and length
        // 3, so its bytes are used up.
        EXPECT_EQ(table.match(bytes, true), (TKeyTable::Match{Status::Key, c.key, bytes.size()}))
            << c.capability;
        // The same answer must come from the capability's name without a table. The bytes are
        // passed too because kf61 is decided by them.
        EXPECT_EQ(TKeyTable::keyOfCapability(c.capability, bytes), c.key) << c.capability;
    }
}

TEST(TerminalKeyTable, TheLongestKeyWinsAndAShorterOneWaitsForIt) {
    const TKeyTable table = MadeUpTable();
    ASSERT_FALSE(table.empty());
    const struct {
        const char* bytes;
        // True when no more bytes can follow: ESC ! 1 is then F1 with length 3 instead of a wait
        // for Shift-F1.
        bool atEnd;
        // Key and length are 0 unless a key matched. Empty input is None here, even when more may
        // come, whereas TKeyDecoder::decode calls it Incomplete.
        TKeyTable::Match match;
    } kCases[] = {
        {"\x1b!11", false, {Status::Key, functionKey(1, 1), 4}},
        {"\x1b!11x", false, {Status::Key, functionKey(1, 1), 4}},
        {"\x1b!1", false, {Status::Incomplete, 0, 0}},  // may still become Shift-F1
        {"\x1b!1", true, {Status::Key, functionKey(1, 0), 3}},
        {"\x1b!1x", false, {Status::Key, functionKey(1, 0), 3}},
        {"\x1b!", false, {Status::Incomplete, 0, 0}},
        {"\x1b!", true, {Status::None, 0, 0}},
        {"\x1b!q", false, {Status::None, 0, 0}},
        {"\x1b", false, {Status::Incomplete, 0, 0}},
        {"x", false, {Status::None, 0, 0}},
        {"\x08\x08", false, {Status::Key, kbBack, 1}},
        {"", false, {Status::None, 0, 0}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(table.match(c.bytes, c.atEnd), c.match)
            << testing::PrintToString(std::string(c.bytes)) << (c.atEnd ? " at end" : "");
}

// The order of add calls decides between duplicates: the later kbDown is ignored, not stored over
// kbUp.
TEST(TerminalKeyTable, TheFirstOfTwoKeysWithTheSameBytesStays) {
    TKeyTable table;
    table.add("\x1b[A", kbUp);
    table.add("\x1b[A", kbDown);
    // An empty entry would match any input with length 0, and a reader would never move past it.
    table.add("", kbLeft);  // nothing to add
    EXPECT_EQ(table.match("\x1b[A", false), (TKeyTable::Match{Status::Key, kbUp, 3}));
    EXPECT_EQ(table.match("", true).status, Status::None);
}

// xterm's own description, as the terminal gives it.
TEST(TerminalKeyTable, XtermsKeysAreItsCursorEditingAndFunctionKeys) {
    // With no directory given, this needs an xterm description installed on the system; without
    // one, TableOf records the failure and the rows below fail too.
    const TKeyTable table = TableOf("xterm");
    const struct {
        const char* bytes;
        std::uint16_t key;
    } kCases[] = {
        {"\x1bOA", kbUp},
        {"\x1bOD", kbLeft},
        {"\x1bOH", kbHome},
        {"\x1b[3~", kbDel},
        {"\x1b[3;2~", kbShiftDel},
        {"\x7f", kbBack},
        {"\x1b[Z", kbShiftTab},
        {"\x1bOP", functionKey(1, 0)},
        {"\x1b[1;2P", functionKey(1, 1)},
        {"\x1b[15;5~", functionKey(5, 2)},
        {"\x1b[1;3R", functionKey(3, 3)},
        {"\x1b[1;5D", kbCtrlLeft},
        {"\x1bOM", kbEnter},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(table.match(c.bytes, true),
                  (TKeyTable::Match{Status::Key, c.key, std::string(c.bytes).size()}))
            << testing::PrintToString(std::string(c.bytes));
}

}  // namespace
}  // namespace tui
