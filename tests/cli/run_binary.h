#pragma once
// Runs a program without a terminal and collects what it prints.

#include <filesystem>
#include <string>
#include <vector>

namespace cli_test {

struct TRunResult {
    int status = -1;  // the exit code; -1 when it did not run or was killed
    std::string out;
    std::string err;
};

// Runs ARGV (argv[0] a path) in DIR with stdin from /dev/null and the
// environment of the test.
TRunResult RunIn(const std::filesystem::path& dir, const std::vector<std::string>& argv);

}  // namespace cli_test
