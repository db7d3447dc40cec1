#pragma once
// A command's patched copy: the editor's writer, with its checks, and its
// failure as the command's.

#include <string>

#include "savegame/session.h"

namespace cli {

// Writes the SESSION's saved game as it was loaded, with its Changes, to
// TARGET by the editor's writer (savegame::WritePatchedCopyTo). Throws
// TCliError (kExitWrite) with the one line that says what failed; an earlier
// TARGET is then left as it was. With DIGEST, returns the copy's SHA-256 as
// it was read back (empty otherwise).
std::string WriteCopy(savegame::TSession& session, const std::string& target, bool digest = false);

}  // namespace cli
