/*
 * Gives the help on environment variables as one raw literal, whose line breaks and indents are
 * printed exactly as they stand here.
 */
#include "cli/environment_help.h"

namespace cli {

std::string_view EnvironmentHelp() {
    return R"(  TERM      the terminal type; the editor refuses one it cannot drive
  ESCDELAY  milliseconds to wait after Esc for the rest of a key (25)
  NO_COLOR  when set and not empty, the editor draws without colours
  LANG      (and LC_ALL, LC_CTYPE) a locale without UTF-8 draws frames
            with the terminal's line-drawing set and ASCII
)";
}

}  // namespace cli
