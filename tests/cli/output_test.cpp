// What show, diff and --help print, read as a user or a script reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/exit_status.h"
#include "partyedit/version.h"
#include "tests/cli/saved_games.h"
#include "tests/support/run_program.h"

namespace cli_test {

using test::RunProgram;
using test::TRunResult;

namespace {

// Keys in the order printed: the order of the screens is part of the output.
using json = nlohmann::ordered_json;

// Splits at each newline. A final newline adds no empty last line, so "a\nb\n" gives two entries,
// while a blank line in the middle stays as an empty string. Empty text gives an empty vector, on
// which front() and back() must not be called; the tests check the exit status or the line count
// first where that could matter.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Anything on stderr is a failure but does not stop the test; output that is not JSON throws from
// parse. The exit status is left to the caller, because diff prints valid JSON and still ends with
// 1 when it finds differences.
json ParsedJson(const TRunResult& run) {
    EXPECT_EQ(run.err, "");
    return json::parse(run.out);
}

// Compared as a whole vector with what show --json and fields --json print, so the order here is
// part of the check and not only the names.
const std::vector<std::string> kGroups = {"Items",         "Attributes",    "WeaponSkills",
                                          "GeneralSkills", "SpecialSkills", "LoreSkills"};

TEST(Show, TableHasOneColumnPerCharacterAndOneRowPerValueUnderItsGroup) {
    TSavedGames games;
    const TRunResult run = Partyedit(games, {"show", "party.dbs", "mirelda"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    // A heading, the names, then six groups with 51 values.
    ASSERT_EQ(lines.size(), 2u + 6u + 51u);
    // The line numbers below follow from the ten item rows: the heading is 0, the names 1, "Items"
    // 2, its rows 3 to 12, and so "Attributes" is 13 and Strength 14.
    EXPECT_EQ(lines[0], "party.dbs: party at offset 1000");
    EXPECT_EQ(lines[1], "                   MIRELDA  TOBRAN  KESSANDRA  ORVIK  LUNETTE  BRAMWELL");
    EXPECT_EQ(lines[2], "Items");
    // Only the row's label and the first character's value are pinned here; the other five columns
    // are left open.
    EXPECT_TRUE(lines[3].starts_with("  1. Item:               7     ")) << lines[3];
    EXPECT_EQ(lines[13], "Attributes");
    EXPECT_EQ(lines[14], "  1. Strength            5       6          7      8        9        10");
    // Fourteen characters are two spaces, "9. " and the nine letters of the name, so the label is
    // compared without the padding and the values after it.
    EXPECT_EQ(lines.back().substr(0, 14), "  9. Kirijutsu");
    // The space before 84 matters: without it a value such as 184 would pass as well.
    EXPECT_TRUE(lines.back().ends_with(" 84")) << lines.back();
}

// Names of files are any bytes: the table shows them escaped, the JSON
// carries them whole, and no two names look alike in either.
TEST(Show, NamesOfFilesAreShownEscapedInTheTableAndCarriedWholeInTheJson) {
    TSavedGames games;
    struct TNameCase {
        std::string file;
        std::string shown;                 // in the table and in messages
        std::string json;                  // "file"
        std::optional<std::string> bytes;  // "file_bytes"
    };
    // The hex in the first case spells out the name's own bytes, two digits each. The lone byte e9
    // is not valid UTF-8, so "file" can carry only a replacement character in its place and
    // "file_bytes" is needed to keep the name whole. The other names are valid UTF-8, control
    // character included, and need no second form.
    const std::vector<TNameCase> cases = {
        // A control sequence and a Latin-1 byte.
        {"\x1b[2J\xe9.dbs", "\\x1b[2J\\xe9.dbs", "\x1b[2J\uFFFD.dbs", "1b5b324ae92e646273"},
        {"a\x1b.dbs", "a\\x1b.dbs", "a\x1b.dbs", std::nullopt},
        // The text "\x1b", with a real backslash.
        {"a\\x1b.dbs", "a\\\\x1b.dbs", "a\\x1b.dbs", std::nullopt},
        {"\xc3\xa9t\xc3\xa9.dbs", "\xc3\xa9t\xc3\xa9.dbs", "\xc3\xa9t\xc3\xa9.dbs", std::nullopt},
    };
    for (const TNameCase& c : cases) {
        SCOPED_TRACE(c.shown);
        // The same party is written under each name, so only the name can change the output and
        // the offset stays 1000.
        games.Write(c.file, games.Party());
        const TRunResult table = Partyedit(games, {"show", c.file, "MIRELDA"});
        ASSERT_EQ(table.status, 0) << table.err;
        EXPECT_EQ(Lines(table.out).front(), c.shown + ": party at offset 1000");
        const json doc = ParsedJson(Partyedit(games, {"show", c.file, "MIRELDA", "--json"}));
        EXPECT_EQ(doc["file"], c.json);
        if (c.bytes) {
            EXPECT_EQ(doc["file_bytes"], *c.bytes);
        } else {
            // The key must be absent, not null. contains() asks without needing the key, whereas
            // operator[] on a const object requires that it is there.
            EXPECT_FALSE(doc.contains("file_bytes"));
        }
        // With "x" appended the name belongs to no file that was written, which brings up the
        // error message; it has to escape the name exactly as the table does.
        const TRunResult missing = Partyedit(games, {"show", c.file + "x", "MIRELDA"});
        EXPECT_EQ(missing.err, "partyedit: " + c.shown + "x: No such file or directory\n");
    }
}

TEST(Show, JsonHoldsEveryValueByGroupAndField) {
    TSavedGames games;
    const json doc = ParsedJson(Partyedit(games, {"show", "party.dbs", "MIRELDA", "--json"}));
    EXPECT_EQ(doc["file"], "party.dbs");
    EXPECT_EQ(doc["party_offset"], 1000);
    // A reference into doc, so it is valid only as long as doc is. The size is asserted next
    // because the loop and the lines after it index up to 5.
    const json& characters = doc["characters"];
    ASSERT_EQ(characters.size(), 6u);
    const std::vector<std::string> names = {"MIRELDA", "TOBRAN",  "KESSANDRA",
                                            "ORVIK",   "LUNETTE", "BRAMWELL"};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(characters[i]["slot"], i + 1);
        EXPECT_EQ(characters[i]["name"], names[i]);
        // Characters lie 584 bytes apart from the party's offset, and slots count from 1 while the
        // index counts from 0: slot 6 is index 5, at 1000 + 5 * 584 = 3920.
        EXPECT_EQ(characters[i]["offset"], 1000 + 584 * i);
        std::vector<std::string> groups;
        std::size_t values = 0;
        // Walks the groups in the order they were printed, which ordered_json keeps; a sorted
        // object would lose it and the comparison with kGroups would fail.
        for (const auto& [group, fields] : characters[i]["values"].items()) {
            groups.push_back(group);
            values += fields.size();
        }
        EXPECT_EQ(groups, kGroups);  // in the screens' order
        EXPECT_EQ(values, 51u);
        // The saved game gives the six characters Strength 5 to 10 in slot order, so a value read
        // from the wrong character shows at once.
        EXPECT_EQ(characters[i]["values"]["Attributes"]["Strength"], 5 + i);
    }
    EXPECT_EQ(characters[0]["values"]["Items"]["Item1"], 7);
    EXPECT_EQ(characters[0]["values"]["Items"]["Item10"], 250);
    EXPECT_EQ(characters[0]["values"]["WeaponSkills"]["Hands"], 60);
    EXPECT_EQ(characters[1]["values"]["SpecialSkills"]["SnakeSpeed"], 33);
    EXPECT_EQ(characters[2]["values"]["LoreSkills"]["Artifacts"], 1);
    EXPECT_EQ(characters[5]["values"]["LoreSkills"]["Kirijutsu"], 84);
}

TEST(Diff, JsonListsEachDifferenceWithItsPlace) {
    TSavedGames games;
    const TRunResult run =
        Partyedit(games, {"diff", "party.dbs", "changed.dbs", "MIRELDA", "--json"});
    EXPECT_EQ(run.status, 1);
    // The offsets are places in the file: 1368 is 1000 + 368 for Strength in slot 1, and 4328 is
    // 1000 + 5 * 584 + 408 for Kirijutsu in slot 6. ordered_json compares objects with their keys
    // in sequence, so a change in the order of the keys fails here too.
    const json expected = json::parse(R"({
        "old": {"file": "party.dbs", "party_offset": 1000},
        "new": {"file": "changed.dbs", "party_offset": 1000},
        "differences": [
            {"slot": 1, "name": "MIRELDA", "group": "Attributes", "field": "Strength",
             "label": "1. Strength", "offset": 1368, "old": 5, "new": 18},
            {"slot": 6, "name": "BRAMWELL", "group": "LoreSkills", "field": "Kirijutsu",
             "label": "9. Kirijutsu", "offset": 4328, "old": 84, "new": 100}]})");
    EXPECT_EQ(ParsedJson(run), expected);

    // A file compared with itself ends with 0 instead of 1 and still has "differences", as an
    // empty array, so a script can loop over it without a special case.
    const TRunResult same =
        Partyedit(games, {"diff", "party.dbs", "party.dbs", "MIRELDA", "--json"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(ParsedJson(same)["differences"], json::array());
}

// set, then show and diff of what it wrote, agree with each other and with set.
TEST(RoundTrip, SetThenShowAndDiffSeeExactlyTheChanges) {
    TSavedGames games;
    // One change names its character by slot and the other by name in lower case. Both are given
    // in slot order, the order in which diff lists them further down.
    const TRunResult set = Partyedit(games, {"set", "party.dbs", "MIRELDA", "1.Strength=18",
                                             "orvik.hands=99", "-o", "after.dbs"});
    ASSERT_EQ(set.status, 0) << set.err;
    std::vector<std::string> changes = Lines(set.out);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes.back(), "wrote after.dbs: 2 changes, verified");
    // Without the closing "wrote" line, what remains are the two change lines, which diff has to
    // repeat word for word.
    changes.pop_back();

    // Not const, because it is edited into the expected result: the output of the original file
    // with the new name and the two new values. Comparing whole documents also proves that no
    // other value moved. Assigning to a key that exists keeps its place, which the ordered
    // comparison needs.
    json before = ParsedJson(Partyedit(games, {"show", "party.dbs", "MIRELDA", "--json"}));
    const json after = ParsedJson(Partyedit(games, {"show", "after.dbs", "MIRELDA", "--json"}));
    before["file"] = "after.dbs";
    before["characters"][0]["values"]["Attributes"]["Strength"] = 18;
    // Index 3 is slot 4, ORVIK.
    before["characters"][3]["values"]["WeaponSkills"]["Hands"] = 99;
    EXPECT_EQ(after, before);

    const TRunResult diff = Partyedit(games, {"diff", "party.dbs", "after.dbs", "mirelda"});
    EXPECT_EQ(diff.status, 1);
    EXPECT_EQ(Lines(diff.out), changes);
    const TRunResult back = Partyedit(games, {"diff", "after.dbs", "after.dbs", "mirelda"});
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(back.out, "");
}

// fields lists every value once, under the names set takes, and set puts
// each where fields says it stands.
TEST(Fields, ListEveryValueAsSetNamesItWithItsOffsetAndRange) {
    TSavedGames games;
    const TRunResult run = Partyedit(games, {"fields", "--json"});
    ASSERT_EQ(run.status, 0);
    const json fields = ParsedJson(run);
    ASSERT_EQ(fields.size(), 51u);
    // The dry run lets set report all 51 changes without writing a file. byGroup starts as a copy
    // of this beginning, so it has to be taken before the loop adds any change.
    std::vector<std::string> byName = {"set", "party.dbs", "MIRELDA", "--dry-run"};
    std::vector<std::string> byGroup = byName;
    std::vector<std::string> groups;
    for (const json& field : fields) {
        // The two argument lists cover both ways to name a value: slot 1 by field name, set to its
        // maximum, and slot 6 by group key, set to 0. A change to the value already held is not
        // reported, so the saved game may hold no maximum in slot 1 and no 0 in slot 6, or the
        // count of lines below falls short.
        byName.push_back("1." + field["field"].get<std::string>() + "=" +
                         std::to_string(field["max"].get<int>()));
        byGroup.push_back("6." + field["group_key"].get<std::string>() + "=0");
        // Adds a group only when it differs from the one before. A group whose fields were not all
        // together would be listed twice and fail the comparison with kGroups.
        if (groups.empty() || groups.back() != field["group"]) groups.push_back(field["group"]);
        EXPECT_EQ(field["min"], 0);
    }
    EXPECT_EQ(groups, kGroups);
    // base is where the character starts in the file: 1000 for slot 1 and 3920 for slot 6.
    for (const auto& [args, base] : {std::pair{byName, 1000}, std::pair{byGroup, 1000 + 5 * 584}}) {
        const TRunResult set = Partyedit(games, args);
        ASSERT_EQ(set.status, 0) << set.err;
        const std::vector<std::string> lines = Lines(set.out);
        // One line for each of the 51 changes and the closing line.
        ASSERT_EQ(lines.size(), 52u);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // fields gives offsets from the start of a character and set gives them from the start
            // of the file. Strength, at 368, must therefore be reported at 1368 for slot 1 and at
            // 4288 for slot 6. Line i belongs to field i, so set has to report in the order of
            // fields.
            const std::string offset =
                "(offset " + std::to_string(base + fields[i]["offset"].get<int>());
            EXPECT_NE(lines[i].find(offset), std::string::npos) << lines[i];
        }
    }
    const std::vector<std::string> table = Lines(Partyedit(games, {"fields"}).out);
    ASSERT_EQ(table.size(), 52u);
    EXPECT_TRUE(table[0].starts_with("FIELD ")) << table[0];
    // Row 0 is the header and rows 1 to 10 are the items, which puts Strength, the first
    // attribute, at 11.
    EXPECT_EQ(table[11],
              "Strength      attributes.1  Attributes     2       1. Strength      368     0-20");
}

TEST(Help, DescribesTheFormsKeysFilesExitCodesAndEnvironment) {
    TSavedGames games;
    const TRunResult run = Partyedit(games, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (const char* text :
         {"Usage: partyedit [SAVEGAME]\n", "partyedit parties SAVEGAME\n",
          "partyedit show SAVEGAME NAME [--json]\n",
          "partyedit set SAVEGAME NAME CHANGE... [-o FILE] [--dry-run] [--json]\n",
          "partyedit diff OLD NEW NAME [--json]\n", "partyedit fields [--json]\n",
          "partyedit apply SAVEGAME NAME [FILE|-] [-o FILE] [--dry-run] [--json]\n",
          // an example of each subcommand
          "  partyedit parties party.dbs\n", "  partyedit show party.dbs mirelda --json\n",
          "  partyedit set party.dbs MIRELDA 1.Strength=18", "  partyedit diff party.dbs new.dbs",
          // keys, what it writes, environment
          "F3 / F4", "F5 / F6", "Alt-D", "Alt-X", "new.dbs in the current directory", "TERM",
          "ESCDELAY", "NO_COLOR", "LANG"}) {
        EXPECT_NE(run.out.find(text), std::string::npos) << "no \"" << text << "\" in --help";
    }
    for (const cli::TExitStatus& status : cli::ExitStatusTable) {
        // The line break and two spaces before the code, and the space after it, tie the match to
        // the start of a row; the same digits inside a sentence do not count.
        EXPECT_NE(run.out.find("\n  " + status.Codes() + " "), std::string::npos)
            << "exit code " << status.Codes() << " is not in --help";
    }
    // size() counts bytes, so a character outside ASCII would use up more than one of the 79.
    for (const std::string& line : Lines(run.out)) EXPECT_LE(line.size(), 79u) << line;
}

// The subcommands never start curses: a terminal type the editor refuses, or
// an empty one, changes nothing for them.
TEST(Subcommands, RunWhereTheEditorCouldNot) {
    TSavedGames games;
    for (const char* term : {"TERM=dumb", "TERM="}) {
        SCOPED_TRACE(term);
        // Takes its arguments by value because it puts the env command in front of them. env drops
        // any inherited TERM and then sets the one under test, so "TERM=" leaves the variable set
        // but empty rather than missing.
        const auto run = [&](std::vector<std::string> args) {
            args.insert(args.begin(), {"/usr/bin/env", "-u", "TERM", term, PARTYEDIT_BINARY});
            return RunProgram(args, games.Dir());
        };
        EXPECT_EQ(run({"parties", "party.dbs"}).out,
                  "1000 MIRELDA TOBRAN KESSANDRA ORVIK LUNETTE BRAMWELL\n");
        EXPECT_EQ(run({"show", "party.dbs", "MIRELDA"}).status, 0);
        EXPECT_EQ(run({"set", "party.dbs", "MIRELDA", "1.Strength=18", "--dry-run"}).status, 0);
        EXPECT_EQ(run({"diff", "party.dbs", "changed.dbs", "MIRELDA"}).status, 1);
        const TRunResult help = run({"--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.find('\x1b'), std::string::npos) << "escape sequences in --help";
    }
}

TEST(Help, VersionAndSubcommandHelpGoToStdout) {
    TSavedGames games;
    const TRunResult version = Partyedit(games, {"--version"});
    EXPECT_EQ(version.status, 0);
    // The version is joined to the text by the compiler, so PARTYEDIT_VERSION must be a string
    // literal.
    EXPECT_EQ(version.out, "partyedit " PARTYEDIT_VERSION "\n");
    EXPECT_EQ(version.err, "");
    for (const char* sub : {"parties", "show", "set", "apply", "diff", "fields"}) {
        const TRunResult help = Partyedit(games, {sub, "--help"});
        EXPECT_EQ(help.status, 0) << sub;
        EXPECT_NE(help.out.find("Example:\n  partyedit " + std::string(sub) + " "),
                  std::string::npos)
            << help.out;
        EXPECT_EQ(help.err, "") << sub;
    }
}

// A file that cannot be opened gives an empty string, the same as an empty file. Callers assert
// that the text is not empty, or the checks that follow would compare nothing.
std::string TextFile(const char* path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ManualPage() { return TextFile(MANUAL_PAGE); }

// The lines of the manual page from section HEADING to the next section.
std::vector<std::string> Section(const std::string& page, const std::string& heading) {
    // Every ".Sh " line decides anew whether the lines belong to the section, so the next heading
    // ends it. The heading itself is included, and a heading that is not on the page gives an
    // empty result.
    std::vector<std::string> section;
    bool inside = false;
    for (const std::string& line : Lines(page)) {
        if (line.starts_with(".Sh ")) inside = line == ".Sh " + heading;
        if (inside) section.push_back(line);
    }
    return section;
}

TEST(ManualPage, ListsTheExitCodesOfTheTableAndEverySubcommand) {
    const std::string page = ManualPage();
    ASSERT_FALSE(page.empty()) << "cannot read " << MANUAL_PAGE;
    std::vector<std::string> codes;
    for (const std::string& line : Section(page, "EXIT STATUS")) {
        // Drops the four characters of ".It " and keeps the rest of the line, which must equal the
        // text of Codes(). The vectors are compared whole, so a code missing, added or out of
        // order on either side fails.
        if (line.starts_with(".It ")) codes.push_back(line.substr(4));
    }
    std::vector<std::string> table;
    for (const cli::TExitStatus& status : cli::ExitStatusTable) table.push_back(status.Codes());
    EXPECT_EQ(codes, table);

    std::string examples;
    for (const std::string& line : Section(page, "EXAMPLES")) examples += line + "\n";
    std::string synopsis;
    // The line breaks that Lines removed are put back because the search below ends in one: ".Cm
    // show" must be followed directly by the end of its line.
    for (const std::string& line : Section(page, "SYNOPSIS")) synopsis += line + "\n";
    for (const char* sub : {"parties", "show", "set", "apply", "diff", "fields"}) {
        EXPECT_NE(synopsis.find(".Cm " + std::string(sub) + "\n"), std::string::npos) << sub;
        EXPECT_NE(examples.find(".Dl partyedit " + std::string(sub) + " "), std::string::npos)
            << sub;
    }
    std::string environment;
    for (const std::string& line : Section(page, "ENVIRONMENT")) environment += line + "\n";
    for (const char* variable : {"TERM", "ESCDELAY", "NO_COLOR", "LANG"}) {
        EXPECT_NE(environment.find(".It Ev " + std::string(variable)), std::string::npos)
            << variable;
    }
}

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Needed for text that is empty or all spaces: substr would throw if it were given npos as its
    // start.
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The first column of the Markdown table headed "| Key | ... |", row by row.
std::vector<std::string> KeyTableOf(const std::string& markdown) {
    // Moves from the header row to the rule under it and then to the body. "| Key | Action |" sets
    // header, "|---|---|" sets body, and each later row adds its first cell until a line that does
    // not start with "|". If the row after the header is no rule, both flags are off and the
    // search goes on.
    std::vector<std::string> keys;
    bool header = false;
    bool body = false;
    for (const std::string& line : Lines(markdown)) {
        const bool row = line.starts_with("|");
        // The cell lies between the first two bars: in "| F1 | help |" the second bar is at 5, so
        // four characters from 1 are taken and trimmed to "F1". With no second bar the rest of the
        // line is the cell.
        const std::string first = row ? Trimmed(line.substr(1, line.find('|', 1) - 1)) : "";
        if (body && !row) break;
        if (body) {
            keys.push_back(first);
        } else if (header) {
            body = row && first.find_first_not_of("-:") == std::string::npos;
            header = body;
        } else if (row && (first == "Key" || first == "key")) {
            header = true;
        }
    }
    return keys;
}

// The keys of --help's "Keys in the editor:", as its first column names them.
std::vector<std::string> HelpKeys(const std::string& help) {
    std::vector<std::string> keys;
    bool inside = false;
    for (const std::string& line : Lines(help)) {
        if (line == "Keys in the editor:") {
            inside = true;
        } else if (inside && line.starts_with("  ")) {
            // Two spaces end the key, so one with single spaces in it stays whole: in "  F3 / F4
            // text" the pair is found at 9 and seven characters from 2 are taken. A line indented
            // further than two spaces would give an empty key, so each row has to fit on one line.
            keys.push_back(line.substr(2, line.find("  ", 2) - 2));
        } else if (inside) {
            break;
        }
    }
    return keys;
}

// The manual page is the reference of the keys: the README's key table names
// the same keys in the same order, and --help names some of them, in that order.
TEST(ManualPage, ListsTheKeysOfTheReadmeAndOfTheHelp) {
    const std::string page = ManualPage();
    ASSERT_FALSE(page.empty()) << "cannot read " << MANUAL_PAGE;
    std::vector<std::string> keys;
    for (const std::string& line : Section(page, "KEYS")) {
        if (line.starts_with(".It ")) keys.push_back(line.substr(4));
    }
    // Without any keys the comparisons below would have nothing to hold on to, so the test stops
    // here.
    ASSERT_FALSE(keys.empty()) << "no keys in the manual page";
    for (const char* key : {"Alt-D", "F1", "F2", "F3 / F4", "F5 / F6", "Alt-X"}) {
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    }

    const std::string readme = TextFile(README_FILE);
    ASSERT_FALSE(readme.empty()) << "cannot read " << README_FILE;
    EXPECT_EQ(KeyTableOf(readme), keys) << "the README's key table and the manual page's KEYS";

    TSavedGames games;
    const std::vector<std::string> help = HelpKeys(Partyedit(games, {"--help"}).out);
    EXPECT_FALSE(help.empty()) << "no keys in --help";
    // Each search starts where the last one ended, which is what checks the order: if --help named
    // F2 before F1, F1 would be sought only from F2 onwards and not be found.
    auto next = keys.begin();
    for (const std::string& key : help) {
        next = std::find(next, keys.end(), key);
        EXPECT_NE(next, keys.end())
            << "--help names \"" << key << "\" out of the manual page's order, or not at all";
        // After a failure next stands at the end and every later key would fail as well, hiding
        // the one that was out of place.
        if (next == keys.end()) break;
    }
}

// The README's command-line section: every subcommand --help lists, and
// every exit code of the table.
TEST(Readme, CommandLineSectionNamesEverySubcommandAndExitCode) {
    const std::string readme = TextFile(README_FILE);
    const std::size_t start = readme.find("\n## From the command line\n");
    ASSERT_NE(start, std::string::npos);
    // The search starts one past the section's own line break so that it does not find its own
    // heading. "\n## " does not match a "###" heading, so subsections stay inside, and if no
    // section follows, the rest of the file is taken.
    const std::string section = readme.substr(start, readme.find("\n## ", start + 1) - start);
    TSavedGames games;
    const std::string help = Partyedit(games, {"--help"}).out;
    bool inside = false;
    for (const std::string& line : Lines(help)) {
        if (line == "Subcommands:") {
            inside = true;
        } else if (inside && line.starts_with("  ")) {
            // The subcommand is the first word after the two spaces, so here a single space ends
            // it, unlike in HelpKeys.
            const std::string sub = line.substr(2, line.find(' ', 2) - 2);
            EXPECT_NE(section.find("partyedit " + sub + " "), std::string::npos) << sub;
        } else if (inside) {
            break;
        }
    }
    for (const cli::TExitStatus& status : cli::ExitStatusTable) {
        // Rows whose code and last differ stand for a range and are passed over; only single codes
        // are looked for in the README.
        if (status.code != status.last) continue;
        EXPECT_NE(section.find(std::to_string(status.code) + " "), std::string::npos)
            << "exit code " << status.code;
    }
}

}  // namespace
}  // namespace cli_test
