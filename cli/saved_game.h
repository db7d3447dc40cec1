#pragma once
// A saved game's party, read the way the editor reads it.

#include <cstdint>
#include <string>

#include "savegame/session.h"

namespace cli {

// Throws TCliError (kExitNoInput) when PATH is missing, not a regular file or
// cannot be opened for reading.
void CheckSavedGame(const std::string& path);

// A party found and loaded as the editor does it, its saved game still open.
struct TParty {
    savegame::TSession session;

    // Value K of SCREEN of character CHARNO, as the byte the file holds.
    std::uint8_t Value(int charNo, int screen, int k) const;
    // Its offset in the file.
    std::int32_t Offset(int charNo, int screen, int k) const;
};

// Finds the party whose first character is NAME (case ignored) as the editor
// does and loads it. Throws TCliError: kExitNoInput for a bad file,
// kExitNoParty when no party stands under that name. NAME may be a later
// character's (LocateParty): then the party read is the one it belongs to,
// and standard error says so. The session's SaveFile stays open on the
// file, for the copy to be made from it as it was loaded.
TParty ReadParty(const std::string& path, const std::string& name);

// Opens PATH as FILE for reading, at its first byte; throws TCliError as
// CheckSavedGame does.
void OpenSavedGame(rt::TByteFile& file, const std::string& path);

}  // namespace cli
