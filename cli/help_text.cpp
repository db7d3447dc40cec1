/*
 * Builds the version, usage and help texts as strings and leaves the printing to the caller. The
 * usage lines and the examples both come from the table of subcommands, and the exit codes from
 * theirs, so a new entry there shows up here without an edit. The keys and the account of what is
 * written are fixed text, to be kept in step with the editor by hand.
 */
#include "cli/help_text.h"

#include "cli/environment_help.h"
#include "cli/exit_status.h"
#include "cli/standard_output.h"
#include "cli/subcommands.h"
#include "partyedit/version.h"

namespace cli {

namespace {

constexpr std::size_t kWidth = 79;

// TEXT broken into lines of at most kWidth columns at blanks, the lines after
// the first indented by INDENT, which the first line has already used.
std::string Wrapped(std::string_view text, std::size_t indent) {
    std::string out;
    std::size_t column = indent;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        // The 1 is the blank before the word. At column 70 a word of 8 ends at 79 and stays, one
        // of 9 would reach 80 and starts a new line. A word too long for a whole line is not
        // split: with column at INDENT it is put down as it is.
        if (column > indent && column + 1 + word.size() > kWidth) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        // The blank goes with its word; after the last word there is none, and the rest of the
        // text is dropped, which ends the loop.
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    }
    return out;
}

}  // namespace

std::string VersionText() { return std::string("partyedit ") + PARTYEDIT_VERSION; }

std::string UsageText() {
    std::string usage = "Usage: partyedit [SAVEGAME]\n";
    for (const TSubcommand& command : Subcommands()) {
        // Seven blanks, as long as "Usage: ", put the command names under each other.
        usage += "       partyedit " + std::string(command.name) + " " +
                 std::string(command.usage) + "\n";
    }
    return usage;
}

std::string HelpFooter() {
    std::string text = R"(The editor (no subcommand): pick a saved game in the file dialog (skipped
when SAVEGAME is given), type the first character's name, edit the values of
the six characters on six screens each, and end with Alt-X. A saved game
named like a subcommand is given as ./show.

Keys in the editor:
  F3 / F4              next / previous character
  F5 / F6              next / previous screen
  Tab, Shift-Tab       next / previous field or button
  Up / Down            previous / next value field (the wheel too)
  Alt-N, Alt-P, Alt-V  the buttons Next Char, Prev Char, Prev Scr
  Enter                the focused button; in a field the default, Prev Char
  Left / Right         previous / next button of a row; the cursor in a field
  Alt-D                confirm the name (Enter in the name line does not)
  Alt-F3               close the screen; Ctrl-F5 move it
  Alt-X                end the editing and write the changes
  F1                   help for the screen in front
  F2                   the changes so far; Del sets one back, Revert All all
  Ctrl-C               quit without writing (asks when a value was changed)

What it writes: only new.dbs in the current directory (set: new.dbs or
-o FILE), the saved game byte for byte with each changed value replaced,
through a temporary file that is synced and renamed over the target. The
saved game is only read, unless set writes to it with -o.

Examples:
)";
    // Examples are joined with nothing between them, so an entry has to bring its own line ends.
    for (const TSubcommand& command : Subcommands()) text += command.examples;
    text += R"(
Exit status:
)";
    for (const TExitStatus& status : ExitStatusTable) {
        // Two blanks and seven columns of codes make the 9 given as INDENT, so wrapped lines start
        // under the meaning.
        text += "  " + PadRight(status.Codes(), 7) + Wrapped(status.meaning, 9) + '\n';
    }
    text += "\nEnvironment:\n";
    text += EnvironmentHelp();
    return text;
}

}  // namespace cli
