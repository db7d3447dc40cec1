// The Windows console's input records, as ReadConsoleInputW gives them
// (recorded from a console), and the events they make.
#include "tui/terminal/console_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/core/commands.h"
#include "tui/core/keys.h"
#include "tui/terminal/console_look.h"

namespace {

using tui::TConsoleInputDecoder;
using tui::TConsoleRecord;
using tui::TEvent;

// Builds console records by hand, runs them through a decoder and compares the events that come
// out, then checks how colour roles and characters turn into console attributes and units. Key and
// Mouse make one record each, and Decode feeds a list of them to a decoder of its own. What the
// decoder remembers between records, such as a held button or half a surrogate pair, therefore
// lasts for one call, and records that depend on each other must go in the same list. The look
// tests need no decoder: they walk the roles up to TColor::Count, so a role added before Count is
// checked too.
TConsoleRecord Key(std::uint16_t vk, char16_t unit, std::uint32_t state = 0, bool down = true) {
    TConsoleRecord r;
    r.kind = TConsoleRecord::Kind::Key;
    r.keyDown = down;
    r.virtualKey = vk;
    r.unit = unit;
    r.controlState = state;
    return r;
}

std::vector<TEvent> Decode(const std::vector<TConsoleRecord>& records) {
    TConsoleInputDecoder decoder;
    std::vector<TEvent> events;
    // decode appends to events and may add none, one or several for a record, so positions in the
    // result need not match positions in the input.
    for (const TConsoleRecord& r : records) decoder.decode(r, events);
    return events;
}

// One row of the key table. A plain ASCII character gives the same value in keyCode and charCode,
// one beyond ASCII gives kNonAsciiKey and its character, and a command key has charCode 0.
struct TKeyCase {
    const char* what;
    TConsoleRecord record;
    std::uint16_t keyCode;
    char32_t charCode;
};

constexpr std::uint32_t kLeftAlt = tui::conLeftAlt;
constexpr std::uint32_t kCtrl = tui::conLeftCtrl;
constexpr std::uint32_t kShift = tui::conShift;
constexpr std::uint32_t kEnhanced = tui::conEnhancedKey;

TEST(ConsoleInput, KeyRecordsBecomeTheirKeys) {
    // The rows for Alt and Ctrl show how modifiers are told apart: right Alt alone with X is
    // Alt-X, but right Alt together with left Ctrl is AltGr, so the record's '@' must come out as
    // a typed character and not as a shortcut.
    const TKeyCase cases[] = {
        {"letter", Key('A', u'a'), 'a', U'a'},
        {"capital", Key('A', u'A', kShift), 'A', U'A'},
        {"digit", Key('7', u'7'), '7', U'7'},
        {"Latin-1 letter", Key(0xDE, u'\u00e4'), TEvent::kNonAsciiKey, U'\u00e4'},
        {"Enter", Key(0x0D, u'\r'), tui::kbEnter, 0},
        {"Esc", Key(0x1B, u'\x1b'), tui::kbEsc, 0},
        {"Backspace", Key(0x08, u'\b'), tui::kbBack, 0},
        {"Tab", Key(0x09, u'\t'), tui::kbTab, 0},
        {"Shift-Tab", Key(0x09, u'\t', kShift), tui::kbShiftTab, 0},
        {"Alt-D", Key('D', u'd', kLeftAlt), tui::kbAltD, 0},
        {"Alt-X, right Alt", Key('X', 0, tui::conRightAlt), tui::kbAltX, 0},
        {"Ctrl-C typed", Key('C', 3, kCtrl), tui::kbCtrlC, 0},
        {"AltGr types its character", Key('Q', u'@', kCtrl | tui::conRightAlt), '@', U'@'},
        {"F3", Key(0x72, 0), tui::kbF3, 0},
        {"F6", Key(0x75, 0), tui::kbF6, 0},
        {"Alt-F3", Key(0x72, 0, kLeftAlt), tui::kbAltF3, 0},
        {"Ctrl-F5", Key(0x74, 0, kCtrl), tui::kbCtrlF5, 0},
        {"F12", Key(0x7B, 0), tui::kbF12, 0},
        {"Up", Key(0x26, 0, kEnhanced), tui::kbUp, 0},
        {"Home", Key(0x24, 0, kEnhanced), tui::kbHome, 0},
        {"End", Key(0x23, 0, kEnhanced), tui::kbEnd, 0},
        {"Ctrl-Left", Key(0x25, 0, kCtrl | kEnhanced), tui::kbCtrlLeft, 0},
        {"Delete", Key(0x2E, 0, kEnhanced), tui::kbDel, 0},
        {"PgDn", Key(0x22, 0, kEnhanced), tui::kbPgDn, 0},
    };
    for (const TKeyCase& c : cases) {
        const std::vector<TEvent> events = Decode({c.record});
        // An assertion that stops the test, because the next lines index events[0], which an empty
        // result does not have.
        ASSERT_EQ(events.size(), 1U) << c.what;
        EXPECT_EQ(events[0].what, tui::evKeyDown) << c.what;
        EXPECT_EQ(events[0].keyDown.keyCode, c.keyCode) << c.what;
        EXPECT_EQ(events[0].keyDown.charCode, c.charCode) << c.what;
    }
}

TEST(ConsoleInput, RecordsThatMeanNothingGiveNoEvent) {
    // A virtual key of 0 is not enough to drop a record: Key(0, 0) gives nothing, while the
    // surrogate halves in the next test also have key 0 but carry a unit.
    const TConsoleRecord cases[] = {
        Key('A', u'a', 0, false),  // a release
        Key(0x10, 0, kShift),      // Shift alone
        Key(0x11, 0, kCtrl),       // Ctrl alone
        Key(0x12, 0, kLeftAlt),    // Alt alone
        Key(0, 0),                 // wine's Home and End from tmux
        Key(0xDC, 0x1C, kCtrl),    // Ctrl-\, a control character that is no key of ours
    };
    for (const TConsoleRecord& r : cases) EXPECT_TRUE(Decode({r}).empty()) << r.virtualKey;
}

TEST(ConsoleInput, RepeatsAndSurrogatePairs) {
    TConsoleRecord held = Key(0x28, 0, kEnhanced);
    // One record can stand for several presses of a held key; a repeat of 3 must give three
    // events, not one event with a count.
    held.repeat = 3;
    EXPECT_EQ(Decode({held}).size(), 3U);

    // U+1F600 arrives as its two UTF-16 halves.
    const std::vector<TEvent> events = Decode({Key(0, 0xD83D), Key(0, 0xDE00)});
    // The high half gives no event but waits for the low one. 0xD83D - 0xD800 = 0x3D, shifted left
    // by 10 is 0xF400; 0xDE00 - 0xDC00 = 0x200; with 0x10000 added the sum is 0x1F600.
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].keyDown.charCode, U'\U0001F600');
    // A low half without its high one is dropped.
    EXPECT_TRUE(Decode({Key(0, 0xDE00)}).empty());
}

// The buttons value is the state after the record, not the change, so a release is a record with 0
// buttons. In a wheel record its upper 16 bits are a signed distance: 0xFF88 is -120.
TConsoleRecord Mouse(int x, int y, std::uint32_t buttons, std::uint32_t flags = 0) {
    TConsoleRecord r;
    r.kind = TConsoleRecord::Kind::Mouse;
    r.where = {x, y};
    r.buttons = buttons;
    r.flags = flags;
    return r;
}

TEST(ConsoleInput, MouseRecordsBecomePressesMovesReleasesAndTheWheel) {
    const std::vector<TEvent> events = Decode({
        Mouse(10, 5, tui::conLeftButton), Mouse(12, 5, tui::conLeftButton, tui::conMouseMoved),
        Mouse(12, 5, 0), Mouse(12, 5, 0, tui::conMouseMoved),  // a move with no button: nothing
        Mouse(3, 4, tui::conLeftButton, tui::conDoubleClick), Mouse(3, 4, 0),
        Mouse(3, 4, 0x00780000U, tui::conMouseWheeled),  // +120: up
        Mouse(3, 4, 0xFF880000U, tui::conMouseWheeled),  // -120: down
    });
    // Eight records give seven events, since the move with no button drops out; the double click,
    // fifth in the list, is therefore events[3].
    ASSERT_EQ(events.size(), 7U);
    EXPECT_EQ(events[0].what, tui::evMouseDown);
    EXPECT_EQ(events[0].mouse.where, (tui::TPoint{10, 5}));
    EXPECT_EQ(events[0].mouse.buttons, tui::mbLeftButton);
    EXPECT_FALSE(events[0].mouse.doubleClick);
    EXPECT_EQ(events[1].what, tui::evMouseMove);
    EXPECT_EQ(events[1].mouse.where, (tui::TPoint{12, 5}));
    EXPECT_EQ(events[2].what, tui::evMouseUp);
    EXPECT_EQ(events[3].what, tui::evMouseDown);
    EXPECT_TRUE(events[3].mouse.doubleClick);
    EXPECT_EQ(events[4].what, tui::evMouseUp);
    EXPECT_EQ(events[5].what, tui::evMouseWheel);
    EXPECT_EQ(events[5].mouse.wheel, tui::mwUp);
    EXPECT_EQ(events[6].mouse.wheel, tui::mwDown);
}

TEST(ConsoleInput, AResizeIsTheScreenChangedBroadcast) {
    TConsoleRecord r;
    r.kind = TConsoleRecord::Kind::Resize;
    r.size = {100, 30};
    const std::vector<TEvent> events = Decode({r});
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].what, tui::evBroadcast);
    EXPECT_EQ(events[0].message.command, tui::cmScreenChanged);
}

TEST(ConsoleLook, RolesTakeThePaletteColoursInTheConsolesBitOrder) {
    // xterm's order: 1 red, 4 blue; the console's: 4 red, 1 blue.
    for (int role = 0; role < static_cast<int>(tui::TColor::Count); ++role) {
        const tui::TColorPair colours =
            tui::colorsOf(static_cast<tui::TColor>(role), tui::TColorDepth::Colors16);
        const std::uint16_t attribute = tui::consoleAttributeOf(static_cast<tui::TColor>(role));
        // Exchanges bits 0 and 2 and keeps green (2) and bright (8): red 1 becomes 4, cyan 6
        // becomes 3, bright red 9 becomes 12.
        const auto swap = [](unsigned c) {
            return ((c & 1U) << 2) | (c & 2U) | ((c & 4U) >> 2) | (c & 8U);
        };
        EXPECT_EQ(attribute & 0x0FU, swap(colours.fg)) << role;
        EXPECT_EQ((attribute >> 4) & 0x0FU, swap(colours.bg)) << role;
    }
    // The loop compares two functions with each other; this pins one real value, ink 7 in the low
    // four bits and paper 0 in the next four.
    EXPECT_EQ(tui::consoleAttributeOf(tui::TColor::Default), 0x07);  // grey on black
}

TEST(ConsoleLook, WithoutColoursRolesTakeTheMonochromeLookInGreysOnBlack) {
    // Grey, dark grey, white or black, foreground and background alike.
    const auto grey = [](unsigned c) { return c == 0 || c == 7 || c == 8 || c == 15; };
    for (int role = 0; role < static_cast<int>(tui::TColor::Count); ++role) {
        const auto colour = static_cast<tui::TColor>(role);
        const std::uint16_t attribute = tui::consoleMonoAttributeOf(colour);
        EXPECT_TRUE(grey(attribute & 0x0FU) && grey((attribute >> 4) & 0x0FU)) << role;
        const std::uint8_t mono = tui::styleOf(colour).mono;
        EXPECT_EQ((attribute & 0x8000U) != 0, (mono & tui::monoUnderline) != 0) << role;
        // A reversed role has paper and no ink; any other, ink on black.
        EXPECT_EQ((attribute & 0xF0U) != 0, (mono & tui::monoReverse) != 0) << role;
    }
    // The exact attribute for each look: reverse moves grey from ink to paper (0x07 to 0x70), and
    // bold adds the bright bit to whichever of the two is lit.
    const struct {
        std::uint8_t mono;
        std::uint16_t attribute;
    } looks[] = {{tui::monoPlain, 0x07},
                 {tui::monoBold, 0x0F},
                 {tui::monoDim, 0x08},
                 {tui::monoReverse, 0x70},
                 {tui::monoReverse | tui::monoBold, 0xF0}};
    for (const auto& look : looks) {
        for (int role = 0; role < static_cast<int>(tui::TColor::Count); ++role) {
            const auto colour = static_cast<tui::TColor>(role);
            // The whole style must match, so a role that also has the underline is left to the
            // first loop.
            if (tui::styleOf(colour).mono == look.mono) {
                EXPECT_EQ(tui::consoleMonoAttributeOf(colour), look.attribute) << role;
            }
        }
    }
}

TEST(ConsoleLook, NoColourWhenNoColorIsSetAndNotEmpty) {
    EXPECT_FALSE(tui::coloursTurnedOff(nullptr));
    EXPECT_FALSE(tui::coloursTurnedOff(""));
    EXPECT_TRUE(tui::coloursTurnedOff("1"));
    // The value is not read as a number or a switch: "0" turns colours off just as "1" does.
    EXPECT_TRUE(tui::coloursTurnedOff("0"));  // any value counts
}

TEST(ConsoleLook, CellsShowOneUnitOrAQuestionMark) {
    EXPECT_EQ(tui::consoleUnitOf(U'A'), u'A');
    EXPECT_EQ(tui::consoleUnitOf(U'\u2550'), u'\u2550');  // a frame line
    // Control characters, here from both the 7-bit and the 8-bit range, are replaced rather than
    // put in a cell.
    EXPECT_EQ(tui::consoleUnitOf(U'\x1b'), u'?');
    EXPECT_EQ(tui::consoleUnitOf(U'\x9b'), u'?');
    // This character needs two UTF-16 units and a cell takes one, so it is replaced whole, not cut
    // to half a pair.
    EXPECT_EQ(tui::consoleUnitOf(U'\U0001F600'), u'?');
}

}  // namespace
