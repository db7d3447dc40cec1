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

// Builds the long inputs below, and also the shortened texts expected in their messages, such as
// 40 letters followed by "...".
std::string Repeat(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// The stream is a temporary, closed at the end of the statement, so the file is complete before
// partyedit is started on it. Binary mode keeps NUL bytes and UTF-16 as they are, which the
// refusals below depend on.
void WriteText(const TSavedGames& games, const std::string& name, const std::string& text) {
    std::ofstream(games.Dir() / name, std::ios::binary) << text;
}

// show, edit, apply, show: the copy holds the edits and nothing else.
void ExpectRoundTrip(const TSavedGames& games, const json& edited, std::size_t changes) {
    // The document stays behind as edited.json, and a test may apply it again after this returns,
    // as OneValueIsWrittenAndReportedAsSetReportsIt does.
    WriteText(games, "edited.json", edited.dump(2));
    // The name is in lower case on purpose: MIRELDA has to be found whatever the case typed.
    const TRunResult run =
        Partyedit(games, {"apply", "party.dbs", "mirelda", "edited.json", "-o", "out.dbs"});
    // A failed ASSERT leaves only this function, not the test that called it, so the caller's
    // later steps still run.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string count = std::to_string(changes) + (changes == 1 ? " change" : " changes");
    // Only the end is compared, because a line for each change comes before it. The count is
    // singular for 1: "1 change", but "306 changes".
    EXPECT_TRUE(run.out.ends_with("wrote out.dbs: " + count + ", verified\n")) << run.out;
    // The edited document itself is the expectation. Only "file" has to be replaced, since show
    // names the file it was given; sizes, offsets, names and the values left alone must come back
    // as they were.
    json expected = edited;
    expected["file"] = "out.dbs";
    EXPECT_EQ(ShowJson(games, "out.dbs"), expected);
}

TEST(Apply, WithoutAnEditWritesNothingAndSaysSo) {
    TSavedGames games;
    // What show prints goes back unedited. It also holds the informational keys, such as file and
    // offset, so this shows that apply takes them as show writes them.
    WriteText(games, "party.json", ShowJson(games, "party.dbs").dump(2));
    const TRunResult run = Partyedit(games, {"apply", "party.dbs", "MIRELDA", "party.json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "no change, nothing written\n");
    // No -o is given, so the test looks for new.dbs, the name that the refusals below look for as
    // well.
    EXPECT_FALSE(std::filesystem::exists(games.Dir() / "new.dbs"));
}

TEST(Apply, OneValueIsWrittenAndReportedAsSetReportsIt) {
    TSavedGames games;
    json edited = ShowJson(games, "party.dbs");
    // Index 0 is slot 1, MIRELDA. Strength goes from 5 to 18, within its range of 0 to 20.
    edited["characters"][0]["values"]["Attributes"]["Strength"] = 18;
    ExpectRoundTrip(games, edited, 1);
    // Applies the edited.json that ExpectRoundTrip left. party.dbs must still hold the 5, as the
    // first run wrote to out.dbs, so the same change is reported again. With a single change the
    // whole output can be compared, its offset included: the party's start at 1000 plus 368.
    const TRunResult run =
        Partyedit(games, {"apply", "party.dbs", "MIRELDA", "edited.json", "--dry-run"});
    EXPECT_EQ(run.out,
              "MIRELDA Strength: 5 -> 18 (offset 1368)\ndry run, nothing written: 1 change\n");
}

TEST(Apply, EveryValueOfEveryCharacter) {
    TSavedGames games;
    json edited = ShowJson(games, "party.dbs");
    // The fields come from the program's own list, so a field added there is edited here without a
    // change to the loop. Only the total below has to follow.
    const json fields = json::parse(Partyedit(games, {"fields", "--json"}).out);
    std::size_t changed = 0;
    for (json& character : edited["characters"]) {
        for (const json& field : fields) {
            json& value = character["values"][field["group"].get<std::string>()]
                                   [field["field"].get<std::string>()];
            // The next value, wrapping from the maximum to 0: with Strength's maximum of 20, 5
            // becomes 6 and 20 becomes 0. Adding 1 without the remainder would push a field at its
            // maximum out of range, and apply would refuse the whole document.
            value = (value.get<int>() + 1) % (field["max"].get<int>() + 1);
            ++changed;
        }
    }
    // 6 characters with 51 fields each. Without this check, a shorter list of fields or characters
    // would let the test pass while covering less.
    ASSERT_EQ(changed, 306u);
    ExpectRoundTrip(games, edited, 306);
}

TEST(Apply, ReadsStandardInput) {
    TSavedGames games;
    json edited = ShowJson(games, "party.dbs");
    // Index 5 is slot 6, BRAMWELL. The offset reported below is 1000 + 5 * 584 + 408 = 4328.
    edited["characters"][5]["values"]["LoreSkills"]["Kirijutsu"] = 7;
    // Written on one line, where the other tests indent by two: the layout of the JSON must not
    // matter.
    WriteText(games, "edited.json", edited.dump());
    // Standard input is read for "-" and also when no file is named at all. The empty string
    // leaves just a second space in the command, which the shell drops, so no empty argument
    // reaches partyedit.
    for (const char* input : {"-", ""}) {
        // The shell is needed for the redirection only. exec then puts partyedit in its place, and
        // "$0" is the binary given after the script.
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

// 50,000 arrays, one inside the other. The ninth level is refused as it opens, so the path in the
// message tells how many levels were open around it: at the top it has eight [0]. Under "file" the
// outer object takes one level, which leaves seven; under Strength five objects and arrays are
// around the value already, which leaves three.
const std::string kDeep = Repeat("[", 50'000) + Repeat("]", 50'000);
// Opens five levels and stops before the value, so a case adds its value and then the closing
// "}}}]}". It is 55 characters long: in UnterminatedLongString a quote and 100,000 letters follow,
// and the input ends at column 100057. Both this and kDeep must stay above kRefusals, which copies
// them while the file's constants are set up in order.
const std::string kStrength = R"({"characters": [{"values": {"Attributes": {"Strength": )";

// One faulty document and the complete message it must give.
struct TRefusal {
    // Becomes the end of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    // A std::string and not a char pointer, since some inputs hold NUL bytes. Those are built with
    // their length given, as 27 for NulThenGarbage: 18 for the object, 1 for the newline, 1 for
    // the NUL and 7 for "garbage". Without the length the text would end at the NUL.
    std::string input;
    // Compared in full, so a change of wording, of the order of the known keys or of a path has to
    // be made here too.
    std::string message;  // after "partyedit: "
};

// Positions in the messages follow two counts. Lines and columns start at 1: "{"characters": ["
// has 16 characters, so its end is column 17. Bytes of UTF-16 start at 0 and include the two of
// the mark: 18 characters take 36 bytes, so the odd one is byte 38. Slots start at 1 but indexes
// in a path at 0, so characters[0] may carry slot 2. OverTheBound adds the bound less 17 blanks to
// 18 characters, one byte too many.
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
    {"NotAnObject", "[1, 2]", "the input: not a JSON object as show --json or diff --json prints"},
    {"NoCharacters", "{}", "characters: missing"},
    // Numbers beyond a double: the library's out_of_range, not only its parse_error.
    {"NumberTooLarge", kStrength + "1e400}}}]}",
     "characters[0].values.Attributes.Strength: the number 1e400 is too large"},
    {"NegativeNumberTooLarge", R"({"file": -1e400, "characters": []})",
     "file: the number -1e400 is too large"},
    // Nesting refused as it opens, in a key never looked at and in a checked one.
    {"DeepInAKeyNotLookedAt", R"({"file": )" + kDeep + R"(, "characters": []})",
     "file[0][0][0][0][0][0][0]: nested deeper than 8 levels, deeper than a party's document"},
    {"DeepInACheckedKey", kStrength + kDeep + "}}}]}",
     "characters[0].values.Attributes.Strength[0][0][0]: nested deeper than 8 levels, deeper "
     "than a party's document"},
    {"DeepAtTheTop", kDeep,
     "[0][0][0][0][0][0][0][0]: nested deeper than 8 levels, deeper than a party's document"},
    // What is built stays small: 100,000 values at most, far below the size bound.
    {"TooManyValues", R"({"file": [)" + Repeat("0,", 100'000) + R"(0], "characters": []})",
     "the input: more than 100000 values, more than a party's document holds"},
    // A key twice: the refusal of 21 is not lost to the later 5.
    {"DuplicateField", kStrength + "21, \"Strength\": 5}}}]}",
     "characters[0].values.Attributes.Strength: a key given twice"},
    {"DuplicateCharacters", R"({"characters": [{"values": {}}], "characters": []})",
     "characters: a key given twice"},
    {"DuplicateInAnArrayMember", R"({"characters": [{}, {"slot": 2, "slot": 3}]})",
     "characters[1].slot: a key given twice"},
    // Nothing but blanks after the document, a NUL byte included.
    {"NulThenGarbage", std::string("{\"characters\": []}\n\0garbage", 27),
     "edited.json: not JSON: line 2, column 1: a NUL byte after the document"},
    {"GarbageAfter", R"({"characters": []} x)",
     "edited.json: not JSON: parse error at line 1, column 20: syntax error while parsing "
     "value - invalid literal; last read: '\"characters\": []} x'; expected end of input"},
    {"SecondDocument", R"({"characters": []} {})",
     "edited.json: not JSON: parse error at line 1, column 20: syntax error while parsing "
     "value - unexpected '{'; expected end of input"},
    // The informational keys' types.
    {"PartyOffsetNotANumber", R"({"party_offset": "x", "characters": []})",
     "party_offset: \"x\" is not a whole number"},
    {"PartyOffsetNegative", R"({"party_offset": -5, "characters": []})",
     "party_offset: -5 is not an offset, 0 or more"},
    {"FileNotAString", R"({"file": 5, "characters": []})", "file: 5 is not a string"},
    {"FileBytesAnArray", R"({"file_bytes": [1, 2], "characters": []})",
     "file_bytes: an array is not a string"},
    {"OffsetNotANumber", R"({"characters": [{"offset": 1.5}]})",
     "characters[0].offset: 1.5 is not a whole number"},
    {"NameNotAString", R"({"characters": [{"name": ["MIRELDA"]}]})",
     "characters[0].name: an array is not a string"},
    // No message prints a whole subtree or a whole long string.
    {"ObjectForAValue", kStrength + R"({"a": [1, 2, {"b": 3}]}}}}]})",
     "characters[0].values.Attributes.Strength: an object is not a whole number"},
    {"LongString", kStrength + "\"" + Repeat("é", 1000) + "\"}}}]}",
     "characters[0].values.Attributes.Strength: \"" + Repeat("é", 40) +
         "...\" is not a whole number"},
    {"LongUnknownKey", R"({"characters": [{")" + Repeat("k", 1000) + R"(": 1}]})",
     "characters[0]." + Repeat("k", 40) + "...: unknown key (here: slot, name, offset, values)"},
    {"UnterminatedLongString", kStrength + "\"" + Repeat("a", 100'000),
     "edited.json: not JSON: parse error at line 1, column 100057: syntax error while parsing "
     "value - invalid string: missing closing quote; last read: '\"" +
         Repeat("a", 75) + "..."},
    // UTF-16 that does not decode.
    {"Utf16OddLength", Utf16(R"({"characters": []})", false) + "x",
     "edited.json: not UTF-16: an odd byte at byte 38"},
    {"Utf16LoneHighSurrogate",
     Utf16("{\"file\": \"", false) + std::string("\x00\xD8", 2) + Utf16("\"}", false).substr(2),
     "edited.json: not UTF-16: a lone high surrogate at byte 22"},
    {"Utf16LoneLowSurrogate", Utf16("{", true) + std::string("\xDC\x00", 2),
     "edited.json: not UTF-16: a lone low surrogate at byte 4"},
    // After decoding: a NUL in UTF-16 is a NUL too.
    {"Utf16NulThenGarbage", Utf16(std::string("{\"characters\": []}\0x", 20), true),
     "edited.json: not JSON: line 1, column 19: a NUL byte after the document"},
    // Decoded, not read as Latin-1: the key comes out as it was written.
    {"Utf16NamesTheKeyDecoded",
     Utf16(R"({"characters": [{"values": {"Attributes": {"Stärke😀": 1}}}]})", false),
     "characters[0].values.Attributes.Stärke😀: unknown key (here: Strength, Intelligence, "
     "Piety, Vitality, Dexterity, Speed, Personality, Karma)"},
    // The bound, passed by one byte.
    {"OverTheBound", R"({"characters": []})" + std::string(kApplyInputBound - 17, ' '),
     "edited.json: larger than 4 MiB, more than a party's document"},
    // diff --json's document: each entry checked against the layout and the party.
    {"DifferencesNotAnArray", R"({"differences": {}})", "differences: not an array"},
    {"DifferenceNotAnObject", R"({"differences": [5]})", "differences[0]: not an object"},
    {"DifferenceWithoutSlot", R"({"differences": [{"group": "Attributes", "field": "Strength",
                                   "new": 18}]})",
     "differences[0].slot: missing"},
    {"DifferenceWithoutNew", R"({"differences": [{"slot": 1, "group": "Attributes",
                                  "field": "Strength"}]})",
     "differences[0].new: missing"},
    {"DifferenceOfNoGroup", R"({"differences": [{"slot": 1, "group": "Skills", "field": "X",
                                 "new": 1}]})",
     "differences[0].group: \"Skills\" is not a group (here: Items, Attributes, WeaponSkills, "
     "GeneralSkills, SpecialSkills, LoreSkills)"},
    {"DifferenceOfNoField", R"({"differences": [{"slot": 1, "group": "Items", "field": "Item11",
                                 "new": 1}]})",
     "differences[0].field: \"Item11\" is not a field of Items (here: Item1, Item2, Item3, Item4, "
     "Item5, Item6, Item7, Item8, Item9, Item10)"},
    {"DifferenceOutOfRange", R"({"differences": [{"slot": 1, "group": "Attributes",
                                  "field": "Strength", "new": 21}]})",
     "differences[0].new: 21 is out of range 0 to 20"},
    {"DifferenceOldNotANumber", R"({"differences": [{"slot": 1, "group": "Attributes",
                                     "field": "Strength", "old": "x", "new": 2}]})",
     "differences[0].old: \"x\" is not a whole number"},
    {"DifferenceLabelNotAString", R"({"differences": [{"slot": 1, "group": "Attributes",
                                       "field": "Strength", "label": 5, "new": 2}]})",
     "differences[0].label: 5 is not a string"},
    {"DifferenceOffsetNegative", R"({"differences": [{"slot": 1, "group": "Attributes",
                                      "field": "Strength", "offset": -1, "new": 2}]})",
     "differences[0].offset: -1 is not an offset, 0 or more"},
    {"DifferenceNameNotTheSavedGames", R"({"differences": [{"slot": 1, "name": "TOBRAN",
                                           "group": "Attributes", "field": "Strength",
                                           "new": 2}]})",
     "differences[0].name: \"TOBRAN\" is not character 1 of the saved game, MIRELDA"},
    {"DifferenceGivenTwice", R"({"differences": [
         {"slot": 1, "group": "Attributes", "field": "Strength", "new": 2},
         {"slot": 2, "group": "Attributes", "field": "Strength", "new": 2},
         {"slot": 1, "group": "Attributes", "field": "Strength", "new": 3}]})",
     "differences[2]: character 1's Attributes.Strength is given twice (also differences[0])"},
    {"DifferenceUnknownKey", R"({"differences": [{"slot": 1, "nwe": 2}]})",
     "differences[0].nwe: unknown key (here: slot, name, group, field, label, offset, old, new)"},
    {"DiffDocumentWithCharacters", R"({"differences": [], "characters": []})",
     "characters: unknown key (here: old, new, differences)"},
    {"DiffOldNotAnObject", R"({"old": 5, "differences": []})", "old: not an object"},
    {"DiffNewPartyOffsetNotANumber", R"({"new": {"party_offset": "x"}, "differences": []})",
     "new.party_offset: \"x\" is not a whole number"},
    {"DiffOldUnknownKey", R"({"old": {"extra": 1}, "differences": []})",
     "old.extra: unknown key (here: file, file_bytes, party_offset)"},
};

// Carries no state of its own: the test body makes a fresh set of saved games for each refusal, so
// no case sees a file left by another.
class ApplyRefuses : public ::testing::TestWithParam<TRefusal> {};

// A fault anywhere stops all of it: the good values before it are not written either.
TEST_P(ApplyRefuses, NamesThePlaceAndWritesNothing) {
    const TRefusal& c = GetParam();
    TSavedGames games;
    WriteText(games, "edited.json", c.input);
    // Neither -o nor --dry-run is given, so only the refusal itself can keep a file from being
    // written.
    const TRunResult run = Partyedit(games, {"apply", "party.dbs", "MIRELDA", "edited.json"});
    // 65 stands for input that was read but is not acceptable. Input that cannot be read at all
    // ends with 66, which apply_input_test.cpp checks.
    EXPECT_EQ(run.status, 65);
    // Change lines must not appear even for values accepted before the fault: in OutOfRange the
    // first character's Strength of 3 is valid, and the 21 of the third stops everything.
    EXPECT_EQ(run.out, "");
    // Equality, not a search: one line and nothing after it, so a second message for the same
    // document would fail.
    EXPECT_EQ(run.err, "partyedit: " + c.message + "\n");
    EXPECT_FALSE(std::filesystem::exists(games.Dir() / "new.dbs"));
}

// Makes one test of each row, so a failure names its case and a new refusal needs only a new row
// in the table.
INSTANTIATE_TEST_SUITE_P(Cli, ApplyRefuses, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<TRefusal>& param) {
                             // Without this function the cases would be numbered by their place in
                             // the table, and a row put in the middle would rename those after it.
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace cli_test
