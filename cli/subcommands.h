#pragma once
// The subcommands, in one table. The command line's parser and dispatch, the
// usage lines and the examples of --help, each subcommand's own help (help
// COMMAND), the suggestion for a mistyped command and the shell completion
// are all made from it. A subcommand is one entry here and its own file with
// its Run function (commands.h).

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// One argument as a subcommand declares it.
struct TArgument {
    // What the shell completion offers for a positional argument.
    enum class ECompletes {
        Nothing,
        SaveGame,  // a saved game (.dbs) or a folder
        Name,      // a name of the parties of the saved game before it
        File,      // any file or folder
        Change,    // CHARACTER.FIELD=VALUE of the saved game and NAME before it
        Command,   // a subcommand's name
    };
    enum class EKind {
        Word,   // a positional argument: SAVEGAME, NAME, FILE
        Words,  // the rest of the positional arguments: CHANGE...
        Value,  // an option with a value: -o FILE
        Flag,   // an option alone: --json
    };
    EKind kind;
    std::string_view name;  // "SAVEGAME", "-o", "--json"
    std::string_view help;
    bool required = false;
    std::string_view fallback = {};   // the value when none is given
    std::string_view valueName = {};  // what an option's value is: "FILE"
    ECompletes completes = ECompletes::Nothing;
};

// The values given to a subcommand, by the names of its arguments.
struct TGiven {
    std::map<std::string, std::string, std::less<>> words;
    std::map<std::string, std::vector<std::string>, std::less<>> lists;
    std::map<std::string, bool, std::less<>> flags;

    const std::string& Word(std::string_view name) const;
    const std::vector<std::string>& Words(std::string_view name) const;
    bool Flag(std::string_view name) const;
};

// The help of the subcommand NAME, or the whole help (--help) for "": what
// the help subcommand prints.
using THelpFn = std::function<std::string(std::string_view name)>;

struct TSubcommand {
    std::string_view name;
    std::string_view summary;  // its line in the list of --help
    std::string_view usage;    // its usage line after "partyedit NAME "
    std::string_view example;  // the example of its own help
    // Its part of --help's examples: the command and what it does.
    std::string_view examples;
    std::span<const TArgument> arguments;
    // Runs it with the values given; prints its result on stdout and returns
    // the exit code, or throws TCliError.
    int (*run)(const TGiven& given, const THelpFn& helpOf);
    // The exit code of a failure with CODE: most keep it; diff says trouble
    // with one code, as diff(1) does.
    int (*failureCode)(int code);
};

// Every subcommand, in the order --help lists them.
std::span<const TSubcommand> Subcommands();
// The subcommand named NAME, or null.
const TSubcommand* FindSubcommand(std::string_view name);
// WORD, given where a subcommand could stand, is none: a usage error
// (TCliError) naming the one meant when it is close to one.
void RefuseMistypedCommand(std::string_view word);

}  // namespace cli
