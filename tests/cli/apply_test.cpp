// apply: the JSON of show --json, edited, written back with set's checks.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/cli/saved_games.h"
#include "tests/support/run_program.h"

namespace cli_test {

using test::RunProgram;
using test::TRunResult;

namespace {

using json = nlohmann::ordered_json;

json Shown(const TSavedGames& games, const std::string& file) {
    const TRunResult run = Partyedit(games, {"show", file, "MIRELDA", "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    return json::parse(run.out);
}

void WriteText(const TSavedGames& games, const std::string& name, const std::string& text) {
    std::ofstream(games.Dir() / name, std::ios::binary) << text;
}

// show, edit, apply, show: the copy holds the edits and nothing else.
void ExpectRoundTrip(const TSavedGames& games, const json& edited, std::size_t changes) {
    WriteText(games, "edited.json", edited.dump(2));
    const TRunResult run =
        Partyedit(games, {"apply", "party.dbs", "mirelda", "edited.json", "-o", "out.dbs"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string count = std::to_string(changes) + (changes == 1 ? " change" : " changes");
    EXPECT_TRUE(run.out.ends_with("wrote out.dbs: " + count + ", verified\n")) << run.out;
    json expected = edited;
    expected["file"] = "out.dbs";
    EXPECT_EQ(Shown(games, "out.dbs"), expected);
}

TEST(Apply, WithoutAnEditWritesNothingAndSaysSo) {
    TSavedGames games;
    WriteText(games, "party.json", Shown(games, "party.dbs").dump(2));
    const TRunResult run = Partyedit(games, {"apply", "party.dbs", "MIRELDA", "party.json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "no change, nothing written\n");
    EXPECT_FALSE(std::filesystem::exists(games.Dir() / "new.dbs"));
}

TEST(Apply, OneValueIsWrittenAndReportedAsSetReportsIt) {
    TSavedGames games;
    json edited = Shown(games, "party.dbs");
    edited["characters"][0]["values"]["Attributes"]["Strength"] = 18;
    ExpectRoundTrip(games, edited, 1);
    const TRunResult run =
        Partyedit(games, {"apply", "party.dbs", "MIRELDA", "edited.json", "--dry-run"});
    EXPECT_EQ(run.out,
              "MIRELDA Strength: 5 -> 18 (offset 1368)\ndry run, nothing written: 1 change\n");
}

TEST(Apply, EveryValueOfEveryCharacter) {
    TSavedGames games;
    json edited = Shown(games, "party.dbs");
    const json fields = json::parse(Partyedit(games, {"fields", "--json"}).out);
    std::size_t changed = 0;
    for (json& character : edited["characters"]) {
        for (const json& field : fields) {
            json& value = character["values"][field["group"].get<std::string>()]
                                   [field["field"].get<std::string>()];
            value = (value.get<int>() + 1) % (field["max"].get<int>() + 1);
            ++changed;
        }
    }
    ASSERT_EQ(changed, 306u);
    ExpectRoundTrip(games, edited, 306);
}

TEST(Apply, ReadsStandardInput) {
    TSavedGames games;
    json edited = Shown(games, "party.dbs");
    edited["characters"][5]["values"]["LoreSkills"]["Kirijutsu"] = 7;
    WriteText(games, "edited.json", edited.dump());
    for (const char* input : {"-", ""}) {
        const TRunResult run = RunProgram({"/bin/sh", "-c",
                                           std::string("exec \"$0\" apply party.dbs MIRELDA ") +
                                               input + " --dry-run < edited.json",
                                           PARTYEDIT_BINARY},
                                          games.Dir());
        EXPECT_EQ(run.out,
                  "BRAMWELL Kirijutsu: 84 -> 7 (offset 4328)\ndry run, nothing written: 1 change\n")
            << input << run.err;
    }
}

struct TRefusal {
    const char* name;
    std::string input;
    std::string message;  // after "partyedit: "
};

const std::vector<TRefusal> kRefusals = {
    {"OutOfRange", R"({"characters": [{"values": {"Attributes": {"Strength": 3}}}, {},
                         {"values": {"Attributes": {"Strength": 21}}}]})",
     "characters[2].values.Attributes.Strength: 21 is out of range 0 to 20"},
    {"Negative", R"({"characters": [{"values": {"Items": {"Item1": -1}}}]})",
     "characters[0].values.Items.Item1: -1 is out of range 0 to 255"},
    {"NotAWholeNumber", R"({"characters": [{"values": {"Items": {"Item1": "7"}}}]})",
     "characters[0].values.Items.Item1: \"7\" is not a whole number"},
    {"UnknownField", R"({"characters": [{"values": {"Items": {"Item11": 1}}}]})",
     "characters[0].values.Items.Item11: unknown key (here: Item1, Item2, Item3, Item4, Item5, "
     "Item6, Item7, Item8, Item9, Item10)"},
    {"UnknownGroup", R"({"characters": [{"values": {"Skills": {}}}]})",
     "characters[0].values.Skills: unknown key (here: Items, Attributes, WeaponSkills, "
     "GeneralSkills, SpecialSkills, LoreSkills)"},
    {"UnknownKeyOfACharacter", R"({"characters": [{"nmae": "MIRELDA"}]})",
     "characters[0].nmae: unknown key (here: slot, name, offset, values)"},
    {"UnknownKeyAtTheTop", R"({"characters": [], "extra": 1})",
     "extra: unknown key (here: file, file_bytes, party_offset, characters)"},
    {"NameNotTheSavedGames", R"({"characters": [{"slot": 2, "name": "MIRELDA"}]})",
     "characters[0].name: \"MIRELDA\" is not character 2 of the saved game, TOBRAN"},
    {"SlotTwice", R"({"characters": [{"slot": 3}, {"slot": 3}]})",
     "characters[1].slot: 3 is given twice"},
    {"SlotOutside", R"({"characters": [{"slot": 7}]})",
     "characters[0].slot: 7 is not a character's number, 1 to 6"},
    {"NotJson", "{\"characters\": [",
     "edited.json: not JSON: parse error at line 1, column 17: "
     "syntax error while parsing value - unexpected end of input; "
     "expected '[', '{', or a literal"},
    {"NotAnObject", "[1, 2]", "the input: not a JSON object as show --json prints"},
    {"NoCharacters", "{}", "characters: missing"},
};

class ApplyRefuses : public ::testing::TestWithParam<TRefusal> {};

// A fault anywhere stops all of it: the good values before it are not written either.
TEST_P(ApplyRefuses, NamesThePlaceAndWritesNothing) {
    const TRefusal& c = GetParam();
    TSavedGames games;
    WriteText(games, "edited.json", c.input);
    const TRunResult run = Partyedit(games, {"apply", "party.dbs", "MIRELDA", "edited.json"});
    EXPECT_EQ(run.status, 65);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "partyedit: " + c.message + "\n");
    EXPECT_FALSE(std::filesystem::exists(games.Dir() / "new.dbs"));
}

INSTANTIATE_TEST_SUITE_P(Cli, ApplyRefuses, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<TRefusal>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace cli_test
