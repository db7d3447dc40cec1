// apply on diff --json's document: what changed between two saved games,
// replayed on a saved game of the same party.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/cli/saved_games.h"
#include "tests/support/run_program.h"

namespace cli_test {

using test::RunProgram;
using test::TRunResult;

namespace {

using json = nlohmann::ordered_json;

// partyedit diff OLD NEW MIRELDA --json | partyedit apply TARGET MIRELDA - EXTRA, by the shell.
TRunResult Replay(const TSavedGames& games, const std::string& oldGame, const std::string& newGame,
                  const std::string& target, const std::string& extra = "-o out.dbs") {
    // The binary follows the script in sh -c, so the script finds it as "$0" on both sides of the
    // pipe. The status returned is that of the last command, apply. Names and EXTRA are pasted in
    // unquoted: a file name must be a plain shell word, while EXTRA may hold several words, as "-o
    // out.dbs" does.
    return RunProgram({"/bin/sh", "-c",
                       "\"$0\" diff " + oldGame + " " + newGame +
                           " MIRELDA --json | \"$0\" apply " + target + " MIRELDA - " + extra,
                       PARTYEDIT_BINARY},
                      games.Dir());
}

// Replay without the diff: the test builds the document itself, and party.dbs is the target.
TRunResult Apply(const TSavedGames& games, const json& document, const std::string& output) {
    games.Write("edited.json", Bytes(document.dump(2)));
    return Partyedit(games, {"apply", "party.dbs", "MIRELDA", "edited.json", "-o", output});
}

std::string Changes(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " change" : " changes");
}

TEST(ApplyDiff, OneValueMakesTheNewGameAgain) {
    TSavedGames games;
    // The new game comes from the old one by set, so its file is what the replay has to reproduce.
    ASSERT_EQ(
        Partyedit(games, {"set", "party.dbs", "MIRELDA", "1.Strength=18", "-o", "one.dbs"}).status,
        0);
    const TRunResult run = Replay(games, "party.dbs", "one.dbs", "party.dbs");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "MIRELDA Strength: 5 -> 18 (offset 1368)\nwrote out.dbs: 1 change, verified\n");
    // Whole files are compared, so a byte changed outside the reported offset fails too.
    EXPECT_EQ(ReadFileBytes(games.Dir() / "out.dbs"), ReadFileBytes(games.Dir() / "one.dbs"));
}

TEST(ApplyDiff, EveryValueMakesTheNewGameAgain) {
    TSavedGames games;
    json edited = ShowJson(games, "party.dbs");
    const json fields = json::parse(Partyedit(games, {"fields", "--json"}).out);
    for (json& character : edited["characters"]) {
        for (const json& field : fields) {
            json& value = character["values"][field["group"].get<std::string>()]
                                   [field["field"].get<std::string>()];
            // One up, and from the maximum back to 0: with a maximum of 20, 5 becomes 6 and 20
            // becomes 0. The value stays in range and differs from the old one unless the maximum
            // is 0, so each field counts as one change.
            value = (value.get<int>() + 1) % (field["max"].get<int>() + 1);
        }
    }
    ASSERT_EQ(Apply(games, edited, "all.dbs").status, 0);
    const TRunResult run = Replay(games, "party.dbs", "all.dbs", "party.dbs");
    ASSERT_EQ(run.status, 0) << run.err;
    // Six characters of 51 fields make 306. Only the end is compared, since the lines for the
    // single values come before it.
    EXPECT_TRUE(run.out.ends_with("wrote out.dbs: " + Changes(306) + ", verified\n")) << run.out;
    EXPECT_EQ(ReadFileBytes(games.Dir() / "out.dbs"), ReadFileBytes(games.Dir() / "all.dbs"));
}

TEST(ApplyDiff, NoDifferenceWritesNothing) {
    TSavedGames games;
    const TRunResult run = Replay(games, "party.dbs", "party.dbs", "party.dbs");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "no change, nothing written\n");
    // Replay passes -o out.dbs here, and still no file may appear.
    EXPECT_FALSE(std::filesystem::exists(games.Dir() / "out.dbs"));
}

// A third saved game of the same party, its base elsewhere and its values
// other: the changed values are set there, whatever they were, and nothing
// else moves.
TEST(ApplyDiff, ReplaysOnAnotherGameOfTheSameParty) {
    TSavedGames games;
    ASSERT_EQ(RunProgram(
                  {MAKE_SAVEGAME, "other.dbs", "--size", "7000", "--offset", "2000", "--seed", "9"},
                  games.Dir())
                  .status,
              0);
    const TBytes other = ReadFileBytes(games.Dir() / "other.dbs");
    // The party starts at 2000 here and at 1000 in party.dbs, where Strength is at 1368.
    // Characters are 584 bytes apart, so BRAMWELL, the sixth, starts 5 * 584 = 2920 bytes in, and
    // the Kirijutsu below is at 2000 + 2920 + 408 = 5328.
    constexpr std::size_t kStrength = 2000 + 368;
    constexpr std::size_t kKirijutsu = 2000 + 5 * 584 + 408;
    // Not the diff's old values (5 and 84): applied all the same.
    ASSERT_NE(other.at(kStrength), 5);
    ASSERT_NE(other.at(kKirijutsu), 84);
    // Left of each arrow stands what other.dbs holds, not the old value in the diff.
    const std::string lines =
        "MIRELDA Strength: " + std::to_string(other.at(kStrength)) +
        " -> 18 (offset 2368)\nBRAMWELL Kirijutsu: " + std::to_string(other.at(kKirijutsu)) +
        " -> 100 (offset 5328)\n";

    // --dry-run takes the place of the default "-o out.dbs", so no output is named. The change
    // lines must equal those of the real run below.
    const TRunResult dry = Replay(games, "party.dbs", "changed.dbs", "other.dbs", "--dry-run");
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, lines + "dry run, nothing written: 2 changes\n");
    EXPECT_FALSE(std::filesystem::exists(games.Dir() / "new.dbs"));

    const TRunResult run = Replay(games, "party.dbs", "changed.dbs", "other.dbs");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, lines + "wrote out.dbs: 2 changes, verified\n");
    TBytes expected = other;
    expected.at(kStrength) = 18;
    expected.at(kKirijutsu) = 100;
    EXPECT_EQ(ReadFileBytes(games.Dir() / "out.dbs"), expected);
}

// The replay sets values: an entry's old value is only looked at for its type.
TEST(ApplyDiff, AnEntryWhoseOldValueIsNotTheGamesIsApplied) {
    TSavedGames games;
    // The braces nest to an object whose "differences" is an array of one object. Its old value is
    // 3 while party.dbs holds 5, and the report has to show the 5.
    const json document = {
        {"differences",
         {{{"slot", 1}, {"group", "Attributes"}, {"field", "Strength"}, {"old", 3}, {"new", 18}}}}};
    const TRunResult run = Apply(games, document, "out.dbs");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "MIRELDA Strength: 5 -> 18 (offset 1368)\nwrote out.dbs: 1 change, verified\n");
}

}  // namespace
}  // namespace cli_test
