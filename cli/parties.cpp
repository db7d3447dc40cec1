#include <iostream>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/saved_game.h"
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
        std::cout << base;
        for (int i = 1; i <= PartySize; ++i) {
            file.Seek(base + CharBlockSize * (i - 1));
            std::cout << ' ' << ReadKeptName(file);
        }
        std::cout << '\n';
    });
    if (!found) throw TCliError(kExitNoParty, path + ": no party found");
    return kExitOk;
}

}  // namespace cli
