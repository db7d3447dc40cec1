#include "cli/help_text.h"

#include <iomanip>
#include <sstream>

#include "cli/exit_status.h"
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
        if (column > indent && column + 1 + word.size() > kWidth) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    }
    return out;
}

}  // namespace

std::string VersionText() { return std::string("partyedit ") + PARTYEDIT_VERSION; }

std::string UsageText() {
    return "Usage: partyedit [SAVEGAME]\n"
           "       partyedit parties SAVEGAME\n"
           "       partyedit show SAVEGAME NAME [--json]\n"
           "       partyedit set SAVEGAME NAME CHANGE... [-o FILE] [--dry-run]\n"
           "       partyedit apply SAVEGAME NAME [FILE|-] [-o FILE] [--dry-run]\n"
           "       partyedit diff OLD NEW NAME [--json]\n"
           "       partyedit fields [--json]\n"
           "       partyedit help [COMMAND] | --help | --version\n";
}

std::string HelpFooter() {
    std::ostringstream text;
    text << R"(The editor (no subcommand): pick a saved game in the file dialog (skipped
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
  partyedit parties party.dbs
      every place where a party stands: its offset and the six names
  partyedit show party.dbs mirelda --json
      the 51 values of each character, by screen and label
  partyedit set party.dbs MIRELDA 1.Strength=18 tobran.SnakeSpeed=40 6.lore.9=7
      CHANGE is CHARACTER.FIELD=VALUE: CHARACTER 1 to 6 or a name (case
      ignored); FIELD a label without its number, case and blanks ignored
      (Strength, SnakeSpeed), ItemK, or GROUP.K (attributes.1, lore.9; the
      groups items, attributes, weapon, general, special, lore). Every
      number may have leading zeros (01.Item03=007). A name that several
      characters have is refused: give the number. It checks every change
      against its range (0-255 items, 0-20 attributes, 0-100 skills),
      prints each as  NAME Label: old -> new (offset N)  and writes new.dbs
  partyedit show party.dbs mirelda --json |
    jq '.characters[0].values.Attributes.Strength = 18' |
    partyedit apply party.dbs mirelda -
      writes every value of the JSON that differs from the saved game, with
      set's checks and report; a value out of range, an unknown key, a name
      that is not the saved game's or JSON that does not parse is refused
      (exit 65) naming its place, and nothing is written
  partyedit diff party.dbs new.dbs MIRELDA
      the values that differ; exit 0 when none do, 1 when some do, 2 on
      trouble (no party, an unreadable file, bad arguments), as diff(1)
  partyedit fields
      every FIELD that set takes (partyedit fields --json: as JSON), with
      its group, screen, label, offset in a character's block and range
  partyedit help set
      the help of one subcommand, as partyedit set --help prints it

Exit status:
)";
    for (const TExitStatus& status : ExitStatusTable) {
        text << "  " << std::left << std::setw(7) << status.Codes() << Wrapped(status.meaning, 9)
             << '\n';
    }
    text << R"(
Environment:
  TERM      the terminal type; the editor refuses one it cannot drive
  ESCDELAY  milliseconds to wait after Esc for the rest of a key (25)
  NO_COLOR  when set and not empty, the editor draws without colours
  LANG      (and LC_ALL, LC_CTYPE) a locale without UTF-8 draws frames
            with the terminal's line-drawing set and ASCII
)";
    return text.str();
}

}  // namespace cli
