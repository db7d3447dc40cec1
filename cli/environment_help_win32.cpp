/*
 * Gives the environment help for Windows, which lists NO_COLOR alone.
 */
#include "cli/environment_help.h"

namespace cli {

std::string_view EnvironmentHelp() {
    return "  NO_COLOR  when set and not empty, the editor draws without colours\n";
}

}  // namespace cli
