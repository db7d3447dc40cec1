#pragma once

#include <string_view>

namespace cli {

// The lines of --help under "Environment:", each ending in a newline: the
// variables the program reads on this platform (TERM, ESCDELAY and the
// locale mean nothing to the Windows console).
std::string_view EnvironmentHelp();

}  // namespace cli
