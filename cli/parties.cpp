/*
 * Prints a line for each party found in a saved game: its offset, then its characters' names.
 * Finding none is an error, raised once the walk is over.
 */
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/saved_game.h"
#include "cli/standard_output.h"
#include "runtime/byte_file.h"
#include "savegame/layout.h"
#include "savegame/party_loader.h"
#include "savegame/party_places.h"

namespace cli {

using namespace savegame;

int RunParties(const std::string& path) {
    rt::TByteFile file;
    OpenSavedGame(file, path);
    bool found = false;
    // Each place printed as it is found: a large file is never held whole.
    WalkPartyPlaces(file, [&](std::int32_t base) {
        found = true;
        Out() << base;
        for (int i = 1; i <= PartySize; ++i) {
            // Blocks lie one after another from the base, so the first character's is at the base
            // itself.
            file.Seek(base + CharBlockSize * (i - 1));
            Out() << ' ' << ReadKeptName(file);
        }
        Out() << '\n';
    });
    if (!found) throw TCliError(kExitNoParty, path + ": no party found");
    return kExitOk;
}

}  // namespace cli
