// Tab in the real interactive shells, with the installed completion: the
// saved game's name is put on the line whole and quoted as the shell quotes
// it (also after a character that ends a word for readline, and after ~/),
// and a quoted saved game's names follow, whatever their case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/editor_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

#ifdef COMPLETIONS_DIR
const fs::path kCompletions = COMPLETIONS_DIR;
#else
const fs::path kCompletions;
#endif

struct TShell {
    const char* name;
    // The pane's command, with @DIR@ for the test's folder and @COMPLETIONS@
    // for the generated scripts'.
    const char* command;
};

// Each shell with nothing of the user's, the completion loaded as it is
// installed, and PATH leading to the partyedit under test.
const TShell kShells[] = {
    {"bash",
     "printf '%s\\n' \"PS1='$ '\" '. @COMPLETIONS@/partyedit.bash' >@DIR@/bashrc; "
     "exec bash --noprofile --rcfile @DIR@/bashrc -i"},
    {"zsh",
     "mkdir -p @DIR@/zsh && cp @COMPLETIONS@/partyedit.zsh @DIR@/zsh/_partyedit && "
     "printf '%s\\n' \"PS1='$ '\" 'fpath=(@DIR@/zsh $fpath)' "
     "'autoload -Uz compinit && compinit -u -D' >@DIR@/zsh/.zshrc; "
     "ZDOTDIR=@DIR@/zsh exec zsh -d -i"},
    {"fish",
     "exec fish --no-config -C 'function fish_prompt; echo -n \"\\$ \"; end' "
     "-C 'source @COMPLETIONS@/partyedit.fish'"},
};

std::string Filled(std::string text, const std::string& dir) {
    for (const auto& [mark, value] :
         {std::pair<std::string, std::string>{"@DIR@", dir}, {"@COMPLETIONS@", kCompletions}}) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

TEST_F(TEditorTest, TabInEachShellPutsTheSavedGameWholeAndItsNamesInAnyCase) {
    if (kCompletions.empty()) GTEST_SKIP() << "no completions in a cross build";
    MakeSaveGame("my save.dbs", 1000, 3);
    MakeSaveGame("at 12:30.dbs", 1000, 4);  // ':' ends a word for bash's readline
    fs::create_directories(tmux_.Dir() / "home" / "games");
    fs::copy_file(tmux_.Dir() / "my save.dbs", tmux_.Dir() / "home" / "games" / "my save.dbs");
    for (const TShell& shell : kShells) {
        SCOPED_TRACE(shell.name);
        if (std::system((std::string("command -v ") + shell.name + " >/dev/null").c_str()) != 0) {
            continue;
        }
        const std::string path = fs::path(PARTYEDIT_BINARY).parent_path().string();
        ASSERT_TRUE(tmux_.Start("cd " + tmux_.Dir().string() + " && PATH=" + path +
                                ":/usr/bin:/bin HOME=" + (tmux_.Dir() / "home").string() +
                                " && export PATH HOME && " +
                                Filled(shell.command, tmux_.Dir().string())));
        ASSERT_TRUE(tmux_.WaitFor([](const TScreen& s) { return s.Row(0).starts_with("$"); },
                                  "the prompt"));
        // Each step: what is typed (after Ctrl-U, a fresh line), then Tab,
        // and the line the shell shows.
        const struct {
            bool fresh;
            const char* typed;
            const char* line;
        } steps[] = {
            {false, "partyedit show my", "partyedit show my\\ save.dbs"},
            {false, "tob", "partyedit show my\\ save.dbs TOBRAN"},
            {true, "partyedit show at\\ 12:", "partyedit show at\\ 12:30.dbs"},
            {true, "partyedit show ~/games/m", "partyedit show ~/games/my\\ save.dbs"},
            {false, "mi", "partyedit show ~/games/my\\ save.dbs MIRELDA"},
        };
        for (const auto& step : steps) {
            if (step.fresh) tmux_.Keys({"C-u"});
            tmux_.Type(step.typed);
            tmux_.Keys({"Tab"});
            ASSERT_TRUE(tmux_.WaitForText(std::string("$ ") + step.line));
        }
        tmux_.KillServer();
    }
}

}  // namespace
}  // namespace e2e
