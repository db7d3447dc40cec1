#include "cli/command_line.h"

#include "partyedit/platform.h"
#include "runtime/run_error.h"

#if !PARTYEDIT_HAVE_INIT_PRIORITY
// With no order among the static objects of the program's files (main.cpp
// orders them where it can), those of one file are built in the order they
// stand: the heap handler is in place before the validators CLI11 defines
// below allocate, so a failed allocation there has its report too.
namespace {
const rt::THeapHandlerInstaller heapHandlerInstaller;
}  // namespace
#endif

#include <CLI/CLI.hpp>
#include <cerrno>
#include <iostream>
#include <new>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/saved_game.h"
#include "cli/shown_name.h"
#include "cli/standard_output.h"
#include "cli/suggestion.h"
#include "runtime/file_system.h"

namespace cli {

namespace {

// The program's own usage lines in place of the generated one.
class TFormatter : public CLI::Formatter {
  public:
    std::string make_usage(const CLI::App* app, std::string name) const override {
        if (app->get_parent() == nullptr) return "\n" + UsageText();
        return CLI::Formatter::make_usage(app, name);
    }
};

struct TArguments {
    std::string saveGame;
    std::string oldGame;
    std::string name;
    std::string helpTopic;
    bool json = false;
    TSetOptions set;
    TApplyOptions apply;
};

CLI::App* AddSubcommand(CLI::App& app, const std::string& name, const std::string& what,
                        const std::string& example) {
    CLI::App* sub = app.add_subcommand(name, what);
    sub->footer("Example:\n  " + example);
    return sub;
}

void AddSaveGame(CLI::App* sub, std::string& into, const std::string& name = "SAVEGAME") {
    sub->add_option(name, into, "the saved game")->required()->type_name("");
}

void AddName(CLI::App* sub, std::string& into) {
    sub->add_option("NAME", into, "the first character's name (case ignored)")
        ->required()
        ->type_name("");
}

// The command line's grammar, its values parsed into ARGS.
class TCommandLine {
  public:
    explicit TCommandLine(TArguments& args);

    CLI::App& App() { return app_; }
    // The editor's SAVEGAME, given or not.
    bool SaveGameGiven() const { return editorGame_->count() > 0; }
    // The names of the subcommands.
    std::vector<std::string> Commands() const;
    // The subcommand named NAME, or null.
    const CLI::App* Command(const std::string& name) const;
    // The subcommand given, or null for the editor.
    CLI::App* Given() const;
    int Run(TArguments& args) const;

  private:
    CLI::App app_{"partyedit: edit the party of a role-playing game's saved game.", "partyedit"};
    CLI::Option* editorGame_ = nullptr;
};

TCommandLine::TCommandLine(TArguments& args) {
    auto formatter = std::make_shared<TFormatter>();
    formatter->column_width(18);
    app_.formatter(formatter);
    app_.set_version_flag("--version", VersionText(), "print the version and exit");
    app_.footer(HelpFooter());
    editorGame_ =
        app_.add_option("SAVEGAME", args.saveGame, "start the editor on it, at the name dialog")
            ->type_name("");

    CLI::App* parties = AddSubcommand(app_, "parties", "where parties stand, with their six names",
                                      "partyedit parties party.dbs");
    AddSaveGame(parties, args.saveGame);

    CLI::App* show =
        AddSubcommand(app_, "show", "the values of the six characters, with their labels",
                      "partyedit show party.dbs MIRELDA --json");
    AddSaveGame(show, args.saveGame);
    AddName(show, args.name);
    show->add_flag("--json", args.json, "print one JSON document");

    CLI::App* set = AddSubcommand(
        app_, "set", "change values and write the patched copy",
        "partyedit set party.dbs MIRELDA 1.Strength=18 tobran.SnakeSpeed=40 6.lore.9=7");
    AddSaveGame(set, args.set.path);
    AddName(set, args.set.name);
    set->add_option("CHANGE", args.set.changes, "CHARACTER.FIELD=VALUE (see partyedit --help)")
        ->required()
        ->type_name("");
    set->add_option("-o", args.set.output, "write FILE, not new.dbs (may be SAVEGAME)")
        ->type_name("FILE");
    set->add_flag("--dry-run", args.set.dryRun, "print the changes, write nothing");

    CLI::App* apply =
        AddSubcommand(app_, "apply", "write the values of a JSON document as show --json prints it",
                      "partyedit apply party.dbs MIRELDA edited.json --dry-run");
    AddSaveGame(apply, args.apply.path);
    AddName(apply, args.apply.name);
    apply->add_option("FILE", args.apply.input, "the JSON, edited; - or none: standard input")
        ->type_name("");
    apply->add_option("-o", args.apply.output, "write FILE, not new.dbs (may be SAVEGAME)")
        ->type_name("FILE");
    apply->add_flag("--dry-run", args.apply.dryRun, "print the changes, write nothing");

    CLI::App* diff = AddSubcommand(app_, "diff", "the values that differ between two saved games",
                                   "partyedit diff party.dbs new.dbs MIRELDA");
    AddSaveGame(diff, args.oldGame, "OLD");
    AddSaveGame(diff, args.saveGame, "NEW");
    AddName(diff, args.name);
    diff->add_flag("--json", args.json, "print one JSON document");

    CLI::App* fields =
        AddSubcommand(app_, "fields", "every FIELD set takes: group, screen, label, offset, range",
                      "partyedit fields --json");
    fields->add_flag("--json", args.json, "print one JSON document");

    CLI::App* help =
        AddSubcommand(app_, "help", "this help, or the help of one COMMAND", "partyedit help set");
    help->add_option("COMMAND", args.helpTopic, "a subcommand")->type_name("");
    app_.require_subcommand(0, 1);
}

std::vector<std::string> TCommandLine::Commands() const {
    std::vector<std::string> names;
    for (const CLI::App* sub : app_.get_subcommands({})) names.push_back(sub->get_name());
    return names;
}

const CLI::App* TCommandLine::Command(const std::string& name) const {
    for (const CLI::App* sub : app_.get_subcommands({})) {
        if (sub->get_name() == name) return sub;
    }
    return nullptr;
}

CLI::App* TCommandLine::Given() const {
    const std::vector<CLI::App*> given = app_.get_subcommands();
    return given.empty() ? nullptr : given.front();
}

[[noreturn]] void FailUsage(const std::string& message) { throw TCliError(kExitUsage, message); }

// Where a usage error of LINE points the user to: the help of the subcommand
// given, or all of it.
std::string HelpHint(const TCommandLine& line) {
    const CLI::App* given = line.Given();
    if (given == nullptr || given->get_name() == "help") return "Try 'partyedit --help'.";
    return "Try 'partyedit " + given->get_name() + " --help'.";
}

// WORD, given where a subcommand could stand, is none: a usage error when it
// is close to one.
void RefuseMistypedCommand(const TCommandLine& line, const std::string& word) {
    if (const std::optional<std::string> meant = ClosestWord(word, line.Commands())) {
        FailUsage("'" + word + "' is not a command; did you mean '" + *meant + "'?");
    }
}

int TCommandLine::Run(TArguments& args) const {
    const CLI::App* given = Given();
    const std::string command = given->get_name();
    if (command == "parties") return RunParties(args.saveGame);
    if (command == "show") return RunShow(args.saveGame, args.name, args.json);
    if (command == "set") return RunSet(args.set);
    if (command == "apply") return RunApply(args.apply);
    if (command == "diff") return RunDiff(args.oldGame, args.saveGame, args.name, args.json);
    if (command == "fields") return RunFields(args.json);
    // help
    if (args.helpTopic.empty()) {
        // help() would describe the help subcommand, now that it is given.
        std::cout << app_.get_formatter()->make_help(&app_, "partyedit",
                                                     CLI::AppFormatMode::Normal);
        return kExitOk;
    }
    const CLI::App* topic = Command(args.helpTopic);
    if (topic == nullptr) {
        RefuseMistypedCommand(*this, args.helpTopic);
        FailUsage("'" + args.helpTopic + "' is not a command");
    }
    std::cout << topic->help("partyedit");
    return kExitOk;
}

// A saved game for the editor that does not exist and is named much like a
// subcommand was most likely meant to be one.
void RefuseMissingGameNamedLikeACommand(const TCommandLine& line, const std::string& path) {
    struct stat info {};
    if (path.find_first_of("./") != std::string::npos) return;
    if (rt::StatName(path, info) != -ENOENT) return;
    RefuseMistypedCommand(line, path);
}

// The one line for a parse error of LINE.
void FailParse(const TCommandLine& line, const std::string& editorGame, const CLI::ParseError& e) {
    const CLI::App* given = line.Given();
    if (given == nullptr && line.SaveGameGiven() && dynamic_cast<const CLI::ExtrasError*>(&e)) {
        RefuseMistypedCommand(line, editorGame);
    }
    FailUsage(e.what());
}

}  // namespace

TDispatch Dispatch(int argc, const char* const* argv) {
    TDispatch result;
    // No argument at all: the editor, without building the command line's
    // tables, which would only slow its start.
    if (argc <= 1) {
        result.startEditor = true;
        return result;
    }
    TStandardOutput output;
    TArguments args;
    TCommandLine line(args);
    try {
        try {
            line.App().parse(argc, argv);
        } catch (const CLI::Success&) {
            throw;
        } catch (const CLI::ParseError& e) {
            FailParse(line, args.saveGame, e);
        }
        if (line.Given() == nullptr) {
            if (line.SaveGameGiven()) {
                RefuseMissingGameNamedLikeACommand(line, args.saveGame);
                // Also an empty name given: it names no file.
                CheckSavedGame(args.saveGame);
            }
            result.startEditor = true;
            result.saveGame = args.saveGame;
            return result;
        }
        result.exitCode = line.Run(args);
    } catch (const CLI::Success& e) {
        // --help and --version: printed on stdout.
        result.exitCode = line.App().exit(e, std::cout, std::cerr);
    } catch (const TCliError& e) {
        std::cerr << "partyedit: " << Shown(e.what()) << '\n';
        if (e.code() == kExitUsage) std::cerr << HelpHint(line) << '\n';
        // diff says trouble with one code, as diff(1) does.
        const CLI::App* given = line.Given();
        result.exitCode =
            given != nullptr && given->get_name() == "diff" ? kExitDiffTrouble : e.code();
    } catch (const std::bad_alloc&) {
        rt::OutOfMemory();
    }
    result.exitCode = output.Close(result.exitCode);
    return result;
}

}  // namespace cli
