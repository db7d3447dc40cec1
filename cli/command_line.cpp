#include "cli/command_line.h"

#include "partyedit/platform.h"
#include "runtime/file_ops.h"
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

#include <cerrno>
#include <map>
#include <new>
#include <sstream>

#include "cli/cli11.h"
#include "cli/cli_error.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/saved_game.h"
#include "cli/shown_name.h"
#include "cli/standard_output.h"
#include "cli/subcommands.h"
#include "runtime/file_system.h"

namespace cli {

namespace {

// The program's own usage lines in place of the generated one.
class TFormatter : public CLI::Formatter {
  public:
    std::string make_usage(const CLI::App* app, std::string name) const override {
        // Only the top-level app has no parent; subcommands keep the usage line that CLI11
        // generates.
        if (app->get_parent() == nullptr) return "\n" + UsageText();
        return CLI::Formatter::make_usage(app, name);
    }
};

// The values of the editor's SAVEGAME and of the subcommands' arguments,
// where the parser puts them.
struct TArguments {
    std::string saveGame;
    std::map<std::string_view, TGiven, std::less<>> given;  // by subcommand
};

// Declares ARGUMENT on SUB, its value to go into GIVEN.
void Declare(CLI::App* sub, const TArgument& argument, TGiven& given) {
    const std::string name(argument.name);
    const std::string help(argument.help);
    CLI::Option* option = nullptr;
    switch (argument.kind) {
        case TArgument::EKind::Word:
        case TArgument::EKind::Value: {
            std::string& value = given.words[name];
            value = argument.fallback;
            option = sub->add_option(name, value, help)->type_name(std::string(argument.valueName));
            break;
        }
        case TArgument::EKind::Words:
            option = sub->add_option(name, given.lists[name], help)->type_name("");
            break;
        case TArgument::EKind::Flag:
            option = sub->add_flag(name, given.flags[name], help);
            break;
    }
    if (argument.required) option->required();
}

// The command line's grammar, made from the table of subcommands, its
// values parsed into ARGS: of ONLY alone where it is given.
class TCommandLine {
  public:
    TCommandLine(TArguments& args, const TSubcommand* only);

    CLI::App& App() { return app_; }
    // The editor's SAVEGAME, given or not.
    bool SaveGameGiven() const { return editorGame_->count() > 0; }
    // The subcommand given, or null for the editor.
    const TSubcommand* Given() const;
    // The help of the subcommand NAME, or all of it for "".
    std::string HelpOf(std::string_view name) const;

  private:
    CLI::App app_{"partyedit: edit the party of a role-playing game's saved game.", "partyedit"};
    CLI::Option* editorGame_ = nullptr;
};

TCommandLine::TCommandLine(TArguments& args, const TSubcommand* only) {
    auto formatter = std::make_shared<TFormatter>();
    formatter->column_width(18);
    app_.formatter(formatter);
    app_.set_version_flag("--version", VersionText(), "print the version and exit");
    // Made only when help is shown. The parser ends a made footer with a
    // newline of its own, which HelpFooter's last one would double.
    app_.footer([] {
        std::string footer = HelpFooter();
        if (!footer.empty() && footer.back() == '\n') footer.pop_back();
        return footer;
    });
    editorGame_ =
        app_.add_option("SAVEGAME", args.saveGame, "start the editor on it, at the name dialog")
            ->type_name("");
    for (const TSubcommand& command : Subcommands()) {
        if (only != nullptr && &command != only) continue;
        CLI::App* sub =
            app_.add_subcommand(std::string(command.name), std::string(command.summary));
        sub->footer("Example:\n  " + std::string(command.example));
        TGiven& given = args.given[command.name];
        for (const TArgument& argument : command.arguments) Declare(sub, argument, given);
    }
    app_.require_subcommand(0, 1);
}

const TSubcommand* TCommandLine::Given() const {
    const std::vector<CLI::App*> given = app_.get_subcommands();
    return given.empty() ? nullptr : FindSubcommand(given.front()->get_name());
}

std::string TCommandLine::HelpOf(std::string_view name) const {
    // help() would describe the help subcommand, now that it is given.
    if (name.empty()) {
        return app_.get_formatter()->make_help(&app_, "partyedit", CLI::AppFormatMode::Normal);
    }
    return app_.get_subcommand(std::string(name))->help("partyedit");
}

[[noreturn]] void FailUsage(const std::string& message) { throw TCliError(kExitUsage, message); }

// Where a usage error of LINE points the user to: the help of the subcommand
// given, or all of it.
std::string HelpHint(const TCommandLine& line) {
    const TSubcommand* given = line.Given();
    if (given == nullptr || given->name == "help") return "Try 'partyedit --help'.";
    return "Try 'partyedit " + std::string(given->name) + " --help'.";
}

// A saved game for the editor that does not exist and is named much like a
// subcommand was most likely meant to be one.
void RefuseMissingGameNamedLikeACommand(const std::string& path) {
    struct stat info {};
    if (path.find_first_of("./") != std::string::npos) return;
    if (rt::StatName(path, info) != -ENOENT) return;
    RefuseMistypedCommand(path);
}

// The one line for a parse error of LINE.
void FailParse(const TCommandLine& line, const std::string& editorGame, const CLI::ParseError& e) {
    if (line.Given() == nullptr && line.SaveGameGiven() &&
        dynamic_cast<const CLI::ExtrasError*>(&e)) {
        RefuseMistypedCommand(editorGame);
    }
    FailUsage(e.what());
}

}  // namespace

TDispatch Dispatch(int argc, const char* const* argv) {
    TDispatch result;
    TStandardOutput output;
    TArguments args;
    // A command line that begins with a subcommand's name is parsed with that
    // subcommand's grammar alone: the others' would only slow its start. Help
    // tells of them all.
    const TSubcommand* named = argc > 1 ? FindSubcommand(argv[1]) : nullptr;
    if (named != nullptr && named->name == "help") named = nullptr;
    TCommandLine line(args, named);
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
                RefuseMissingGameNamedLikeACommand(args.saveGame);
                // Also an empty name given: it names no file.
                CheckSavedGame(args.saveGame);
            }
            result.startEditor = true;
            result.saveGame = args.saveGame;
            return result;
        }
        const TSubcommand& command = *line.Given();
        result.exitCode = command.run(args.given[command.name],
                                      [&line](std::string_view name) { return line.HelpOf(name); });
    } catch (const CLI::Success& e) {
        // --help and --version: printed on stdout.
        std::ostringstream out;
        std::ostringstream err;
        result.exitCode = line.App().exit(e, out, err);
        Out() << out.str();
        rt::WriteToStandardError(err.str());
    } catch (const TCliError& e) {
        std::string report = "partyedit: " + Shown(e.what()) + '\n';
        if (e.code() == kExitUsage) report += HelpHint(line) + '\n';
        rt::WriteToStandardError(report);
        const TSubcommand* given = line.Given();
        result.exitCode = given != nullptr ? given->failureCode(e.code()) : e.code();
    } catch (const std::bad_alloc&) {
        rt::OutOfMemory();
    }
    result.exitCode = output.Close(result.exitCode);
    return result;
}

}  // namespace cli
