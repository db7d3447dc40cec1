#pragma once
// The subcommands. Each prints its result on stdout and returns the exit
// code; a failure is thrown as TCliError.

#include <string>
#include <vector>

namespace cli {

int RunParties(const std::string& path);
int RunShow(const std::string& path, const std::string& name, bool json);

// What set and apply both take: the party, and where and how the copy goes.
struct TWriteOptions {
    std::string path;
    std::string name;
    std::string output = "new.dbs";
    bool dryRun = false;
    bool json = false;  // the receipt in place of the report
};

struct TSetOptions : TWriteOptions {
    std::vector<std::string> changes;
};
int RunSet(const TSetOptions& options);

struct TApplyOptions : TWriteOptions {
    std::string input = "-";  // the JSON of show --json; "-" standard input
};
// Writes every value of the input that differs from the saved game's.
int RunApply(const TApplyOptions& options);

// Every FIELD that set takes, with where its value stands and its range.
int RunFields(bool json);

int RunDiff(const std::string& oldPath, const std::string& newPath, const std::string& name,
            bool json);

}  // namespace cli
