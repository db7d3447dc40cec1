// apply's whole input path: the bytes as read (any encoding), decoded,
// parsed with bounds, checked against the layout and a loaded party, and the
// changes they would make. Every fault must be a one-line refusal with exit
// 65; whatever is taken must name a character and field of the layout with a
// value in its range.
//
// The party is MIRELDA TOBRAN KESSANDRA ORVIK LUNETTE BRAMWELL, as in the
// tests' saved games, so that the seeds (show --json and diff --json of such
// a game, in UTF-8 and UTF-16) are documents that apply takes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/apply_document.h"
#include "cli/cli_error.h"
#include "cli/exit_status.h"
#include "cli/pending_changes.h"
#include "cli/saved_game.h"
#include "cli/shown_name.h"
#include "fuzz/fuzz_support.h"
#include "savegame/layout.h"

namespace {

using fuzz_support::Require;
using fuzz_support::ScratchBase;

// A saved game holding the party at offset 1000: each block the name, a 0
// byte, and values of 0.
struct TScratchGame {
    std::string path = ScratchBase() + "/apply_input_fuzz." + std::to_string(::getpid()) + ".dbs";

    TScratchGame() {
        constexpr std::int32_t kBase = 1000;
        std::string bytes(kBase + savegame::PartyExtent + 1000, '\0');
        const char* const names[] = {"MIRELDA", "TOBRAN",  "KESSANDRA",
                                     "ORVIK",   "LUNETTE", "BRAMWELL"};
        for (int c = 0; c < savegame::PartySize; ++c) {
            const std::string name = names[c];
            bytes.replace(static_cast<std::size_t>(kBase + c * savegame::CharBlockSize),
                          name.size(), name);
        }
        std::ofstream(path, std::ios::binary) << bytes;
    }
    ~TScratchGame() { ::unlink(path.c_str()); }
};

cli::TParty& Party() {
    static TScratchGame game;
    static cli::TParty party = cli::ReadParty(game.path, "MIRELDA");
    return party;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cli::TParty& party = Party();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<cli::TAppliedValue> applied;
    try {
        applied = cli::AppliedValues(bytes, "input", party);
    } catch (const cli::TCliError& e) {
        Require(e.code() == cli::kExitBadChange);
        // One line, as it is printed, and never a whole subtree.
        const std::string shown = cli::Shown(e.what());
        Require(shown.find('\n') == std::string::npos);
        Require(shown.size() < 2000);
        return 0;
    }
    cli::TPendingChanges pending(party);
    for (const cli::TAppliedValue& value : applied) {
        Require(value.charNo >= 1 && value.charNo <= savegame::PartySize);
        Require(value.field.screen >= 1 && value.field.screen <= savegame::ScreenCount);
        Require(value.field.k >= 1 && value.field.k <= savegame::FieldCount(value.field.screen));
        Require(value.value >= 0 && value.value <= savegame::FieldMaximum(value.field.screen));
        const int before = pending.Change(value.charNo, value.field, value.value);
        Require(before >= 0 && before <= 255);
    }
    return 0;
}
