// The shell completion, run in the real shells: the subcommands, options,
// saved games, names from the saved game, and the FIELDs after CHARACTER.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/saved_games.h"
#include "tests/support/run_program.h"

namespace cli_test {

using test::RunProgram;
using test::TRunResult;

namespace {

#ifdef COMPLETIONS_DIR
const std::filesystem::path kCompletions = COMPLETIONS_DIR;
#else
// The empty path is what SetUp looks for. It then skips the test, and the body, which would source
// a script that is not there, does not run.
const std::filesystem::path kCompletions;
#endif

// Sorting makes the comparisons independent of the order in which a shell offers its words.
// Repeats are kept, so a word offered twice fails an exact comparison.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    std::sort(words.begin(), words.end());
    return words;
}

bool Holds(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The directory of the partyedit under test first on PATH, as an installed one is.
std::string PathWithPartyedit() {
    // env looks up the shell on this PATH as well, so the shells have to be in one of these
    // directories too.
    return std::filesystem::path(PARTYEDIT_BINARY).parent_path().string() + ":/usr/bin:/bin";
}

// What bash offers for the command line WORDS, the last word the one completed.
std::vector<std::string> Bash(const TSavedGames& games, const std::vector<std::string>& words) {
    // Does by hand what bash does on a Tab: it fills COMP_WORDS and COMP_CWORD, calls the
    // completion function and prints COMPREPLY. For partyedit and sh the script has
    // COMP_WORDS=('partyedit' 'sh' ) and COMP_CWORD=1. The quotes keep an empty last word as a
    // word, but a word with a single quote in it would break the script. WORDS must not be empty.
    std::string script = "source \"$0\"; COMP_WORDS=(";
    for (const std::string& word : words) script += "'" + word + "' ";
    script += "); COMP_CWORD=" + std::to_string(words.size() - 1) +
              "; _partyedit; printf '%s\\n' \"${COMPREPLY[@]}\"";
    const TRunResult run =
        RunProgram({"/usr/bin/env", "PATH=" + PathWithPartyedit(), "bash", "--norc", "-c", script,
                    (kCompletions / "partyedit.bash").string()},
                   games.Dir());
    EXPECT_EQ(run.status, 0) << run.err;
    // The status above is that of the final printf, so an error inside the completion function
    // shows up only here.
    EXPECT_EQ(run.err, "");
    return Words(run.out);
}

// The subcommands as --help lists them.
std::vector<std::string> Subcommands(const TSavedGames& games) {
    const std::string help = Partyedit(games, {"--help"}).out;
    // 13 is the length of the heading with its line end, so reading starts at the first
    // subcommand.
    std::istringstream in(help.substr(help.find("Subcommands:\n") + 13));
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line) && !line.empty();) {
        // An entry is indented by two blanks and its name ends at the next one. For "  show ..."
        // the blank is at 6, and substr(2, 4) gives "show". The list ends at the first empty line.
        names.push_back(Words(line).empty() ? "" : line.substr(2, line.find(' ', 2) - 2));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every FIELD, in both forms, after PREFIX and before "=".
std::vector<std::string> Fields(const TSavedGames& games, const std::string& prefix) {
    std::vector<std::string> fields;
    for (const auto& field : nlohmann::json::parse(Partyedit(games, {"fields", "--json"}).out)) {
        // Each field gives two entries, such as 2.SnakeSpeed= and 2.lore.1= for the prefix "2.".
        fields.push_back(prefix + field["field"].get<std::string>() + "=");
        fields.push_back(prefix + field["group_key"].get<std::string>() + "=");
    }
    std::sort(fields.begin(), fields.end());
    return fields;
}

class Completion : public ::testing::Test {
  protected:
    void SetUp() override {
        if (kCompletions.empty()) GTEST_SKIP() << "no completions in a cross build";
    }
    TSavedGames games;
};

TEST_F(Completion, InBashOffersSubcommandsSavedGamesAndOptions) {
    const std::vector<std::string> first = Bash(games, {"partyedit", ""});
    for (const std::string& command : Subcommands(games)) {
        EXPECT_TRUE(Holds(first, command)) << command;
    }
    // Holds and not an exact list, because the other files of the directory are offered here too.
    for (const char* game : {"party.dbs", "two.dbs", "sub"}) EXPECT_TRUE(Holds(first, game));
    EXPECT_EQ(Bash(games, {"partyedit", "sh"}), std::vector<std::string>{"show"});
    EXPECT_EQ(Bash(games, {"partyedit", "--v"}), std::vector<std::string>{"--version"});
    EXPECT_EQ(Bash(games, {"partyedit", "show", "party.dbs", "MIRELDA", "--j"}),
              std::vector<std::string>{"--json"});
    EXPECT_EQ(Bash(games, {"partyedit", "set", "party.dbs", "MIRELDA", "1.Strength=1", "--d"}),
              std::vector<std::string>{"--dry-run"});
    // The directory sub begins with s as well, but after help only commands are offered.
    EXPECT_EQ(Bash(games, {"partyedit", "help", "s"}), (std::vector<std::string>{"set", "show"}));
    EXPECT_EQ(Bash(games, {"partyedit", "show", "tw"}),
              (std::vector<std::string>{"twins.dbs", "two.dbs"}));
}

TEST_F(Completion, InBashOffersTheNamesOfTheSavedGame) {
    // two.dbs holds two parties, and the first character of each is the name offered for it.
    EXPECT_EQ(Bash(games, {"partyedit", "show", "two.dbs", ""}),
              (std::vector<std::string>{"ANNA", "MIRELDA"}));
    EXPECT_EQ(Bash(games, {"partyedit", "set", "party.dbs", "mi"}),
              std::vector<std::string>{"MIRELDA"});
    // The party of ANNA is only in the second file, so this fails if the names come from the first
    // one alone.
    EXPECT_EQ(Bash(games, {"partyedit", "diff", "party.dbs", "two.dbs", "A"}),
              std::vector<std::string>{"ANNA"});
    // The option and its value stand between NAME and the word completed. They must not be counted
    // as arguments, or the last word would not be taken for a change.
    EXPECT_EQ(Bash(games, {"partyedit", "set", "two.dbs", "anna", "-o", "x.dbs", ""}),
              (std::vector<std::string>{"1.", "2.", "3.", "4.", "5.", "6.", "ANNA.", "BEA.",
                                        "CARLA.", "DORA.", "EVA.", "FAY."}));
    // A saved game that cannot be read has no names, only the numbers.
    EXPECT_EQ(Bash(games, {"partyedit", "set", "missing.dbs", "X", ""}),
              (std::vector<std::string>{"1.", "2.", "3.", "4.", "5.", "6."}));
}

TEST_F(Completion, InBashOffersEveryFieldAfterTheCharacter) {
    EXPECT_EQ(Bash(games, {"partyedit", "set", "party.dbs", "MIRELDA", "1."}), Fields(games, "1."));
    EXPECT_EQ(Bash(games, {"partyedit", "set", "party.dbs", "MIRELDA", "tobran.Snak"}),
              std::vector<std::string>{"tobran.SnakeSpeed="});
    // Only one entry begins with lore.1, as that group has no tenth value; the same prefix in the
    // weapon group would match weapon.10 too.
    EXPECT_EQ(Bash(games, {"partyedit", "set", "party.dbs", "MIRELDA", "2.lore.1"}),
              std::vector<std::string>{"2.lore.1="});
}

// zsh, where it is installed: the completion function with the completion
// system's builtins recorded instead of offered.
TEST_F(Completion, InZshOffersTheSame) {
    if (RunProgram({"zsh", "-c", "true"}).status != 0) GTEST_SKIP() << "zsh is not installed";
    const auto zsh = [&](const std::vector<std::string>& words) {
        // Stands in for the builtins, which work only inside zsh's own completion. compadd prints
        // each word with the suffix given by -S, and with -a it takes its arguments as names of
        // arrays and prints their elements. _files prints the one word FILES, and compset cuts
        // PREFIX after its first dot, so 1.St becomes St. None of them filters by PREFIX.
        std::string script =
            "compadd() { local s= a=; while [[ $1 == -* ]]; do case $1 in -S) s=$2; shift 2;; -M) "
            "shift 2;; "
            "-a) a=1; shift;; --) shift; break;; *) shift;; esac; done; "
            "if [[ -n $a ]]; then for n; do print -rl -- ${^${(P)n}}$s; done; "
            "else print -rl -- ${^@}$s; fi }; "
            "_files() { print -r -- FILES }; compset() { PREFIX=${PREFIX#*.} }; words=(";
        for (const std::string& word : words) script += "'" + word + "' ";
        script += "); CURRENT=" + std::to_string(words.size()) + "; PREFIX='" + words.back() +
                  "'; source \"$0\"";
        const TRunResult run =
            RunProgram({"/usr/bin/env", "PATH=" + PathWithPartyedit(), "zsh", "-f", "-c", script,
                        (kCompletions / "partyedit.zsh").string()},
                       games.Dir());
        EXPECT_EQ(run.err, "");
        return Words(run.out);
    };
    std::vector<std::string> first = Subcommands(games);
    first.push_back("FILES");
    std::sort(first.begin(), first.end());
    EXPECT_EQ(zsh({"partyedit", ""}), first);
    EXPECT_EQ(zsh({"partyedit", "show", "two.dbs", ""}),
              (std::vector<std::string>{"ANNA", "MIRELDA"}));
    EXPECT_EQ(zsh({"partyedit", "set", "two.dbs", "anna", ""}),
              (std::vector<std::string>{"1.", "2.", "3.", "4.", "5.", "6.", "ANNA.", "BEA.",
                                        "CARLA.", "DORA.", "EVA.", "FAY."}));
    std::vector<std::string> fields = Fields(games, "");
    EXPECT_EQ(zsh({"partyedit", "set", "party.dbs", "MIRELDA", "1.St"}), fields);
    EXPECT_EQ(zsh({"partyedit", "show", "party.dbs", "MIRELDA", "-"}),
              (std::vector<std::string>{"--help", "--json"}));
}

// fish, where it is installed: its own completion of a command line.
TEST_F(Completion, InFishOffersTheSame) {
    if (RunProgram({"fish", "-c", "true"}).status != 0) GTEST_SKIP() << "fish is not installed";
    const auto fish = [&](const std::string& line) {
        // complete -C prints a candidate, a tab and its description, and the split keeps the
        // candidate. The script's path arrives as $argv[1]. LINE stands in single quotes, so it
        // must not contain one.
        const TRunResult run =
            RunProgram({"/usr/bin/env", "PATH=" + PathWithPartyedit(), "fish", "--no-config", "-c",
                        "source $argv[1]; complete -C '" + line + "' | string split -f 1 \\t",
                        (kCompletions / "partyedit.fish").string()},
                       games.Dir());
        EXPECT_EQ(run.err, "");
        return Words(run.out);
    };
    EXPECT_EQ(fish("partyedit sh"), std::vector<std::string>{"show"});
    // The blank at the end starts a new, empty word. Without it fish would complete two.dbs.
    EXPECT_EQ(fish("partyedit show two.dbs "), (std::vector<std::string>{"ANNA", "MIRELDA"}));
    EXPECT_EQ(fish("partyedit set party.dbs MIRELDA tobran.Snak"),
              std::vector<std::string>{"tobran.SnakeSpeed="});
    EXPECT_EQ(fish("partyedit diff party.dbs two.dbs A"), std::vector<std::string>{"ANNA"});
    EXPECT_EQ(fish("partyedit set two.dbs anna 1.lore.1"), std::vector<std::string>{"1.lore.1="});
    EXPECT_EQ(fish("partyedit show party.dbs MIRELDA --j"), std::vector<std::string>{"--json"});
}

}  // namespace
}  // namespace cli_test
