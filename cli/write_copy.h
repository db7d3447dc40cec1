#pragma once
// A command's patched copy: the editor's writer, with its checks, and its
// failure as the command's.

#include <filesystem>
#include <vector>

#include "savegame/change_list.h"
#include "savegame/session.h"

namespace cli {

// Writes the SESSION's saved game as it was loaded, with PATCH (in ascending
// offsets), to TARGET. Throws TCliError (kExitWrite) with the one line that
// says what failed; an earlier TARGET is then left as it was.
void WriteCopy(const savegame::TSession& session, const std::vector<savegame::TChange>& patch,
               const std::filesystem::path& target);

}  // namespace cli
