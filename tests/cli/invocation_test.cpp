// The command line as a table of invocations of the real binary: what it
// prints, its exit code, and every file in the directory afterwards.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/cli/saved_games.h"
#include "tests/support/run_program.h"

namespace cli_test {

using test::RunProgram;
using test::TRunResult;

namespace {

// In party order, so the position is the number used in a change: KESSANDRA is 3. The same text
// closes the line that parties prints and fills the list in the "no character" message. It has to
// stand above kCases, because the constants of a file are initialized from top to bottom and the
// rows copy it.
const std::string kNames = "MIRELDA TOBRAN KESSANDRA ORVIK LUNETTE BRAMWELL";

// One run of the program and all that must be true after it. The rows fill the members by
// position, so a new member belongs at the end with a default, or the existing rows shift. A row
// that stops after err expects no file to be written. A row that ends in {}, true says more: a
// new.dbs was already there and must survive the command byte for byte.
struct TCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores only, as googletest demands.
    const char* name;
    // Without the program itself, which the test puts in front. File names are relative to the
    // directory of the saved games, and messages are expected to repeat them in that form.
    std::vector<std::string> args;
    // In the rows, 64 is a usage error, 65 a refused change, 66 a saved game that cannot be read
    // and 74 a copy that cannot be written; 1 means that no party was found. diff differs: there 1
    // means that differences were listed, so its failures give 2, usage errors, missing files and
    // missing parties included.
    int status;
    // Compared whole, line ends included. The changes are printed before the copy is written, so
    // the rows with status 74 still expect the "5 -> 18" line here, but not the "wrote" line. A
    // refused change leaves this empty, even when a good change stands before it, as in
    // SetOneBadChangeStopsTheGoodOnes.
    std::string out;
    // Not empty in some rows that succeed: the notice about a later character's name comes with
    // status 0. Control characters and bad bytes of an argument are expected as visible text, so
    // the byte 0x1b in a file name is the four characters \x1b here.
    std::string err;
    // Files written, as party.dbs with these bytes replaced.
    std::map<std::string, TPatch> written = {};
    // A new.dbs from an earlier run is there before the command.
    bool earlierCopy = false;
};

// A usage error: one line, then where the help of COMMAND (or all of it) is.
std::string Usage(const std::string& message, const std::string& command = "") {
    // With a command the hint names it: Usage("NAME is required", "show") ends in Try 'partyedit
    // show --help'. Without one the extra blank is dropped too, which gives Try 'partyedit
    // --help'.
    return "partyedit: " + message + "\nTry 'partyedit " + (command.empty() ? "" : command + " ") +
           "--help'.\n";
}

// The argument is repeated as it was typed, not in a tidied form: 07.Strength=1 keeps its zero in
// the message. The rows pair this message with status 65.
std::string BadChange(const std::string& argument, const std::string& problem) {
    return "partyedit: " + argument + ": " + problem + "\n";
}

// The argument and the title can spell the same field differently: 1.Item1=256 is what was typed,
// "Item 1" is the label the program prints. The rows use three limits: 20 for Strength, 100 for
// the skill Hands and 255 for an item, the most one byte holds.
std::string Range(const std::string& argument, const std::string& title, int max) {
    return BadChange(argument, title + " takes a whole number from 0 to " + std::to_string(max));
}

// What standard error says when NAME is a later character's of party.dbs's party.
std::string kLaterName(const std::string& name, const std::string& nth,
                       const std::string& file = "party.dbs") {
    // MIRELDA is fixed in the text, so this fits only files where she leads the party. The ordinal
    // comes ready-made from the caller ("2nd", "5th"). The file is a parameter because diff reads
    // two saved games and gives the notice for both, first for party.dbs and then for changed.dbs.
    return "partyedit: " + file + ": " + name + " is the " + nth +
           " character of MIRELDA's party; reading that party\n";
}

// Starts with a closing quote because the rows open it: "no field \"Strenght" followed by this
// text gives the full message. Like kNames, it must be defined before kCases.
const std::string kNoField =
    "\" (a label such as Strength or SnakeSpeed, Item1 to Item10, or GROUP.K such as "
    "attributes.1 or lore.9)";

// The offsets can be worked out when a row is added. The characters lie 584 bytes apart: Strength
// is at 1368 for the 1st, at 1368 + 584 = 1952 for the 2nd and at 1368 + 5 * 584 = 4288 for the
// 6th. Items are 12 bytes apart, so Item 10 of the 1st is at 1184 + 9 * 12 = 1292. Lore skills are
// one byte apart: from lore 1 of the 3rd at 2568, lore 9 of the 6th is 2568 + 3 * 584 + 8 = 4328.
// An offset stands both in the printed text and in the patch, and the two must agree.
const std::vector<TCase> kCases = {
    // set: what is written and printed.
    {"SetByNumber",
     {"set", "party.dbs", "MIRELDA", "1.Strength=18"},
     0,
     "MIRELDA Strength: 5 -> 18 (offset 1368)\nwrote new.dbs: 1 change, verified\n",
     "",
     {{"new.dbs", {{1368, 18}}}}},
    {"SetByNameWithCaseAndBlanksIgnored",
     {"set", "party.dbs", "mirelda", "tobran.snake speed=40", "Bramwell.KIRIJUTSU=100"},
     0,
     "TOBRAN Snake Speed: 33 -> 40 (offset 1980)\nBRAMWELL Kirijutsu: 84 -> 100 (offset 4328)\n"
     "wrote new.dbs: 2 changes, verified\n",
     "",
     {{"new.dbs", {{1980, 40}, {4328, 100}}}}},
    {"SetByItemAndGroupNamesAtTheRangeEnds",
     {"set", "party.dbs", "MIRELDA", "1.Item1=255", "1.items.10=0", "1.weapon.10=100",
      "3.LoreSkills.1=0", "2.Item3=+20"},
     0,
     "MIRELDA Item 1: 7 -> 255 (offset 1184)\nMIRELDA Item 10: 250 -> 0 (offset 1292)\n"
     "MIRELDA Hands: 60 -> 100 (offset 1385)\nKESSANDRA Artifacts: 1 -> 0 (offset 2568)\n"
     "TOBRAN Item 3: 156 -> 20 (offset 1792)\nwrote new.dbs: 5 changes, verified\n",
     "",
     {{"new.dbs", {{1184, 255}, {1292, 0}, {1385, 100}, {2568, 0}, {1792, 20}}}}},
    {"SetToTheValueTheByteHasIsNoChange",
     {"set", "party.dbs", "MIRELDA", "2.Item3=156"},
     0,
     "TOBRAN Item 3: 156 -> 156 (offset 1792, unchanged)\nno change, nothing written\n",
     "",
     {},
     true},
    {"SetAndSetBackIsNoChange",
     {"set", "party.dbs", "MIRELDA", "1.Strength=9", "1.Strength=5"},
     0,
     "MIRELDA Strength: 5 -> 9 (offset 1368)\nMIRELDA Strength: 9 -> 5 (offset 1368)\n"
     "no change, nothing written\n",
     ""},
    {"SetTheSameValueTwiceTheLastCounts",
     {"set", "party.dbs", "MIRELDA", "1.Strength=9", "1.Strength=12"},
     0,
     "MIRELDA Strength: 5 -> 9 (offset 1368)\nMIRELDA Strength: 9 -> 12 (offset 1368)\n"
     "wrote new.dbs: 1 change, verified\n",
     "",
     {{"new.dbs", {{1368, 12}}}}},
    {"SetDryRunWritesNothing",
     {"set", "party.dbs", "MIRELDA", "--dry-run", "1.Strength=18"},
     0,
     "MIRELDA Strength: 5 -> 18 (offset 1368)\ndry run, nothing written: 1 change\n",
     "",
     {},
     true},
    {"SetReplacesAnEarlierCopy",
     {"set", "party.dbs", "MIRELDA", "1.Strength=18"},
     0,
     "MIRELDA Strength: 5 -> 18 (offset 1368)\nwrote new.dbs: 1 change, verified\n",
     "",
     {{"new.dbs", {{1368, 18}}}},
     true},
    {"SetToAnotherFile",
     {"set", "party.dbs", "MIRELDA", "1.Strength=18", "-o", "sub/out.dbs"},
     0,
     "MIRELDA Strength: 5 -> 18 (offset 1368)\nwrote sub/out.dbs: 1 change, verified\n",
     "",
     {{"sub/out.dbs", {{1368, 18}}}}},
    {"SetToAFileOfAHostileName",
     {"set", "party.dbs", "MIRELDA", "1.Strength=18", "-o", "x\x1b[2J\xe9.dbs"},
     0,
     "MIRELDA Strength: 5 -> 18 (offset 1368)\nwrote x\\x1b[2J\\xe9.dbs: 1 change, verified\n",
     "",
     {{"x\x1b[2J\xe9.dbs", {{1368, 18}}}}},
    {"SetOntoTheSavedGameItself",
     {"set", "party.dbs", "MIRELDA", "-o", "party.dbs", "1.Strength=18", "6.Kirijutsu=0"},
     0,
     "MIRELDA Strength: 5 -> 18 (offset 1368)\nBRAMWELL Kirijutsu: 84 -> 0 (offset 4328)\n"
     "wrote party.dbs: 2 changes, verified\n",
     "",
     {{"party.dbs", {{1368, 18}, {4328, 0}}}}},

    {"SetWithLeadingZerosInEveryNumber",
     {"set", "party.dbs", "MIRELDA", "01.Item01=200", "002.attributes.01=09", "6.lore.09=007"},
     0,
     "MIRELDA Item 1: 7 -> 200 (offset 1184)\nTOBRAN Strength: 6 -> 9 (offset 1952)\n"
     "BRAMWELL Kirijutsu: 84 -> 7 (offset 4328)\nwrote new.dbs: 3 changes, verified\n",
     "",
     {{"new.dbs", {{1184, 200}, {1952, 9}, {4328, 7}}}}},
    // A later character's name as NAME: the party it belongs to, said on standard error.
    {"SetByALaterCharactersNameAndANameInTheChange",
     {"set", "party.dbs", "tobran", "tobran.Strength=18", "bramwell.Strength=1"},
     0,
     "TOBRAN Strength: 6 -> 18 (offset 1952)\nBRAMWELL Strength: 10 -> 1 (offset 4288)\n"
     "wrote new.dbs: 2 changes, verified\n",
     kLaterName("TOBRAN", "2nd"),
     {{"new.dbs", {{1952, 18}, {4288, 1}}}}},
    {"SetByALaterCharactersNameRefusesANumber",
     {"set", "party.dbs", "tobran", "1.Strength=18"},
     65,
     "",
     kLaterName("TOBRAN", "2nd") +
         BadChange("1.Strength=18",
                   "a number counts from the first character, and TOBRAN is the 2nd character "
                   "of MIRELDA's party: give MIRELDA as NAME and 2.Strength=18, or write "
                   "tobran.Strength=18")},
    {"SetByALaterCharactersNameRefusesANumberBeyondTheParty",
     {"set", "party.dbs", "LUNETTE", "3.Strength=18"},
     65,
     "",
     kLaterName("LUNETTE", "5th") +
         BadChange("3.Strength=18",
                   "a number counts from the first character, and LUNETTE is the 5th character "
                   "of MIRELDA's party: give MIRELDA as NAME and the character's number (1 to "
                   "6)")},
    {"ApplyByALaterCharactersName",
     {"apply", "party.dbs", "kessandra", "edit.json"},
     0,
     "MIRELDA Strength: 5 -> 18 (offset 1368)\nwrote new.dbs: 1 change, verified\n",
     kLaterName("KESSANDRA", "3rd"),
     {{"new.dbs", {{1368, 18}}}}},
    {"DiffByALaterCharactersName",
     {"diff", "party.dbs", "changed.dbs", "BRAMWELL"},
     1,
     "MIRELDA Strength: 5 -> 18 (offset 1368)\nBRAMWELL Kirijutsu: 84 -> 100 (offset 4328)\n",
     kLaterName("BRAMWELL", "6th") + kLaterName("BRAMWELL", "6th", "changed.dbs")},
    // set: bad changes are refused before anything is read or written.
    {"SetByANameTwoCharactersHave",
     {"set", "twins.dbs", "ANNA", "ab.Strength=3"},
     65,
     "",
     BadChange("ab.Strength=3",
               "AB is characters 2, 4 and 6; use 2.Strength, 4.Strength or "
               "6.Strength"),
     {},
     true},
    {"SetNoSuchCharacterNumberWithZeros",
     {"set", "party.dbs", "MIRELDA", "07.Strength=1"},
     65,
     "",
     BadChange("07.Strength=1", "no character \"07\" (1 to 6, or one of: " + kNames + ")")},
    {"SetNoSuchCharacterNumber",
     {"set", "party.dbs", "MIRELDA", "7.Strength=1"},
     65,
     "",
     BadChange("7.Strength=1", "no character \"7\" (1 to 6, or one of: " + kNames + ")"),
     {},
     true},
    {"SetNoSuchCharacterName",
     {"set", "party.dbs", "MIRELDA", "zed.Strength=1"},
     65,
     "",
     BadChange("zed.Strength=1", "no character \"zed\" (1 to 6, or one of: " + kNames + ")")},
    {"SetNoSuchField",
     {"set", "party.dbs", "MIRELDA", "1.Strenght=1"},
     65,
     "",
     BadChange("1.Strenght=1", "no field \"Strenght" + kNoField),
     {},
     true},
    {"SetNoSuchItem",
     {"set", "party.dbs", "MIRELDA", "1.Item11=1"},
     65,
     "",
     BadChange("1.Item11=1", "no field \"Item11" + kNoField)},
    {"SetNoSuchValueInTheGroup",
     {"set", "party.dbs", "MIRELDA", "1.attributes.9=1"},
     65,
     "",
     BadChange("1.attributes.9=1", "no field \"attributes.9" + kNoField)},
    {"SetAttributeAboveItsRange",
     {"set", "party.dbs", "MIRELDA", "1.Strength=21"},
     65,
     "",
     Range("1.Strength=21", "Strength", 20),
     {},
     true},
    {"SetSkillAboveItsRange",
     {"set", "party.dbs", "MIRELDA", "1.Hands=101"},
     65,
     "",
     Range("1.Hands=101", "Hands", 100)},
    {"SetItemAboveItsRange",
     {"set", "party.dbs", "MIRELDA", "1.Item1=256"},
     65,
     "",
     Range("1.Item1=256", "Item 1", 255)},
    {"SetHugeValue",
     {"set", "party.dbs", "MIRELDA", "1.Item1=99999999999999999999999"},
     65,
     "",
     Range("1.Item1=99999999999999999999999", "Item 1", 255)},
    {"SetNegativeValue",
     {"set", "party.dbs", "MIRELDA", "1.Item1=-1"},
     65,
     "",
     Range("1.Item1=-1", "Item 1", 255)},
    {"SetValueNotANumber",
     {"set", "party.dbs", "MIRELDA", "1.Item1=x"},
     65,
     "",
     Range("1.Item1=x", "Item 1", 255)},
    {"SetEmptyValue",
     {"set", "party.dbs", "MIRELDA", "1.Item1="},
     65,
     "",
     Range("1.Item1=", "Item 1", 255)},
    {"SetWithoutValue",
     {"set", "party.dbs", "MIRELDA", "1.Strength"},
     65,
     "",
     BadChange("1.Strength", "not CHARACTER.FIELD=VALUE (e.g. 1.Strength=15)")},
    {"SetWithoutCharacter",
     {"set", "party.dbs", "MIRELDA", "Strength=5"},
     65,
     "",
     BadChange("Strength=5", "not CHARACTER.FIELD=VALUE (e.g. 1.Strength=15)")},
    {"SetOneBadChangeStopsTheGoodOnes",
     {"set", "party.dbs", "MIRELDA", "1.Strength=18", "1.Strength=21"},
     65,
     "",
     Range("1.Strength=21", "Strength", 20),
     {},
     true},

    // set: the copy cannot be written.
    {"SetIntoAMissingDirectory",
     {"set", "party.dbs", "MIRELDA", "1.Strength=18", "-o", "nowhere/out.dbs"},
     74,
     "MIRELDA Strength: 5 -> 18 (offset 1368)\n",
     "partyedit: No such file or directory writing nowhere/out.dbs\n"},
    {"SetOverADirectory",
     {"set", "party.dbs", "MIRELDA", "1.Strength=18", "-o", "sub"},
     74,
     "MIRELDA Strength: 5 -> 18 (offset 1368)\n",
     "partyedit: Is a directory writing sub\n"},
    {"SetOverAFifo",
     {"set", "party.dbs", "MIRELDA", "1.Strength=18", "-o", "fifo.dbs"},
     74,
     "MIRELDA Strength: 5 -> 18 (offset 1368)\n",
     "partyedit: fifo.dbs is not a regular file; it was left as it is\n"},

    // show and diff (the JSON forms are tested apart).
    {"DiffOfAFileWithItselfIsEmpty", {"diff", "party.dbs", "party.dbs", "mirelda"}, 0, "", ""},
    {"DiffListsEveryDifference",
     {"diff", "party.dbs", "changed.dbs", "MIRELDA"},
     1,
     "MIRELDA Strength: 5 -> 18 (offset 1368)\nBRAMWELL Kirijutsu: 84 -> 100 (offset 4328)\n",
     ""},

    // parties.
    {"PartiesOfOneParty", {"parties", "party.dbs"}, 0, "1000 " + kNames + "\n", ""},
    {"PartiesOfTwoParties",
     {"parties", "two.dbs"},
     0,
     "0 ANNA BEA CARLA DORA EVA FAY\n4300 " + kNames + "\n",
     ""},
    {"PartiesOfNoParty", {"parties", "none.dbs"}, 1, "", "partyedit: none.dbs: no party found\n"},
    {"PartiesOfAnEmptyFile",
     {"parties", "empty.dbs"},
     1,
     "",
     "partyedit: empty.dbs: no party found\n"},

    // No party under the name.
    {"ShowNoParty",
     {"show", "party.dbs", "Nobody"},
     1,
     "",
     "partyedit: party.dbs: no party found for \"NOBODY\"\n"},
    {"ShowEmptyName",
     {"show", "party.dbs", ""},
     1,
     "",
     "partyedit: party.dbs: no party found for \"\"\n"},
    {"SetNoParty",
     {"set", "party.dbs", "NOBODY", "1.Strength=1"},
     1,
     "",
     "partyedit: party.dbs: no party found for \"NOBODY\"\n",
     {},
     true},
    {"DiffNoPartyInTheNewFile",
     {"diff", "party.dbs", "none.dbs", "MIRELDA"},
     2,
     "",
     "partyedit: none.dbs: no party found for \"MIRELDA\"\n"},

    // Saved games that cannot be read.
    {"ShowMissingFile",
     {"show", "missing.dbs", "MIRELDA"},
     66,
     "",
     "partyedit: missing.dbs: No such file or directory\n"},
    {"PartiesOfADirectory",
     {"parties", "dir.dbs"},
     66,
     "",
     "partyedit: dir.dbs: not a regular file\n"},
    {"ShowAFifo",
     {"show", "fifo.dbs", "MIRELDA"},
     66,
     "",
     "partyedit: fifo.dbs: not a regular file\n"},
    {"SetMissingFile",
     {"set", "missing.dbs", "MIRELDA", "1.Strength=1"},
     66,
     "",
     "partyedit: missing.dbs: No such file or directory\n",
     {},
     true},
    {"DiffMissingNewFile",
     {"diff", "party.dbs", "missing.dbs", "MIRELDA"},
     2,
     "",
     "partyedit: missing.dbs: No such file or directory\n"},
    {"EditorMissingFile",
     {"missing.dbs"},
     66,
     "",
     "partyedit: missing.dbs: No such file or directory\n"},
    {"MessagesShowControlsAndBadBytesEscaped",
     {"show", "bad\x1b]0;X\x07\xff.dbs", "MIRELDA"},
     66,
     "",
     "partyedit: bad\\x1b]0;X\\x07\\xff.dbs: No such file or directory\n"},
    {"EditorEmptyName", {""}, 66, "", "partyedit: : No such file or directory\n"},
    {"EditorDirectory", {"dir.dbs"}, 66, "", "partyedit: dir.dbs: not a regular file\n"},
    {"EditorFileNamedLikeASubcommand",
     {"./show"},
     66,
     "",
     "partyedit: ./show: No such file or directory\n"},

    // Usage errors: one line and a hint.
    {"UnknownOption",
     {"--bogus"},
     64,
     "",
     Usage("The following argument was not expected: --bogus")},
    {"UnknownSubcommandOption",
     {"show", "party.dbs", "MIRELDA", "--yaml"},
     64,
     "",
     Usage("The following argument was not expected: --yaml", "show")},
    {"UnknownOptionOfControlCharacters",
     {"--\x1b]0;X\x07"},
     64,
     "",
     Usage("The following argument was not expected: --\\x1b]0;X\\x07")},
    {"TwoSavedGames",
     {"a.dbs", "b.dbs"},
     64,
     "",
     Usage("The following argument was not expected: b.dbs")},
    {"MistypedCommand",
     {"shwo", "party.dbs", "mirelda"},
     64,
     "",
     Usage("'shwo' is not a command; did you mean 'show'?")},
    {"MistypedCommandAlone",
     {"paties"},
     64,
     "",
     Usage("'paties' is not a command; did you mean 'parties'?")},
    {"MistypedCommandOfTwoEdits",
     {"sot", "party.dbs", "MIRELDA", "1.Strength=1"},
     64,
     "",
     Usage("'sot' is not a command; did you mean 'set'?")},
    {"WordFarFromEveryCommand",
     {"frobnicate", "party.dbs"},
     64,
     "",
     Usage("The following argument was not expected: party.dbs")},
    {"SubcommandWithoutItsArguments", {"show"}, 64, "", Usage("SAVEGAME is required", "show")},
    {"ShowWithoutName", {"show", "party.dbs"}, 64, "", Usage("NAME is required", "show")},
    {"DiffWithoutName",
     {"diff", "party.dbs", "changed.dbs"},
     2,
     "",
     Usage("NAME is required", "diff")},
    {"DiffUnknownOption",
     {"diff", "party.dbs", "changed.dbs", "MIRELDA", "-q"},
     2,
     "",
     Usage("The following argument was not expected: -q", "diff")},
    {"SetWithoutChanges",
     {"set", "party.dbs", "MIRELDA"},
     64,
     "",
     Usage("CHANGE is required", "set")},
    {"HelpOfAMistypedCommand",
     {"help", "shwo"},
     64,
     "",
     Usage("'shwo' is not a command; did you mean 'show'?")},
    {"HelpOfNoCommand", {"help", "bogus"}, 64, "", Usage("'bogus' is not a command")},
    {"SetOutputNamesNoFile",
     {"set", "party.dbs", "MIRELDA", "1.Strength=1", "-o", "sub/"},
     64,
     "",
     Usage("-o sub/: names no file", "set")},
};

// Case names in test names and messages, not the bytes of the case.
void PrintTo(const TCase& c, std::ostream* os) { *os << c.name; }
// Without this googletest would number the tests, and a row added in the middle would rename those
// after it. With it a single row can be picked by name, for example with the filter *SetByNumber.
std::string CaseName(const ::testing::TestParamInfo<TCase>& param) { return param.param.name; }

// Holds nothing of its own. The directory is made inside the test body, so no row sees files left
// by another and the rows can run in any order.
class Invocation : public ::testing::TestWithParam<TCase> {};

// The expected directory is built completely before the program runs, from the initial files and
// the row alone. It therefore cannot pick up anything the program did, and the comparison at the
// end covers untouched files as well as written ones.
TEST_P(Invocation, PrintsExitsAndWritesAsExpected) {
    const TCase& c = GetParam();
    TSavedGames games;
    // Starts from all the initial files, so a file the row does not mention must come through
    // unchanged. This is how the rows that write new.dbs also check that party.dbs was left alone.
    std::map<std::string, TBytes> expected = games.Initial();
    if (c.earlierCopy) {
        // The text is plainly no saved game, so it cannot be mistaken for a copy the command
        // wrote. A refused change, a dry run or a change to the same value must leave it there,
        // while SetReplacesAnEarlierCopy must overwrite it.
        games.Write("new.dbs", Bytes("an earlier copy"));
        expected["new.dbs"] = Bytes("an earlier copy");
    }
    // Has to come after the earlier copy is entered, because a file in both must end as the
    // written one: for SetReplacesAnEarlierCopy, new.dbs goes from the placeholder text to
    // party.dbs with byte 1368 set to 18. Where the row writes party.dbs itself, the entry
    // replaces the initial contents in the same way.
    for (const auto& [file, patch] : c.written) expected[file] = games.Patched(patch);

    std::vector<std::string> argv = {PARTYEDIT_BINARY};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // Run inside the directory of the saved games, since the rows name their files relative to it.
    // An output name such as sub/out.dbs also lands there, where Contents can find it.
    const TRunResult run = RunProgram(argv, games.Dir());

    // These checks do not stop the test, so a wrong message still lets the files be compared, and
    // one run shows whether only the text or also the data is wrong.
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    // Every file as expected, and nothing else left behind (no temporary file).
    const std::map<std::string, TBytes> contents = games.Contents();
    // Two passes are needed: this one finds files that are missing or differ, the one below finds
    // files that should not exist. Comparing the maps in one step would fail in the same cases,
    // but would print the bytes of whole saved games instead of the name of the file.
    for (const auto& [file, bytes] : expected) {
        const auto found = contents.find(file);
        if (found == contents.end()) {
            ADD_FAILURE() << file << " is missing";
        } else if (found->second != bytes) {
            ADD_FAILURE() << file << " does not hold the expected bytes";
        }
    }
    for (const auto& entry : contents) {
        // Catches a copy written by a command that should have refused, such as a new.dbs after a
        // dry run in a row without an earlier copy.
        EXPECT_TRUE(expected.contains(entry.first)) << "unexpected file " << entry.first;
    }
}

// Gives full names such as Cli/Invocation.PrintsExitsAndWritesAsExpected/SetByNumber.
INSTANTIATE_TEST_SUITE_P(Cli, Invocation, ::testing::ValuesIn(kCases), CaseName);

// Compares two runs instead of holding the text of show: asking for the 4th character must print
// exactly what asking for the first one prints. The notice may appear on standard error only, so
// that the JSON on standard output can still be parsed by a program reading it.
TEST(LaterName, ShowsThePartyTheNameBelongsTo) {
    TSavedGames games;
    for (const char* json : {"", "--json"}) {
        std::vector<std::string> first = {PARTYEDIT_BINARY, "show", "party.dbs", "MIRELDA"};
        std::vector<std::string> later = {PARTYEDIT_BINARY, "show", "party.dbs", "orvik"};
        // The empty string stands for the plain form and must not be passed on, because it would
        // reach the program as an argument of its own.
        if (*json) {
            first.push_back(json);
            later.push_back(json);
        }
        const TRunResult expected = RunProgram(first, games.Dir());
        // The name is given in small letters, yet the notice is expected with ORVIK, so this also
        // covers the matching without regard to case.
        const TRunResult run = RunProgram(later, games.Dir());
        EXPECT_EQ(run.status, 0) << json;
        EXPECT_EQ(run.out, expected.out) << json;
        // The notice is the same in both forms: --json changes what is printed on standard output,
        // not this message.
        EXPECT_EQ(run.err, kLaterName("ORVIK", "4th")) << json;
    }
}

}  // namespace
}  // namespace cli_test
