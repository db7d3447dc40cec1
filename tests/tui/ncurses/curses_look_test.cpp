// What the backend sends for colours: the palette's numbers for each role,
// the terminal's own colours as the resting state, and few bytes per key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

// The colours and boldness each letter of OUT is printed in, as xterm reads
// its SGR codes (ESC [ ... m); -1 for the terminal's own colour.
struct TPrintedLook {
    int fg = -1, bg = -1;
    bool bold = false;
    friend bool operator==(const TPrintedLook&, const TPrintedLook&) = default;
};

// Reads OUT as a terminal does: each byte printed goes to PRINTED, the
// parameters of each SGR code (ESC [ ... m) to SGR, and other control
// sequences are passed over.
void Walk(const std::string& out, const std::function<void(char)>& printed,
          const std::function<void(const std::string&)>& sgr) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] != '\x1b') {
            printed(out[i]);
            continue;
        }
        if (i + 1 >= out.size()) break;
        const char kind = out[++i];
        if (kind == '[') {
            const std::size_t params = i + 1;
            while (i + 1 < out.size() && !(out[i + 1] >= '@' && out[i + 1] <= '~')) ++i;
            ++i;
            if (i < out.size() && out[i] == 'm') sgr(out.substr(params, i - params));
        } else if (kind == ']') {  // OSC, up to BEL
            while (i + 1 < out.size() && out[i + 1] != '\x07') ++i;
            ++i;
        } else if (kind == '(' || kind == ')') {
            ++i;
        }
    }
}

// The text of the output without its control sequences.
std::string Printed(const std::string& out) {
    std::string text;
    Walk(
        out, [&](char c) { text += c; }, [](const std::string&) {});
    return text;
}

std::map<char, TPrintedLook> LooksOfLetters(const std::string& out, TPrintedLook* atEnd) {
    std::map<char, TPrintedLook> letters;
    TPrintedLook now;
    const auto printed = [&](char c) {
        if (c > ' ' && c <= '~') letters[c] = now;
    };
    const auto sgr = [&](const std::string& codes) {
        std::vector<int> params;
        std::stringstream list(codes);
        for (std::string p; std::getline(list, p, ';');)
            params.push_back(p.empty() ? 0 : std::stoi(p));
        if (params.empty()) params.push_back(0);
        for (std::size_t k = 0; k < params.size(); ++k) {
            const int p = params[k];
            if (p == 0)
                now = {};
            else if (p == 1)
                now.bold = true;
            else if (p == 22)
                now.bold = false;
            else if (p >= 30 && p <= 37)
                now.fg = p - 30;
            else if (p == 39)
                now.fg = -1;
            else if (p >= 40 && p <= 47)
                now.bg = p - 40;
            else if (p == 49)
                now.bg = -1;
            else if (p >= 90 && p <= 97)
                now.fg = p - 90 + 8;
            else if (p >= 100 && p <= 107)
                now.bg = p - 100 + 8;
            else if ((p == 38 || p == 48) && k + 2 < params.size() && params[k + 1] == 5) {
                (p == 38 ? now.fg : now.bg) = params[k + 2];
                k += 2;
            }
        }
    };
    Walk(out, printed, sgr);
    if (atEnd != nullptr) *atEnd = now;
    return letters;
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
        TPrintedLook atEnd;
        const std::map<char, TPrintedLook> letters = LooksOfLetters(frame, &atEnd);
        for (int role = 0; role < static_cast<int>(TColor::Count); ++role) {
            const TColorPair p = colorsOf(static_cast<TColor>(role), t.depth);
            // With 8 colours a bright foreground goes as bold and its colour.
            const bool bold = t.depth == TColorDepth::Colors8 && p.fg >= 8;
            const TPrintedLook want{bold ? p.fg - 8 : p.fg, p.bg, bold};
            const auto got = letters.find(static_cast<char>('A' + role));
            ASSERT_NE(got, letters.end()) << t.term << ": role " << role << " not drawn";
            EXPECT_EQ(got->second, want)
                << t.term << ": role " << role << " drawn in " << got->second.fg << "/"
                << got->second.bg << (got->second.bold ? " bold" : "") << ", not " << want.fg << "/"
                << want.bg << (want.bold ? " bold" : "");
        }
        // Between frames the terminal rests in its own colours.
        EXPECT_EQ(atEnd, TPrintedLook{}) << t.term;
    }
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

// The text printed for GLYPHS in one row on TERM, without UTF-8.
std::string PrintedWithoutUtf8(const char* term, const std::u32string& glyphs) {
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
    return Printed(out.substr(0, out.find(kMark)));
}

TEST(CursesLook, WithoutUtf8EveryFrameworkGlyphHasAStandIn) {
    // Frames, shade, shadows, close icon, markers, arrows, the history button.
    const std::u32string glyphs = U"═║╔╗╚╝─│┌┐└┘░▀▄■»«◄►↓▐▌";
    for (const char* term : {"xterm", "vt100", "linux"}) {
        const std::string printed = PrintedWithoutUtf8(term, glyphs);
        EXPECT_EQ(printed.find('?'), std::string::npos)
            << term << ": " << testing::PrintToString(printed);
        EXPECT_NE(printed.find('>'), std::string::npos) << term;
    }
}

TEST(CursesLook, ATerminalWithoutALineDrawingSetGetsItsOwnBytesForLines) {
    // Neither has a set to switch to. cons25 names bytes of its character set
    // for the lines: they go as they are; aixterm-m names the letters
    // themselves, which would print as letters: stand-ins go instead.
    const struct {
        const char* term;
        const char* box;
    } kTerms[] = {{"cons25", "\xDA\xC4\xBF"}, {"aixterm-m", "+-+"}};
    for (const auto& t : kTerms) {
        const std::string printed = PrintedWithoutUtf8(t.term, U"┌─┐");
        EXPECT_NE(printed.find(t.box), std::string::npos)
            << t.term << ": " << testing::PrintToString(printed);
    }
}

// Each letter printed in OUT, with whether the line-drawing set was on for
// it (SO and SI, or G0 as the line-drawing set or ASCII); and that state at
// the end.
std::vector<std::pair<char, bool>> LettersAndLineDrawing(const std::string& out, bool* atEnd) {
    std::vector<std::pair<char, bool>> letters;
    bool on = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\x0e' || out[i] == '\x0f') {
            on = out[i] == '\x0e';
        } else if (out[i] == '\x1b' && i + 2 < out.size() && out[i + 1] == '(') {
            on = out[i + 2] == '0';
            i += 2;
        } else if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
            i += 2;
            while (i < out.size() && !(out[i] >= '@' && out[i] <= '~')) ++i;
        } else if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == ']') {
            i = out.find('\x07', i);
            if (i == std::string::npos) break;
        } else if (out[i] == '\x1b') {
            ++i;
        } else if (out[i] > ' ' && out[i] <= '~') {
            letters.emplace_back(out[i], on);
        }
    }
    if (atEnd != nullptr) *atEnd = on;
    return letters;
}

TEST(CursesLook, TextAfterALineInBoldIsNotDrawnInTheLineDrawingSet) {
    // A bold frame line, then plain text: the bold goes off through the
    // terminal's code for plain text, which on xterm-mono leaves the
    // line-drawing set on.
    for (const char* term : {"xterm-mono", "vt100", "xterm"}) {
        const std::string out = RunOnPty([&] {
            setenv("TERM", term, 1);
            setenv("LC_ALL", "C", 1);
            setenv("NO_COLOR", "1", 1);
            std::string error;
            auto backend = TNcursesBackend::start(error);
            if (!backend) _exit(2);
            TScreenBuffer screen(backend->size());
            screen.at(0, 0) = {U'═', TColor::FrameActive};
            screen.at(1, 0) = {U'A', TColor::DialogBack};
            screen.at(2, 0) = {U'═', TColor::FrameActive};
            backend->flush(screen, {0, 0}, false);
            Mark();
            backend->shutdown();
        });
        bool atEnd = true;
        const auto letters = LettersAndLineDrawing(out.substr(0, out.find(kMark)), &atEnd);
        const auto a = std::find(letters.begin(), letters.end(), std::make_pair('A', false));
        EXPECT_NE(a, letters.end()) << term << ": " << testing::PrintToString(out);
        EXPECT_FALSE(atEnd) << term << ": " << testing::PrintToString(out);
    }
}

// A focus move between two rows of a form, label and field each, as the
// character screen has them: the labels stay, the fields change colour. The
// second frame sends the fields' cells, their blanks erased where the
// terminal can, in at most 110 bytes.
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
    const auto row = [&](int y, const std::u32string& label, const std::u32string& field,
                         bool focused) {
        for (int x = 0; x < 20; ++x)
            screen.at(x, y) = {x < static_cast<int>(label.size()) ? label[x] : U' ',
                               TColor::LabelNormal};
        for (int x = 0; x < 12; ++x)
            screen.at(21 + x, y) = {x < static_cast<int>(field.size()) ? field[x] : U' ',
                                    focused ? TColor::InputFocused : TColor::InputNormal};
        // A field that takes the focus has its text selected.
        for (int x = 1; focused && x < static_cast<int>(field.size()); ++x)
            screen.at(21 + x, y).color = TColor::InputSelection;
    };
    row(3, U" 1. Item:", U" 240", true);
    row(4, U" 2. Item:", U" 99", false);
    backend->flush(screen, {25, 3}, true);
    Mark();
    row(3, U" 1. Item:", U" 240", false);
    row(4, U" 2. Item:", U" 99", true);
    backend->flush(screen, {24, 4}, true);
    Mark();
    backend->shutdown();
}

TEST(CursesLook, AFocusMoveSendsOnlyTheFieldsInAtMost110Bytes) {
    const struct {
        const char* term;
        bool monochrome;
    } kTerms[] = {{"xterm-256color", false},
                  {"xterm", false},
                  {"xterm-256color", true},
                  {"screen-256color", false},
                  {"linux", false}};
    for (const auto& t : kTerms) {
        const std::string out = RunOnPty([&] { DrawAFocusMove(t.term, t.monochrome); });
        const std::size_t first = out.find(kMark);
        ASSERT_NE(first, std::string::npos) << t.term;
        const std::size_t start = first + std::char_traits<char>::length(kMark);
        const std::string move = out.substr(start, out.find(kMark, start) - start);
        const std::string what = std::string(t.term) + (t.monochrome ? ", monochrome" : "");
        // Nothing of the labels; of the fields their texts (and blanks,
        // printed or erased).
        std::string printed = Printed(move);
        std::erase_if(printed, [](char c) { return c == ' ' || c == '\r' || c == '\b'; });
        EXPECT_EQ(printed, "24099") << what << ": " << testing::PrintToString(move);
        EXPECT_LE(move.size(), 110u) << what << ": " << testing::PrintToString(move);
    }
}

}  // namespace
}  // namespace tui
