#pragma once
// The saved games the command-line tests run on, in a fresh directory.

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace cli_test {

using TBytes = std::vector<std::uint8_t>;
// File offset -> byte.
using TPatch = std::map<std::size_t, std::uint8_t>;

// party.dbs: 6000 bytes, the party MIRELDA TOBRAN KESSANDRA ORVIK LUNETTE
// BRAMWELL at offset 1000, with these values set (block offsets 1000 + 584 *
// (character - 1); Strength at 368, SnakeSpeed 396, Kirijutsu 408, items from
// 184 every 12, Hands 385, Artifacts 400).
inline const TPatch kKnownValues = {
    {1368, 5},   {1952, 6},   {2536, 7}, {3120, 8}, {3704, 9}, {4288, 10},  // Strength
    {1980, 33},                                                             // TOBRAN SnakeSpeed
    {4328, 84},                                                             // BRAMWELL Kirijutsu
    {1792, 156},                                                            // TOBRAN Item 3
    {1184, 7},   {1292, 250},                                               // MIRELDA Items 1, 10
    {1385, 60},                                                             // MIRELDA Hands
    {2568, 1},                                                              // KESSANDRA Artifacts
};

// A directory holding, besides party.dbs:
//   changed.dbs  party.dbs with 1368 = 18 and 4328 = 100
//   two.dbs      two parties: ANNA BEA CARLA DORA EVA FAY at 0, party.dbs's names at 4300
//   twins.dbs    ANNA AB CARLA AB EVA AB at 0
//   edit.json    for apply: MIRELDA's Strength 18
//   none.dbs     filler without any party; empty.dbs: no bytes
//   dir.dbs/ and sub/ directories; fifo.dbs a FIFO
class TSavedGames {
  public:
    TSavedGames();

    const std::filesystem::path& Dir() const { return dir_.Path(); }
    const TBytes& Party() const { return party_; }
    // party.dbs with PATCH applied.
    TBytes Patched(const TPatch& patch) const;
    // Every file and directory under Dir(), relative, with the bytes of the files.
    std::map<std::string, TBytes> Contents() const;
    // What Contents() gives before any command ran.
    const std::map<std::string, TBytes>& Initial() const { return initial_; }

    void Write(const std::string& name, const TBytes& bytes) const;

  private:
    testing_support::TTempDir dir_{"partyedit-cli"};
    TBytes party_;
    std::map<std::string, TBytes> initial_;
};

// A run of each subcommand that prints on standard output, on these saved games.
inline const std::vector<std::vector<std::string>> kPrintingSubcommands = {
    {"parties", "party.dbs"},
    {"show", "party.dbs", "MIRELDA"},
    {"show", "party.dbs", "MIRELDA", "--json"},
    {"set", "party.dbs", "MIRELDA", "1.Strength=18", "--dry-run"},
    {"apply", "party.dbs", "MIRELDA", "edit.json", "--dry-run"},
    {"diff", "party.dbs", "changed.dbs", "MIRELDA"},
    {"diff", "party.dbs", "changed.dbs", "MIRELDA", "--json"},
    {"fields"},
    {"fields", "--json"},
};

// partyedit with ARGS, run in the directory of GAMES.
test::TRunResult Partyedit(const TSavedGames& games, std::vector<std::string> args,
                           test::TStdout out = test::TStdout::Collected);

TBytes ReadFileBytes(const std::filesystem::path& path);
// The bound of apply's input, as the manual page gives it.
inline constexpr std::size_t kApplyInputBound = 4 * 1024 * 1024;

// UTF-8 TEXT as UTF-16 with its byte-order mark, as Windows writes it.
std::string Utf16(const std::string& text, bool bigEndian);

// show FILE MIRELDA --json on GAMES, parsed.
nlohmann::ordered_json ShowJson(const TSavedGames& games, const std::string& file);
// partyedit with ARGS by the shell, in the directory of GAMES, after SHELL's
// redirections: "apply party.dbs MIRELDA -", "< edited.json".
test::TRunResult PartyeditBy(const TSavedGames& games, const std::string& args,
                             const std::string& redirections);
TBytes Bytes(const std::string& text);

}  // namespace cli_test
