// The command line under an address-space limit: every subcommand either
// does its work or ends with the report of an exhausted heap, whichever
// allocation fails (the small ones of the parser, the file's block cache).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/saved_games.h"
#include "tests/support/run_program.h"
#include "tests/support/sanitizer.h"

namespace cli_test {

using test::RunProgram;
using test::TRunResult;

namespace {

constexpr int kStepKiB = 32;
constexpr int kMostKiB = 256 << 10;

// ARGS of partyedit with the address space limited to LIMIT KiB.
TRunResult UnderLimit(const TSavedGames& games, int limit, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/bin/sh", "-c",
                                     "ulimit -v " + std::to_string(limit) + " && exec \"$@\"", "sh",
                                     PARTYEDIT_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, games.Dir());
}

// The dynamic loader's own failures, before the program's first instruction:
// mapping a library, or the first thread's storage when there is none to map.
bool LoaderFailed(const TRunResult& run) {
    return run.status == 127 &&
           (run.err.find("error while loading shared libraries") != std::string::npos ||
            run.err.find("cannot allocate TLS data structures for initial thread") !=
                std::string::npos);
}

TEST(OutOfMemory, EveryLimitGivesTheWorkOrTheReportOfError203) {
    if (test_support::kAddressSanitizer) {
        GTEST_SKIP() << "AddressSanitizer needs an unlimited address space";
    }
    TSavedGames games;
    for (const std::vector<std::string>& args : kPrintingSubcommands) {
        SCOPED_TRACE(args[0] + (args.size() > 3 ? " " + args.back() : ""));
        std::vector<std::string> argv = {PARTYEDIT_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        const TRunResult unlimited = RunProgram(argv, games.Dir());
        ASSERT_NE(unlimited.status, -1);

        // Below the loader's own needs the program never starts; above them
        // each limit is tried until the command does its work.
        bool loaded = false;
        int reports = 0;
        int limit = 1024;
        for (; limit <= kMostKiB; limit += kStepKiB) {
            const TRunResult run = UnderLimit(games, limit, args);
            if (LoaderFailed(run)) {
                loaded = true;
                continue;
            }
            if (!loaded) continue;
            if (run.status == unlimited.status && run.out == unlimited.out &&
                run.err == unlimited.err) {
                break;
            }
            ASSERT_EQ(run.status, 203) << "under " << limit << " KiB: " << run.err;
            EXPECT_EQ(run.err, "Runtime error 203 at memory allocation.\n")
                << "under " << limit << " KiB";
            ++reports;
        }
        EXPECT_LE(limit, kMostKiB) << "never ran to its end";
        EXPECT_GT(reports, 0) << "no limit failed an allocation";
    }
}

}  // namespace
}  // namespace cli_test
