#pragma once
// Runs a program without a terminal and collects what it prints.

#include <filesystem>
#include <string>
#include <vector>

namespace test {

struct TRunResult {
    int status = -1;  // the exit code; -1 when it did not run or was killed
    int signal = 0;   // the signal that killed it
    std::string out;
    std::string err;
};

// Where the program's standard output goes.
enum class TStdout {
    Collected,   // a pipe read into TRunResult::out
    FullDisk,    // /dev/full: every write fails with ENOSPC
    ClosedPipe,  // a pipe whose reading end is closed before the program starts
};

// Runs ARGV (argv[0] a path, or a name looked up in PATH) with standard input
// from /dev/null and the environment of the test, in DIR when one is given.
TRunResult RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& dir = {},
                      TStdout out = TStdout::Collected);

}  // namespace test
