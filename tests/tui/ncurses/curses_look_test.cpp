// What the backend sends for colours: the palette's numbers for each role,
// the terminal's own colours as the resting state, and few bytes per key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "tests/support/pty.h"
#include "tui/core/palette.h"
#include "tui/terminal/ncurses_backend.h"

namespace tui {
namespace {

// Written by the child straight to the terminal after each frame, so that the
// parent knows where a frame's bytes end.
constexpr const char* kMark = "\x1b]9999\x07";

// Runs body in a child on a new 40x12 pseudo-terminal and returns all it wrote.
std::string RunOnPty(const std::function<void()>& body) {
    test::TPty pty(
        40, 12,
        [&] {
            alarm(30);  // a hang guard only
            body();
            _exit(0);
        },
        true);
    if (!pty.started()) return "no pseudo-terminal";
    std::string out;
    while (pty.pump(30000, out) > 0) {
    }  // ends at EIO once the child has closed the terminal
    pty.ended(nullptr, nullptr, true);
    return out;
}

void Mark() {
    if (write(STDOUT_FILENO, kMark, std::char_traits<char>::length(kMark)) < 0) _exit(3);
}

// A frame of one row per role, each role's letter in its colours; then one
// typed digit in the focused field.
void DrawRolesThenTypeADigit(const char* term) {
    setenv("TERM", term, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("NO_COLOR");
    std::string error;
    auto backend = TNcursesBackend::start(error);
    if (!backend) _exit(2);
    TScreenBuffer screen(backend->size());
    for (int role = 0; role < static_cast<int>(TColor::Count); ++role) {
        TCell& cell = screen.at(role % 4 * 10, role / 4);
        cell = {static_cast<char32_t>('A' + role), static_cast<TColor>(role)};
    }
    for (int x = 30; x < 38; ++x) screen.at(x, 11) = {U' ', TColor::InputFocused};
    screen.at(31, 11).ch = U'5';
    backend->flush(screen, {32, 11}, true);
    Mark();
    screen.at(32, 11).ch = U'7';
    backend->flush(screen, {33, 11}, true);
    Mark();
    backend->shutdown();
}

// xterm-256color's codes for a foreground and a background colour.
std::string Sgr(int fg, int bg) {
    auto one = [](int n, int base, int bright) {
        if (n < 8) return "\x1b[" + std::to_string(base + n) + "m";
        if (n < 16) return "\x1b[" + std::to_string(bright + n - 8) + "m";
        return "\x1b[" + std::to_string(base + 8) + ";5;" + std::to_string(n) + "m";
    };
    return one(fg, 30, 90) + one(bg, 40, 100);
}

// Whether letter follows codes in out, with nothing but blanks between.
bool DrawnAfter(const std::string& out, const std::string& codes, char letter) {
    for (std::size_t at = out.find(codes); at != std::string::npos; at = out.find(codes, at + 1)) {
        std::size_t next = at + codes.size();
        while (next < out.size() && out[next] == ' ') ++next;
        if (next < out.size() && out[next] == letter) return true;
    }
    return false;
}

TEST(CursesLook, EveryRoleIsSentInItsPaletteColours) {
    const struct {
        const char* term;
        TColorDepth depth;
    } kTerms[] = {{"xterm-256color", TColorDepth::Colors256},
                  {"xterm-16color", TColorDepth::Colors16},
                  {"xterm", TColorDepth::Colors8}};
    for (const auto& t : kTerms) {
        const std::string out = RunOnPty([&] { DrawRolesThenTypeADigit(t.term); });
        const std::string frame = out.substr(0, out.find(kMark));
        for (int role = 0; role < static_cast<int>(TColor::Count); ++role) {
            const TColorPair p = colorsOf(static_cast<TColor>(role), t.depth);
            // With 8 colours a bright foreground goes as bold and its colour.
            const bool bold = t.depth == TColorDepth::Colors8 && p.fg >= 8;
            const std::string want = bold ? "1m" + Sgr(p.fg - 8, p.bg) : Sgr(p.fg, p.bg);
            EXPECT_TRUE(DrawnAfter(frame, want, static_cast<char>('A' + role)))
                << t.term << ": role " << role << " not drawn as " << testing::PrintToString(want);
        }
        // Between frames the terminal rests in its own colours.
        EXPECT_NE(frame.rfind("\x1b[39;49m"), std::string::npos) << t.term;
    }
    // Not in white on black, which no role of 256 colours uses.
    const std::string out = RunOnPty([&] { DrawRolesThenTypeADigit("xterm-256color"); });
    EXPECT_EQ(out.find("\x1b[37m\x1b[40m"), std::string::npos);
}

TEST(CursesLook, ATypedDigitCostsAtMostTwentyFiveBytes) {
    for (const char* term : {"xterm-256color", "xterm"}) {
        const std::string out = RunOnPty([&] { DrawRolesThenTypeADigit(term); });
        const std::size_t first = out.find(kMark);
        ASSERT_NE(first, std::string::npos) << term;
        const std::size_t start = first + std::char_traits<char>::length(kMark);
        const std::size_t end = out.find(kMark, start);
        ASSERT_NE(end, std::string::npos) << term;
        const std::string digit = out.substr(start, end - start);
        EXPECT_NE(digit.find('7'), std::string::npos) << term;
        EXPECT_LE(digit.size(), 25u) << term << ": " << testing::PrintToString(digit);
    }
}

// The text of the output without its control sequences.
std::string Printed(const std::string& out) {
    std::string text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] != '\x1b') {
            text += out[i];
            continue;
        }
        if (i + 1 >= out.size()) break;
        const char kind = out[++i];
        if (kind == '[') {
            while (i + 1 < out.size() && !(out[i + 1] >= '@' && out[i + 1] <= '~')) ++i;
            ++i;
        } else if (kind == ']') {
            while (i + 1 < out.size() && out[i + 1] != '\x07') ++i;
            ++i;
        } else if (kind == '(' || kind == ')') {
            ++i;
        }
    }
    return text;
}

TEST(CursesLook, WithoutUtf8EveryFrameworkGlyphHasAStandIn) {
    // Frames, shade, shadows, close icon, markers, arrows, the history button.
    const std::u32string glyphs = U"═║╔╗╚╝─│┌┐└┘░▀▄■»«◄►↓▐▌";
    for (const char* term : {"xterm", "vt100", "linux"}) {
        const std::string out = RunOnPty([&] {
            setenv("TERM", term, 1);
            setenv("LC_ALL", "C", 1);
            std::string error;
            auto backend = TNcursesBackend::start(error);
            if (!backend) _exit(2);
            TScreenBuffer screen(backend->size());
            for (std::size_t i = 0; i < glyphs.size(); ++i)
                screen.at(static_cast<int>(i), 0) = {glyphs[i], TColor::DialogBack};
            backend->flush(screen, {0, 0}, false);
            Mark();
            backend->shutdown();
        });
        const std::string printed = Printed(out.substr(0, out.find(kMark)));
        EXPECT_EQ(printed.find('?'), std::string::npos)
            << term << ": " << testing::PrintToString(printed);
        EXPECT_NE(printed.find('>'), std::string::npos) << term;
    }
}

// A focus move between two rows of a form, label and field each: the label
// only changes its text's colour, the field its background too. The second
// frame sends the cells that look different and nothing of the label's
// blanks, whose colour change no blank shows.
void DrawAFocusMove(const char* term, bool monochrome) {
    setenv("TERM", term, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    if (monochrome)
        setenv("NO_COLOR", "1", 1);
    else
        unsetenv("NO_COLOR");
    std::string error;
    auto backend = TNcursesBackend::start(error);
    if (!backend) _exit(2);
    TScreenBuffer screen(backend->size());
    const auto row = [&](int y, const std::u32string& label, TColor labelColor,
                         const std::u32string& field, TColor fieldColor) {
        for (int x = 0; x < 20; ++x)
            screen.at(x, y) = {x < static_cast<int>(label.size()) ? label[x] : U' ', labelColor};
        for (int x = 0; x < 10; ++x)
            screen.at(21 + x, y) = {x < static_cast<int>(field.size()) ? field[x] : U' ',
                                    fieldColor};
    };
    row(3, U" 1. Item:", TColor::LabelSelected, U" 121", TColor::InputFocused);
    row(4, U" 2. Item:", TColor::LabelNormal, U" 53", TColor::InputNormal);
    backend->flush(screen, {25, 3}, true);
    Mark();
    row(3, U" 1. Item:", TColor::LabelNormal, U" 121", TColor::InputNormal);
    row(4, U" 2. Item:", TColor::LabelSelected, U" 53", TColor::InputFocused);
    backend->flush(screen, {24, 4}, true);
    Mark();
    backend->shutdown();
}

TEST(CursesLook, AFocusMoveSendsOnlyTheCellsThatLookDifferent) {
    const struct {
        const char* term;
        bool monochrome;
    } kTerms[] = {{"xterm-256color", false}, {"xterm", false}, {"xterm-256color", true}};
    for (const auto& t : kTerms) {
        const std::string out = RunOnPty([&] { DrawAFocusMove(t.term, t.monochrome); });
        const std::size_t first = out.find(kMark);
        ASSERT_NE(first, std::string::npos) << t.term;
        const std::size_t start = first + std::char_traits<char>::length(kMark);
        const std::string move = out.substr(start, out.find(kMark, start) - start);
        const std::string what = std::string(t.term) + (t.monochrome ? ", monochrome" : "");
        // The labels' texts without their blanks at either end, the fields
        // whole (cursor moves such as carriage returns left out).
        std::string printed = Printed(move);
        std::erase_if(printed, [](char c) { return c == '\r' || c == '\b' || c == '\n'; });
        EXPECT_EQ(printed, "1. Item: 121      2. Item: 53       ")
            << what << ": " << testing::PrintToString(move);
        // Not erased either.
        EXPECT_EQ(move.find('X'), std::string::npos)
            << what << ": " << testing::PrintToString(move);
    }
}

}  // namespace
}  // namespace tui
