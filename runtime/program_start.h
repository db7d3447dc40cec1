#pragma once

#include <string>
#include <vector>

namespace rt {

// Readies the standard streams for the program's output, which is UTF-8 and
// written as it stands, and gives the command line's arguments (the program's
// name first) as UTF-8. On POSIX the arguments are the bytes given; on
// Windows they are read as UTF-16 from the system, and output to the console
// is UTF-8 (its code page is put back at exit), without carriage returns.
std::vector<std::string> StartProgram(int argc, char** argv);

}  // namespace rt
