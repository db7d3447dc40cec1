/*
 * Checks which terminal type the program settles on for a given TERM name. speaksXterm is tested
 * alone on names; chooseTerminal is run through a table of cases and then against a terminfo
 * directory built for the test. A name with no entry falls back to xterm-256color with a warning
 * if it is of the xterm family, and is refused with an error if not. The table reads the machine's
 * own terminfo, so entries such as linux, dumb and lpr must be installed.
 */
#include "tui/terminal/terminal_type.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace tui::terminal_type {
namespace {

TEST(TerminalType, XtermLikeNamesAreKnownByTheirFamily) {
    for (const char* term :
         {"xterm", "xterm-kitty", "xterm-ghostty", "XTERM-256COLOR", "kitty", "alacritty",
          "alacritty-direct", "foot", "foot-extra", "wezterm", "ghostty", "konsole-256color", "vte",
          "iterm2", "mintty", "st-256color", "contour", "tilix", "foot+base"})
        EXPECT_TRUE(speaksXterm(term)) << term;
    // Near misses matter here: "footer" and "sterm" begin with the family names foot and st but
    // run on without a separator, while "foot-extra" and "foot+base" above count.
    for (const char* term : {"", "linux", "vt100", "screen", "screen-256color", "tmux-256color",
                             "dumb", "rxvt-unicode", "footer", "sterm", "ansi", "cons25"})
        EXPECT_FALSE(speaksXterm(term)) << term;
}

// A refused row has an empty name and an error; a fallback row has both a name and a warning.
struct ChoiceCase {
    const char* term;
    const char* name;  // "" when refused
    const char* error;
    const char* warning;
};

// GoogleTest finds this by argument-dependent lookup and names the terminal in a failure.
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.term; }

class TerminalChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(TerminalChoice, UsesFallsBackOrRefuses) {
    const TChoice choice = chooseTerminal(GetParam().term);
    EXPECT_EQ(choice.name, GetParam().name);
    EXPECT_EQ(choice.error, GetParam().error);
    EXPECT_EQ(choice.warning, GetParam().warning);
}

// Names with "partyedit-test" stand for terminals this machine has no
// terminfo entry for.
INSTANTIATE_TEST_SUITE_P(
    Table, TerminalChoice,
    testing::Values(
        ChoiceCase{"xterm-256color", "xterm-256color", "", ""},
        ChoiceCase{"linux", "linux", "", ""},
        ChoiceCase{"xterm-partyedit-test", "xterm-256color", "",
                   "unknown terminal type \"xterm-partyedit-test\"; using xterm-256color"},
        ChoiceCase{"foot-partyedit-test", "xterm-256color", "",
                   "unknown terminal type \"foot-partyedit-test\"; using xterm-256color"},
        ChoiceCase{"wezterm-partyedit-test", "xterm-256color", "",
                   "unknown terminal type \"wezterm-partyedit-test\"; using xterm-256color"},
        ChoiceCase{"no-such-terminal", "", "unknown terminal type \"no-such-terminal\"", ""},
        ChoiceCase{"dumb", "", "terminal type \"dumb\" cannot move the cursor", ""},
        ChoiceCase{"lpr", "", "terminal type \"lpr\" cannot move the cursor", ""}),
    [](const testing::TestParamInfo<ChoiceCase>& param) {
        std::string name;
        // GoogleTest takes only letters, digits and underscores here, and names must stay unique:
        // "xterm-256color" becomes "xterm_256color".
        for (const char c : std::string(param.param.term))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A description that is a FIFO would stop the start for good: it is refused
// unread, by its file name.
TEST(TerminalType, DescriptionThatIsNoRegularFileIsRefused) {
    testing_support::TTempDir dir;
    // Terminfo directories file an entry under its first letter, so both names start with f.
    std::filesystem::create_directory(dir.PathOf("f"));
    const std::string fifo = dir.PathOf("f/fifo-partyedit-test");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_directory(dir.PathOf("f/folder-partyedit-test"));
    // Both choices must be made while TERMINFO points here; the results are compared after it is
    // unset.
    setenv("TERMINFO", dir.Path().c_str(), 1);
    const TChoice choice = chooseTerminal("fifo-partyedit-test");
    const TChoice folder = chooseTerminal("folder-partyedit-test");
    unsetenv("TERMINFO");
    EXPECT_EQ(choice.name, "");
    EXPECT_EQ(choice.error, "the terminal description " + fifo + " is not a regular file");
    EXPECT_EQ(folder.error, "the terminal description " + dir.PathOf("f/folder-partyedit-test") +
                                " is not a regular file");
}

}  // namespace
}  // namespace tui::terminal_type
