#pragma once

#include <string>
#include <vector>

namespace rt {

// Readies the standard streams for the program's output, which is UTF-8 and
// written as it stands, and gives the command line's arguments (the program's
// name first) as UTF-8. On POSIX the arguments are the bytes given; on
// Windows they are read as UTF-16 from the system, and output to the console
// is UTF-8 (its code page is put back at exit), without carriage returns.
// A Windows program whose console is its own (started from Explorer, which
// closes the console with it) waits at its exit for a key, after the line
// "Press any key to close this window", so that its last lines can be read.
std::vector<std::string> StartProgram(int argc, char** argv);

}  // namespace rt
