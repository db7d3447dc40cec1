// Saved games far larger than a party: parties walks them without holding
// them, and one too large for the 32-bit offsets is refused as unreadable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/saved_games.h"
#include "tests/support/run_program.h"
#include "tests/support/sanitizer.h"

namespace cli_test {

using test::RunProgram;
using test::TRunResult;

namespace {

// party.dbs's bytes at the end of a sparse file of SIZE bytes named NAME.
std::uintmax_t WritePartyAtTheEnd(const TSavedGames& games, const std::string& name,
                                  std::uintmax_t size) {
    const std::filesystem::path path = games.Dir() / name;
    const std::uintmax_t start = size - games.Party().size();
    { std::ofstream create(path, std::ios::binary); }
    std::filesystem::resize_file(path, start);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(games.Party().data()),
              static_cast<std::streamsize>(games.Party().size()));
    return start;
}

TEST(Parties, WalksAFileLargerThanTheDataItMayAllocate) {
    if (test_support::kAddressSanitizer) {
        GTEST_SKIP() << "AddressSanitizer's allocator does not keep to a data limit";
    }
    TSavedGames games;
    const std::uintmax_t start = WritePartyAtTheEnd(games, "large.dbs", std::uintmax_t{64} << 20);
    // Mapped file pages do not count towards the data limit; a copy of the file would.
    const TRunResult run = RunProgram({"/bin/sh", "-c", "ulimit -d 32768 && exec \"$@\"", "sh",
                                       PARTYEDIT_BINARY, "parties", "large.dbs"},
                                      games.Dir());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              std::to_string(start + 1000) + " MIRELDA TOBRAN KESSANDRA ORVIK LUNETTE BRAMWELL\n");
}

TEST(SavedGame, OfTwoGibibytesOrMoreIsRefusedAsUnreadable) {
    TSavedGames games;
    const std::filesystem::path path = games.Dir() / "huge.dbs";
    { std::ofstream create(path, std::ios::binary); }
    std::filesystem::resize_file(path, std::uintmax_t{3} << 30);
    const std::string refused = "partyedit: huge.dbs: too large: 2 GiB or more\n";
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"parties", "huge.dbs"},
                                               {"show", "huge.dbs", "MIRELDA"},
                                               {"set", "huge.dbs", "MIRELDA", "1.Strength=1"},
                                               {"diff", "party.dbs", "huge.dbs", "MIRELDA"},
                                               {"huge.dbs"}}) {
        SCOPED_TRACE(args.front());
        std::vector<std::string> argv = {PARTYEDIT_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        const TRunResult run = RunProgram(argv, games.Dir());
        EXPECT_EQ(run.status, args.front() == "diff" ? 2 : 66);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, refused);
    }
    EXPECT_FALSE(std::filesystem::exists(games.Dir() / "new.dbs"));
}

}  // namespace
}  // namespace cli_test
