#include <iostream>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/saved_game.h"

namespace cli {

int RunParties(const std::string& path) {
    const std::vector<TPartyPlace> places = ReadPartyPlaces(path);
    if (places.empty()) throw TCliError(kExitNoParty, path + ": no party found");
    for (const TPartyPlace& place : places) {
        std::cout << place.base;
        for (const std::string& name : place.names) std::cout << ' ' << name;
        std::cout << '\n';
    }
    return kExitOk;
}

}  // namespace cli
