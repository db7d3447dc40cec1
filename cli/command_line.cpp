#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <new>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/saved_game.h"
#include "runtime/run_error.h"
#include "text/utf8.h"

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
    bool json = false;
    TSetOptions set;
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

int Run(CLI::App* parties, CLI::App* show, CLI::App* set, CLI::App* diff, TArguments& args) {
    if (parties->parsed()) return RunParties(args.saveGame);
    if (show->parsed()) return RunShow(args.saveGame, args.name, args.json);
    if (set->parsed()) return RunSet(args.set);
    if (diff->parsed()) return RunDiff(args.oldGame, args.saveGame, args.name, args.json);
    return kExitOk;
}

}  // namespace

TDispatch Dispatch(int argc, const char* const* argv) {
    CLI::App app("partyedit: edit the party of a role-playing game's saved game.", "partyedit");
    auto formatter = std::make_shared<TFormatter>();
    formatter->column_width(18);
    app.formatter(formatter);
    app.set_version_flag("--version", VersionText(), "print the version and exit");
    app.footer(HelpFooter());
    TArguments args;
    CLI::Option* editorGame =
        app.add_option("SAVEGAME", args.saveGame, "start the editor on it, at the name dialog")
            ->type_name("");

    CLI::App* parties = AddSubcommand(app, "parties", "where parties stand, with their six names",
                                      "partyedit parties party.dbs");
    AddSaveGame(parties, args.saveGame);

    CLI::App* show =
        AddSubcommand(app, "show", "the values of the six characters, with their labels",
                      "partyedit show party.dbs MIRELDA --json");
    AddSaveGame(show, args.saveGame);
    AddName(show, args.name);
    show->add_flag("--json", args.json, "print one JSON document");

    CLI::App* set = AddSubcommand(
        app, "set", "change values and write the patched copy",
        "partyedit set party.dbs MIRELDA 1.Strength=18 tobran.SnakeSpeed=40 6.lore.9=7");
    AddSaveGame(set, args.set.path);
    AddName(set, args.set.name);
    set->add_option("CHANGE", args.set.changes, "CHARACTER.FIELD=VALUE (see partyedit --help)")
        ->required()
        ->type_name("");
    set->add_option("-o", args.set.output, "write FILE, not new.dbs (may be SAVEGAME)")
        ->type_name("FILE");
    set->add_flag("--dry-run", args.set.dryRun, "print the changes, write nothing");

    CLI::App* diff = AddSubcommand(app, "diff", "the values that differ between two saved games",
                                   "partyedit diff party.dbs new.dbs MIRELDA");
    AddSaveGame(diff, args.oldGame, "OLD");
    AddSaveGame(diff, args.saveGame, "NEW");
    AddName(diff, args.name);
    diff->add_flag("--json", args.json, "print one JSON document");
    app.require_subcommand(0, 1);

    TDispatch result;
    try {
        app.parse(argc, argv);
        if (app.get_subcommands().empty()) {
            // Also an empty name given: it names no file.
            if (editorGame->count() > 0) CheckSavedGame(args.saveGame);
            result.startEditor = true;
            result.saveGame = args.saveGame;
            return result;
        }
        result.exitCode = Run(parties, show, set, diff, args);
    } catch (const CLI::Success& e) {
        // --help and --version: printed on stdout.
        result.exitCode = app.exit(e, std::cout, std::cerr);
    } catch (const CLI::ParseError& e) {
        std::cerr << "partyedit: " << utf8::escape(e.what()) << '\n' << UsageText();
        result.exitCode = kExitUsage;
    } catch (const TCliError& e) {
        std::cerr << "partyedit: " << utf8::escape(e.what()) << '\n';
        result.exitCode = e.code();
    } catch (const std::bad_alloc&) {
        rt::OutOfMemory();
    }
    std::cout.flush();
    return result;
}

}  // namespace cli
