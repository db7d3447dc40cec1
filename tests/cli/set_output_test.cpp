// set's output as the editor's writer makes it: a name up to the file
// system's limit works, a replaced file keeps its mode, and a hang-up that
// nohup ignores does not stop the copy.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/cli/saved_games.h"
#include "tests/support/run_program.h"

namespace cli_test {
namespace {

using test::RunProgram;
using test::TRunResult;

TRunResult SetStrength(const TSavedGames& games, const std::string& output) {
    return RunProgram(
        {PARTYEDIT_BINARY, "set", "party.dbs", "MIRELDA", "1.Strength=18", "-o", output},
        games.Dir());
}

TEST(SetOutput, NameOfUpTo255BytesIsWrittenWithoutALeftover) {
    for (const std::size_t length : {std::size_t{248}, std::size_t{252}, std::size_t{255}}) {
        SCOPED_TRACE(std::to_string(length) + " bytes");
        TSavedGames games;
        const std::string name(length, 'x');

        const TRunResult run = SetStrength(games, name);

        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadFileBytes(games.Dir() / name), games.Patched({{1368, 18}}));
        EXPECT_EQ(games.Contents().size(), games.Initial().size() + 1)
            << "a temporary file was left";
    }
}

TEST(SetOutput, ReplacedFileKeepsItsMode) {
    TSavedGames games;
    games.Write("priv.dbs", Bytes("an earlier copy"));
    const std::filesystem::path priv = games.Dir() / "priv.dbs";
    ASSERT_EQ(::chmod(priv.c_str(), 0600), 0);

    const TRunResult run = SetStrength(games, "priv.dbs");

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(priv), games.Patched({{1368, 18}}));
    struct stat info {};
    ASSERT_EQ(::stat(priv.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(SetOutput, HangUpIgnoredAtTheStartDoesNotStopTheCopy) {
    // As under nohup: SIGHUP ignored when set starts, and sent to it over and
    // over until it ends, so that some come while the copy is made.
    TSavedGames games;
    const std::string command =
        std::string(MAKE_SAVEGAME) + " big.dbs --size 67108864 --offset 60000000 " +
        "--names ANNA,BEA,CARLA,DORA,EVA,FAY >/dev/null || exit 9; trap '' HUP; " +
        PARTYEDIT_BINARY + " set big.dbs ANNA 1.Strength=18 -o out.dbs & p=$!; " +
        "while kill -HUP $p 2>/dev/null; do :; done; wait $p";

    const TRunResult run = RunProgram({"/bin/sh", "-c", command}, games.Dir());

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1),
              "wrote out.dbs: 1 change, verified\n");
    EXPECT_EQ(std::filesystem::file_size(games.Dir() / "out.dbs"), 67108864u);
}

}  // namespace
}  // namespace cli_test
