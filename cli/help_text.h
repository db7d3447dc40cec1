#pragma once

#include <string>

namespace cli {

// "partyedit 1.0"
std::string VersionText();
// The usage lines, one per form of the command.
std::string UsageText();
// What --help prints after the options: the keys, what is written, the exit
// codes, the environment and an example of each subcommand.
std::string HelpFooter();

}  // namespace cli
