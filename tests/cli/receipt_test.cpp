// set --json and apply --json: the receipt of what was written, in place of
// the text report; its hash is the one sha256sum gives the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/cli/saved_games.h"
#include "tests/support/run_program.h"
#include "text/hex.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using test::RunProgram;
using test::TRunResult;

// What sha256sum prints for FILE, without the name.
std::string Sha256sum(const fs::path& file) {
    const TRunResult run = RunProgram({"sha256sum", file.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // A name with a newline or a backslash gets a backslash before the line.
    const std::size_t from = run.out.starts_with('\\') ? 1 : 0;
    // The hash ends at the first space. On a plain line that space is at 64 and 64 characters are
    // taken from 0; after a backslash it is at 65, and 65 - 1 again gives the 64 digits.
    return run.out.substr(from, run.out.find(' ') - from);
}

// Keeps the order in which the program printed the keys, so comparing the result pins the
// receipt's layout as well as which keys it has.
std::vector<std::string> Keys(const json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// The expected entry for slot 1, with the keys in the order printed because ordered_json compares
// them in sequence. The offset is from the start of the file: 1000 + 368.
const json kStrength = {{"slot", 1},
                        {"name", "MIRELDA"},
                        {"group", "Attributes"},
                        {"field", "Strength"},
                        {"label", "1. Strength"},
                        {"offset", 1368},
                        {"old", 5},
                        {"new", 18}};
// Slot 6 starts at 1000 + 5 * 584 = 3920, and Kirijutsu lies 408 bytes further on.
const json kKirijutsu = {{"slot", 6},
                         {"name", "BRAMWELL"},
                         {"group", "LoreSkills"},
                         {"field", "Kirijutsu"},
                         {"label", "9. Kirijutsu"},
                         {"offset", 4328},
                         {"old", 84},
                         {"new", 7}};

// Both commands that write, asked for the same two changes.
struct TCommandCase {
    const char* name;
    std::vector<std::string> args;  // before -o and --json
};

// The two entries must go on asking for the same edit, as the tests hold both to the same
// kStrength and kKirijutsu. apply reads its edit from two.json, so WriteEdit has to run before it.
const TCommandCase kCommands[] = {
    {"set", {"set", "party.dbs", "MIRELDA", "1.Strength=18", "bramwell.Kirijutsu=7"}},
    {"apply", {"apply", "party.dbs", "MIRELDA", "two.json"}},
};

void WriteEdit(const TSavedGames& games) {
    // The first entry names no slot and must still land on slot 1; the second names slot 6 itself,
    // so the list need not hold the characters between them.
    games.Write("two.json", Bytes(R"({"characters": [
        {"values": {"Attributes": {"Strength": 18}}},
        {"slot": 6, "values": {"LoreSkills": {"Kirijutsu": 7}}}]})"));
}

TEST(Receipt, NamesTheFilesTheChangesAndTheHashSha256sumGives) {
    for (const TCommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        // Each command gets a folder of its own, so that the second does not meet the out.dbs of
        // the first.
        TSavedGames games;
        WriteEdit(games);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", "out.dbs", "--json"});

        const TRunResult run = Partyedit(games, args);

        // Stops before the parsing, which would throw on the empty output of a failed run and hide
        // the message on stderr.
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const json receipt = json::parse(run.out);
        EXPECT_EQ(Keys(receipt),
                  (std::vector<std::string>{"file", "party_offset", "output", "changes", "count",
                                            "written", "size", "sha256", "verified"}));
        // The receipt gives the full name with links resolved, so the folder is made canonical
        // here too; otherwise a temporary folder reached through a link would not compare equal.
        const fs::path out = fs::canonical(games.Dir()) / "out.dbs";
        EXPECT_EQ(receipt["file"], "party.dbs");
        EXPECT_EQ(receipt["party_offset"], 1000);
        EXPECT_EQ(receipt["output"], out.string());
        EXPECT_EQ(receipt["changes"], json::array({kStrength, kKirijutsu}));
        EXPECT_EQ(receipt["count"], 2);
        EXPECT_EQ(receipt["written"], true);
        EXPECT_EQ(receipt["size"], fs::file_size(out));
        EXPECT_EQ(receipt["sha256"], Sha256sum(out));
        EXPECT_EQ(receipt["verified"], true);
        // Checks the file itself and not only the program's own "verified": it must be the
        // original with just these two bytes replaced.
        EXPECT_EQ(ReadFileBytes(out), games.Patched({{1368, 18}, {4328, 7}}));
    }
}

TEST(Receipt, ADryRunWritesNothingAndHasNoSizeNorHash) {
    for (const TCommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        TSavedGames games;
        WriteEdit(games);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--dry-run", "--json"});

        const TRunResult run = Partyedit(games, args);

        ASSERT_EQ(run.status, 0) << run.err;
        const json receipt = json::parse(run.out);
        // Beside the missing size and hash there is no "verified" either, and "dry_run" comes
        // last, a key that the receipt of a real write does not have.
        EXPECT_EQ(Keys(receipt),
                  (std::vector<std::string>{"file", "party_offset", "output", "changes", "count",
                                            "written", "dry_run"}));
        // Without -o the output is new.dbs. Only the folder goes through canonical, which throws
        // for a path that does not exist, and after a dry run new.dbs does not.
        EXPECT_EQ(receipt["output"], (fs::canonical(games.Dir()) / "new.dbs").string());
        EXPECT_EQ(receipt["changes"], json::array({kStrength, kKirijutsu}));
        EXPECT_EQ(receipt["written"], false);
        EXPECT_EQ(receipt["dry_run"], true);
        EXPECT_FALSE(fs::exists(games.Dir() / "new.dbs"));
    }
}

TEST(Receipt, WithNoChangeLeftItSaysNothingWasWritten) {
    TSavedGames games;
    // Strength is 5 already, so the change falls away. That is a success with status 0 and a
    // receipt, not an error.
    const TRunResult run =
        Partyedit(games, {"set", "party.dbs", "MIRELDA", "1.Strength=5", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json receipt = json::parse(run.out);
    EXPECT_EQ(receipt["changes"], json::array());
    EXPECT_EQ(receipt["count"], 0);
    EXPECT_EQ(receipt["written"], false);
    EXPECT_FALSE(receipt.contains("sha256"));
    EXPECT_EQ(games.Contents(), games.Initial());
}

TEST(Receipt, AFailureLeavesStandardOutputEmpty) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        // The exact text expected, or empty where any message will do.
        std::string err;
    } cases[] = {
        {"an output that is a directory",
         {"set", "party.dbs", "MIRELDA", "1.Strength=18", "-o", "dir.dbs", "--json"},
         74,
         "partyedit: Is a directory writing dir.dbs\n"},
        {"a value out of range",
         {"set", "party.dbs", "MIRELDA", "1.Strength=21", "--json"},
         65,
         "partyedit: 1.Strength=21: Strength takes a whole number from 0 to 20\n"},
        {"input that is not JSON",
         {"apply", "party.dbs", "MIRELDA", "party.dbs", "--json"},
         65,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSavedGames games;
        const TRunResult run = Partyedit(games, c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        if (c.err.empty()) {
            EXPECT_NE(run.err, "");
        } else {
            EXPECT_EQ(run.err, c.err);
        }
        EXPECT_EQ(games.Contents(), games.Initial());
    }
}

// The output's name is carried as show --json carries the saved game's.
TEST(Receipt, HostileNamesAreCarriedWhole) {
    const struct {
        std::string file;
        std::string json;                  // "output", after the folder
        // Set only for a name that is not valid UTF-8, which "output" cannot carry without a
        // replacement character.
        std::optional<std::string> bytes;  // "output_bytes", after the folder's
    } cases[] = {
        {"a b.dbs", "a b.dbs", std::nullopt},
        {"q\"uo'te.dbs", "q\"uo'te.dbs", std::nullopt},
        {"$(touch x).dbs", "$(touch x).dbs", std::nullopt},
        {"new\nline.dbs", "new\nline.dbs", std::nullopt},
        {"*.dbs", "*.dbs", std::nullopt},
        {"\xc3\xa9t\xc3\xa9.dbs", "\xc3\xa9t\xc3\xa9.dbs", std::nullopt},
        {"\xe6\x97\xa5\xe6\x9c\xac.dbs", "\xe6\x97\xa5\xe6\x9c\xac.dbs", std::nullopt},
        {"\x1b[2J\xe9.dbs", "\x1b[2J\uFFFD.dbs", "1b5b324ae92e646273"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        TSavedGames games;
        const TRunResult run = Partyedit(
            games, {"set", "party.dbs", "MIRELDA", "1.Strength=18", "-o", c.file, "--json"});
        ASSERT_EQ(run.status, 0) << run.err;
        const json receipt = json::parse(run.out);
        const std::string folder = fs::canonical(games.Dir()).string() + "/";
        EXPECT_EQ(receipt["output"], folder + c.json);
        if (c.bytes) {
            // "output_bytes" holds the full path, folder included. Hex has two digits for each
            // byte, so the digits of the folder and of the name can simply be joined.
            EXPECT_EQ(receipt["output_bytes"], hex::Lower(folder) + *c.bytes);
        } else {
            EXPECT_FALSE(receipt.contains("output_bytes"));
        }
        // Reads the file back under its real name, which shows that the program wrote to exactly
        // that name. The name with a newline is the one for which Sha256sum has to skip a
        // backslash.
        EXPECT_EQ(receipt["sha256"], Sha256sum(games.Dir() / c.file));
    }
}

TEST(Receipt, WithoutANameForTheWorkingFolderTheOutputIsNamedAsGiven) {
    TSavedGames games;
    // The working folder is removed under the program: no full name to be had.
    const std::string game = (games.Dir() / "party.dbs").string();
    // After the script, sh takes the next two arguments as $0 and $1, here the program and the
    // saved game. The shell removes the folder it stands in, and exec keeps that as the working
    // folder. It has to be a dry run, since no file can be created in a removed folder.
    const TRunResult run = RunProgram(
        {"/bin/sh", "-c",
         "mkdir gone && cd gone && rmdir ../gone && exec \"$0\" set \"$1\" MIRELDA 1.Strength=18 "
         "--dry-run --json",
         PARTYEDIT_BINARY, game},
        games.Dir());
    ASSERT_EQ(run.status, 0) << run.err;
    // The plain default name, with no folder in front and no error for the missing one.
    EXPECT_EQ(json::parse(run.out)["output"], "new.dbs");
}

}  // namespace
}  // namespace cli_test
