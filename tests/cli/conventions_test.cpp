// The command line as other Unix tools behave: standard output checked at
// the end, a closed pipe, the help of one subcommand.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/cli/saved_games.h"
#include "tests/support/run_program.h"

namespace cli_test {

using test::RunProgram;
using test::TRunResult;
using test::TStdout;

namespace {

// Every command that prints on standard output.
const std::vector<std::vector<std::string>> kPrinting = [] {
    // A copy, so the list shared through the header keeps its own length when the help and version
    // forms are added here.
    std::vector<std::vector<std::string>> commands = kPrintingSubcommands;
    // Help of one command is reached by two routes, as help set and as show --help, and both must
    // meet the same output checks.
    commands.insert(commands.end(),
                    {{"--help"}, {"--version"}, {"help"}, {"help", "set"}, {"show", "--help"}});
    return commands;
}();

// The blank goes in front of an argument, and only once something is there, so {"help", "set"}
// gives "help set" with no blank at either end.
std::string Joined(const std::vector<std::string>& args) {
    std::string joined;
    for (const std::string& arg : args) joined += (joined.empty() ? "" : " ") + arg;
    return joined;
}

// The write can fail as late as the last flush, so a command that did not check its output would
// exit 0 with the text lost.
TEST(StandardOutput, AFullDiskIsAWriteErrorWithExit74) {
    TSavedGames games;
    for (const std::vector<std::string>& args : kPrinting) {
        SCOPED_TRACE(Joined(args));
        const TRunResult run = Partyedit(games, args, TStdout::FullDisk);
        EXPECT_EQ(run.status, 74);
        EXPECT_EQ(run.err, "partyedit: write error: No space left on device\n");
    }
    // Compared once after the loop: the commands share one directory, so a file changed by one of
    // them still shows here.
    EXPECT_EQ(games.Contents(), games.Initial());
}

TEST(StandardOutput, AClosedPipeEndsTheCommandQuietlyBySigpipe) {
    TSavedGames games;
    for (const std::vector<std::string>& args : kPrinting) {
        SCOPED_TRACE(Joined(args));
        const TRunResult run = Partyedit(games, args, TStdout::ClosedPipe);
        // Death by the signal leaves no exit code to compare, so status is not looked at. A
        // program that ignored SIGPIPE would get a failed write instead and could print a message,
        // which the next check rules out.
        EXPECT_EQ(run.signal, SIGPIPE);
        EXPECT_EQ(run.err, "");
    }
}

// The disk is full here too, but nothing was written to standard output, so nothing was lost: the
// missing file's 66 must not turn into 74.
TEST(StandardOutput, AnErrorWithNothingPrintedKeepsItsOwnExitCode) {
    TSavedGames games;
    const TRunResult run = Partyedit(games, {"show", "missing.dbs", "MIRELDA"}, TStdout::FullDisk);
    EXPECT_EQ(run.status, 66);
    EXPECT_EQ(run.err, "partyedit: missing.dbs: No such file or directory\n");
}

TEST(Help, OfOneCommandIsThatCommandsHelpOnly) {
    TSavedGames games;
    const TRunResult all = Partyedit(games, {"--help"});
    EXPECT_EQ(Partyedit(games, {"help"}).out, all.out);
    // One blank line after the last section, as after the others.
    EXPECT_TRUE(all.out.ends_with("\n\n") && !all.out.ends_with("\n\n\n")) << all.out;
    for (const char* sub : {"parties", "show", "set", "diff"}) {
        SCOPED_TRACE(sub);
        const TRunResult help = Partyedit(games, {"help", sub});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(help.out, Partyedit(games, {sub, "--help"}).out);
        // The blank after the name makes it match as a whole word, not as the start of a longer
        // one.
        EXPECT_TRUE(help.out.find("Usage: partyedit " + std::string(sub) + " ") !=
                    std::string::npos)
            << help.out;
        EXPECT_EQ(help.out.find("Keys in the editor"), std::string::npos);
        // Strictly shorter, so a subcommand that fell back to printing the whole help fails here.
        EXPECT_LT(help.out.size(), all.out.size());
    }
}

TEST(MakeSavegame, HelpPrintsTheUsageAndSucceeds) {
    TSavedGames games;
    for (const char* flag : {"--help", "-h"}) {
        const TRunResult run = RunProgram({MAKE_SAVEGAME, flag}, games.Dir());
        EXPECT_EQ(run.status, 0) << flag;
        EXPECT_EQ(run.err, "") << flag;
        EXPECT_NE(run.out.find("usage: make_savegame OUT [--size BYTES]"), std::string::npos)
            << run.out;
    }
    // A flag taken for OUT would leave a file called --help or -h in the directory.
    EXPECT_EQ(games.Contents(), games.Initial());
}

}  // namespace
}  // namespace cli_test
