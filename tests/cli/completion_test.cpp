// The shell completion, run in the real shells on the line as typed: the
// subcommands, options, saved games, names from the saved game, and the
// FIELDs after CHARACTER; with file names no shell word may hold (spaces,
// quotes, $(...), backticks, a newline, a glob character, a leading dash,
// letters beyond ASCII): nothing typed or found is run, and every name is
// one candidate.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/subcommands.h"
#include "tests/cli/saved_games.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace cli_test {

using test::RunProgram;
using test::TRunResult;

namespace {

namespace fs = std::filesystem;

#ifdef COMPLETIONS_DIR
const fs::path kCompletions = COMPLETIONS_DIR;
const fs::path kZshDriver = ZSH_COMPLETION_DRIVER;
#else
const fs::path kCompletions;
const fs::path kZshDriver;
#endif

using TWords = std::vector<std::string>;

// TEXT cut at each SEPARATOR (a last one ends the last piece), sorted, and
// each without the "/" a shell gives a folder.
TWords Pieces(const std::string& text, char separator) {
    TWords words;
    std::istringstream in(text);
    for (std::string word; std::getline(in, word, separator);) {
        if (word.size() > 1 && word.back() == '/') word.pop_back();
        words.push_back(word);
    }
    std::sort(words.begin(), words.end());
    return words;
}

// The lines of WORDS' words, sorted: what fish prints of them, since it
// prints each candidate as it is, a newline in it included.
TWords Lines(const TWords& words) {
    std::string text;
    for (const std::string& word : words) text += word + "\n";
    return Pieces(text, '\n');
}

TWords Sorted(TWords words) {
    std::sort(words.begin(), words.end());
    return words;
}

// The directory of the partyedit under test first on PATH, as an installed one is.
std::string PathWithPartyedit() {
    return fs::path(PARTYEDIT_BINARY).parent_path().string() + ":/usr/bin:/bin";
}

bool Installed(const char* shell) { return RunProgram({shell, "-c", "true"}).status == 0; }

// The saved games, and party.dbs again under names no shell word may hold.
class Completion : public ::testing::Test {
  protected:
    void SetUp() override {
        if (kCompletions.empty()) GTEST_SKIP() << "no completions in a cross build";
        for (const char* name : kHostileNames) games.Write(name, games.Party());
        fs::create_directory(games.Dir() / "a folder");
        fs::create_directories(home_.Path() / "games");
        fs::copy_file(games.Dir() / "party.dbs", home_.Path() / "games" / "my save.dbs");
        fs::copy_file(kCompletions / "partyedit.zsh", zshFunctions_.Path() / "_partyedit");
    }

    // What bash offers at the end of LINE: its completion function run with
    // the line as bash hands it over, COMPREPLY read whole.
    TWords Bash(const std::string& line) {
        const TRunResult run = RunProgram(
            {"/usr/bin/env", "PATH=" + PathWithPartyedit(), "HOME=" + home_.Path().string(), "bash",
             "--norc", "-c",
             "source \"$0\"; COMP_LINE=$1; COMP_POINT=${#1}; COMP_WORDS=(); COMP_CWORD=0; "
             "_partyedit; ((${#COMPREPLY[@]} == 0)) || printf '%s\\0' \"${COMPREPLY[@]}\"",
             (kCompletions / "partyedit.bash").string(), line},
            games.Dir());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return Pieces(run.out, '\0');
    }

    // What zsh offers at the end of LINE: a Tab in an interactive zsh with its
    // completion system, every match noted as it is offered.
    TWords Zsh(const std::string& line) {
        const fs::path out = zshFunctions_.Path() / "matches";
        const TRunResult run = RunProgram(
            {"/usr/bin/env", "PATH=" + PathWithPartyedit(), "HOME=" + home_.Path().string(), "zsh",
             "-f", kZshDriver.string(), zshFunctions_.Path().string(), out.string(), line},
            games.Dir());
        EXPECT_EQ(run.status, 0) << "the completion did not run: " << run.err;
        std::ifstream in(out, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        fs::remove_all(zshFunctions_.Path() / "matches.home");
        fs::remove(zshFunctions_.Path() / "matches.done");
        return Pieces(text, '\0');
    }

    // What fish offers at the end of LINE: its own completion of the line.
    TWords Fish(const std::string& line) {
        const TRunResult run =
            RunProgram({"/usr/bin/env", "PATH=" + PathWithPartyedit(),
                        "HOME=" + home_.Path().string(), "fish", "--no-config", "-c",
                        "source $argv[1]; complete -C $argv[2] | string replace -r '\\t.*' ''",
                        (kCompletions / "partyedit.fish").string(), line},
                       games.Dir());
        EXPECT_EQ(run.err, "");
        return Pieces(run.out, '\n');
    }

    // Each shell installed offers EXPECTED for LINE (for fish, FISH_LINE
    // where its quoting differs; none: fish is not asked); nothing typed or
    // found has been run.
    void InEveryShell(const std::string& line, const TWords& expected,
                      const std::optional<std::string>& fishLine = std::string()) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Bash(line), Sorted(expected)) << "bash";
        if (zsh_) {
            EXPECT_EQ(Zsh(line), Sorted(expected)) << "zsh";
        }
        if (fish_ && fishLine) {
            EXPECT_EQ(Fish(fishLine->empty() ? line : *fishLine), Lines(expected)) << "fish";
        }
        for (const char* ran : {"pwned", "pwned2", "typed", "typed2"}) {
            EXPECT_FALSE(fs::exists(games.Dir() / ran)) << ran << " was run";
        }
    }

    // The subcommands as --help lists them.
    TWords Subcommands() {
        const std::string help = Partyedit(games, {"--help"}).out;
        std::istringstream in(help.substr(help.find("Subcommands:\n") + 13));
        TWords names;
        for (std::string line; std::getline(in, line) && line.size() > 2;) {
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
        }
        return names;
    }

    // Every FIELD, in both forms, after PREFIX and before "=".
    TWords Fields(const std::string& prefix) {
        TWords fields;
        for (const auto& field :
             nlohmann::json::parse(Partyedit(games, {"fields", "--json"}).out)) {
            fields.push_back(prefix + field["field"].get<std::string>() + "=");
            fields.push_back(prefix + field["group_key"].get<std::string>() + "=");
        }
        return fields;
    }

    static constexpr const char* kHostileNames[] = {
        "my save.dbs",        "it's.dbs",    "q\"uote.dbs", "$(touch pwned).dbs",
        "`touch pwned2`.dbs", "new\nzz.dbs", "a*.dbs",      "a1.dbs",
        "-dash.dbs",          "café.dbs",    "日本.dbs",    "other.txt",
    };
    // The saved games and folders in the directory, as offered after "show ".
    const TWords kSavedGames = {
        "party.dbs",
        "changed.dbs",
        "two.dbs",
        "twins.dbs",
        "none.dbs",
        "empty.dbs",
        "dir.dbs",
        "sub",
        "a folder",
        "my save.dbs",
        "it's.dbs",
        "q\"uote.dbs",
        "$(touch pwned).dbs",
        "`touch pwned2`.dbs",
        "new\nzz.dbs",
        "a*.dbs",
        "a1.dbs",
        "-dash.dbs",
        "café.dbs",
        "日本.dbs",
    };
    const TWords kMirelda = {"MIRELDA", "TOBRAN", "KESSANDRA", "ORVIK", "LUNETTE", "BRAMWELL"};
    const TWords kCharacters = {"1.", "2.", "3.", "4.", "5.", "6."};

    TSavedGames games;
    testing_support::TTempDir zshFunctions_{"partyedit-zsh"};
    testing_support::TTempDir home_{"partyedit-home"};  // HOME, for ~/
    const bool zsh_ = Installed("zsh");
    const bool fish_ = Installed("fish");
};

TWords Join(TWords a, const TWords& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(Completion, OffersSubcommandsSavedGamesAndOptions) {
    InEveryShell("partyedit ", Join(Subcommands(), kSavedGames));
    InEveryShell("partyedit sh", {"show"});
    InEveryShell("partyedit --v", {"--version"});
    InEveryShell("partyedit show party.dbs MIRELDA --j", {"--json"});
    InEveryShell("partyedit set party.dbs MIRELDA 1.Strength=1 --d", {"--dry-run"});
    InEveryShell("partyedit help s", {"set", "show"});
    InEveryShell("partyedit show tw", {"twins.dbs", "two.dbs"});
}

TEST_F(Completion, OffersTheSavedGameAfterEverySubcommandThatTakesOne) {
    for (const char* command : {"parties", "show", "set", "apply", "diff"}) {
        InEveryShell(std::string("partyedit ") + command + " ", kSavedGames);
    }
    InEveryShell("partyedit diff party.dbs ", kSavedGames);
    InEveryShell("partyedit help ", Subcommands());
    InEveryShell("partyedit set party.dbs MIRELDA -o ot", {"other.txt"});
    InEveryShell("partyedit apply party.dbs MIRELDA ot", {"other.txt"});
}

TEST_F(Completion, OffersEveryNameOfTheSavedGameWhateverItsCase) {
    InEveryShell("partyedit show two.dbs ",
                 Join({"ANNA", "BEA", "CARLA", "DORA", "EVA", "FAY"}, kMirelda));
    InEveryShell("partyedit show party.dbs tob", {"TOBRAN"});
    InEveryShell("partyedit set party.dbs mi", {"MIRELDA"});
    InEveryShell("partyedit apply party.dbs Kes", {"KESSANDRA"});
    InEveryShell("partyedit diff party.dbs two.dbs a", {"ANNA"});
    InEveryShell("partyedit set two.dbs anna -o x.dbs ",
                 Join(kCharacters, {"ANNA.", "BEA.", "CARLA.", "DORA.", "EVA.", "FAY."}));
    InEveryShell("partyedit set party.dbs mirelda tob", {"TOBRAN."});
    // A saved game that cannot be read has no names, only the numbers.
    InEveryShell("partyedit set missing.dbs X ", kCharacters);
}

TEST_F(Completion, OffersEveryFieldAfterTheCharacter) {
    InEveryShell("partyedit set party.dbs MIRELDA 1.", Fields("1."));
    InEveryShell("partyedit set party.dbs MIRELDA tobran.Snak", {"tobran.SnakeSpeed="});
    InEveryShell("partyedit set party.dbs MIRELDA 2.lore.1", {"2.lore.1="});
}

TEST_F(Completion, OffersEveryFileNameWholeAsTypedInAnyQuoting) {
    InEveryShell("partyedit show my\\ s", {"my save.dbs"});
    InEveryShell("partyedit show 'my s", {"my save.dbs"});
    InEveryShell("partyedit show \"my s", {"my save.dbs"});
    InEveryShell("partyedit show new", {"new\nzz.dbs"});
    InEveryShell("partyedit show a", {"a*.dbs", "a1.dbs", "a folder"});
    // fish completes nothing after a wildcard, even an escaped one.
    InEveryShell("partyedit show a\\*", {"a*.dbs"}, std::nullopt);
    InEveryShell("partyedit show caf", {"café.dbs"});
    InEveryShell("partyedit show 日", {"日本.dbs"});
    InEveryShell("partyedit show \\$", {"$(touch pwned).dbs"});
    InEveryShell("partyedit show '$(", {"$(touch pwned).dbs"});
    InEveryShell("partyedit show \\`", {"`touch pwned2`.dbs"});
    InEveryShell("partyedit show it\\'", {"it's.dbs"});
    InEveryShell("partyedit show q\\\"", {"q\"uote.dbs"});
    InEveryShell("partyedit show ./-", {"./-dash.dbs"});
}

TEST_F(Completion, TakesTheQuotesOffTheSavedGameBeforeAskingItsNames) {
    InEveryShell("partyedit show my\\ save.dbs tob", {"TOBRAN"});
    InEveryShell("partyedit show 'my save.dbs' TOB", {"TOBRAN"});
    InEveryShell("partyedit show \"my save.dbs\" tob", {"TOBRAN"});
    InEveryShell("partyedit show \\$\\(touch\\ pwned\\).dbs mi", {"MIRELDA"});
    InEveryShell("partyedit show '`touch pwned2`.dbs' mi", {"MIRELDA"});
    InEveryShell("partyedit show \"\\`touch pwned2\\`.dbs\" mi", {"MIRELDA"},
                 "partyedit show \"`touch pwned2`.dbs\" mi");
    InEveryShell("partyedit show $'new\\nzz.dbs' mi", {"MIRELDA"},
                 "partyedit show new\\nzz.dbs mi");
    InEveryShell("partyedit show ./-dash.dbs mi", {"MIRELDA"});
    InEveryShell("partyedit show caf\\é.dbs mi", {"MIRELDA"});
    InEveryShell("partyedit set my\\ save.dbs mirelda ke", {"KESSANDRA."});
    InEveryShell("partyedit show ~/ga", {"~/games"});
    InEveryShell("partyedit show ~/games/my\\ save.dbs to", {"TOBRAN"});
    InEveryShell("partyedit show $(touch typed) ", {});
    InEveryShell("partyedit show `touch typed2` ", {});
}

// The kinds of COMMAND's positional arguments as the scripts write them:
// "game name change+".
std::string Kinds(const cli::TSubcommand& command) {
    using cli::TArgument;
    std::string kinds;
    for (const TArgument& argument : command.arguments) {
        if (argument.kind == TArgument::EKind::Value || argument.kind == TArgument::EKind::Flag) {
            continue;
        }
        static constexpr std::pair<TArgument::ECompletes, const char*> kWords[] = {
            {TArgument::ECompletes::Nothing, "none"},  {TArgument::ECompletes::SaveGame, "game"},
            {TArgument::ECompletes::Name, "name"},     {TArgument::ECompletes::File, "file"},
            {TArgument::ECompletes::Change, "change"}, {TArgument::ECompletes::Command, "command"}};
        const auto* word = std::ranges::find(kWords, argument.completes,
                                             &std::pair<TArgument::ECompletes, const char*>::first);
        kinds += std::string(kinds.empty() ? "" : " ") + word->second +
                 (argument.kind == TArgument::EKind::Words ? "+" : "");
    }
    return kinds;
}

// Each script completes a positional argument by its kind in the table of
// subcommands: it lists each subcommand's kinds in order, and its handlers
// name no subcommand.
TEST(CompletionScripts, CompleteEachPositionalArgumentByItsKindInTheTable) {
    if (kCompletions.empty()) GTEST_SKIP() << "no completions in a cross build";
    for (const std::string shell : {"bash", "zsh", "fish"}) {
        SCOPED_TRACE(shell);
        std::ifstream in(kCompletions / ("partyedit." + shell), std::ios::binary);
        std::string script{std::istreambuf_iterator<char>(in), {}};
        for (const cli::TSubcommand& command : cli::Subcommands()) {
            const std::string name(command.name);
            const std::string kinds = Kinds(command);
            if (kinds.empty()) continue;
            const std::string line =
                shell == "fish"
                    ? "        case " + name + "\n            printf '%s\\n' " + kinds + "\n"
                    : "        " + name + ") kinds=(" + kinds + ") ;;\n";
            const std::size_t at = script.find(line);
            ASSERT_NE(at, std::string::npos) << line;
            script.erase(at, line.size());
        }
        // What completes the positional arguments, the options' lines left out.
        std::string logic;
        std::istringstream lines(script.substr(script.find(
            shell == "fish" ? "function __partyedit_kinds" : "# The kinds of the subcommand")));
        for (std::string line; std::getline(lines, line);) {
            if (line.find(" -d '") == std::string::npos) logic += line + "\n";
        }
        for (const cli::TSubcommand& command : cli::Subcommands()) {
            const std::string name(command.name);
            for (const std::string& named : {" " + name + ")", " " + name + "|", "|" + name,
                                             "= " + name, "case " + name, "from " + name}) {
                EXPECT_EQ(logic.find(named), std::string::npos) << named;
            }
        }
    }
}

}  // namespace
}  // namespace cli_test
