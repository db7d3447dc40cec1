// The table of subcommands: what each entry declares is what the program
// parses, runs and shows in every help.
#include <gtest/gtest.h>

#include <string>

#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/subcommands.h"
#include "tests/support/run_program.h"

namespace {

using cli::TArgument;
using cli::TSubcommand;
using test::RunProgram;

TEST(SubcommandTable, EveryEntryIsInTheUsageTheExamplesAndItsOwnHelp) {
    const std::string usage = cli::UsageText();
    const std::string footer = cli::HelpFooter();
    const std::string all = RunProgram({PARTYEDIT_BINARY, "--help"}).out;
    for (const TSubcommand& command : cli::Subcommands()) {
        const std::string name(command.name);
        SCOPED_TRACE(name);
        // Compares addresses: the lookup must give the table's own entry, so Subcommands() has to
        // refer to the same objects on every call.
        EXPECT_EQ(cli::FindSubcommand(name), &command);
        // The newline at the end makes sure that the usage line stops where the entry's text does.
        EXPECT_NE(usage.find("partyedit " + name + " " + std::string(command.usage) + "\n"),
                  std::string::npos);
        EXPECT_NE(footer.find(command.examples), std::string::npos);
        // The spaces on both sides keep a name from matching inside a longer word.
        EXPECT_NE(all.find("  " + name + " "), std::string::npos);
        EXPECT_NE(all.find(std::string(command.summary)), std::string::npos);

        const std::string own = RunProgram({PARTYEDIT_BINARY, "help", name}).out;
        // Both ways of asking must print the same text, so the checks below on one of them hold
        // for the other.
        EXPECT_EQ(own, RunProgram({PARTYEDIT_BINARY, name, "--help"}).out);
        EXPECT_TRUE(own.starts_with(std::string(command.summary) + "\n")) << own;
        EXPECT_NE(own.find("Example:\n  " + std::string(command.example)), std::string::npos);
        for (const TArgument& argument : command.arguments) {
            EXPECT_NE(own.find(std::string(argument.name)), std::string::npos) << argument.name;
            EXPECT_NE(own.find(std::string(argument.help)), std::string::npos) << argument.help;
        }
    }
    // One letter short of "show": a near miss must find nothing, not the closest entry.
    EXPECT_EQ(cli::FindSubcommand("shw"), nullptr);
}

TEST(SubcommandTable, EachEntrySaysWhatAFailureExitsWith) {
    for (const TSubcommand& command : cli::Subcommands()) {
        SCOPED_TRACE(std::string(command.name));
        // diff turns a failure's code into its own trouble code; the other entries must hand the
        // code back unchanged.
        const int expected = command.name == "diff" ? cli::kExitDiffTrouble : cli::kExitBadChange;
        EXPECT_EQ(command.failureCode(cli::kExitBadChange), expected);
        const std::string name(command.name);
        // An unknown option tests the same rule in the real program: diff ends with its trouble
        // code here too, where the others end with the usage code.
        const int status = RunProgram({PARTYEDIT_BINARY, name, "--no-such-option"}).status;
        EXPECT_EQ(status, command.name == "diff" ? cli::kExitDiffTrouble : cli::kExitUsage);
    }
}

}  // namespace
