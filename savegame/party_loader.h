#pragma once

#include <cstdint>
#include <string>

#include "runtime/progress.h"

namespace savegame {

// Looks in SaveFile (open for reading) for the first place where the whole
// of FirstName (already upper-cased) stands with the whole party fitting
// behind it, i.e. offset + PartyExtent <= file length. Sets PartyBase to it
// and returns true; otherwise, or for an empty name, sets PartyBase to 0 and
// returns false. The file position is left alone.
bool LocateParty();
// Hears how far LocateParty has searched (empty: nobody listens).
extern rt::TProgress LocateProgress;

// CharOffset[i] = base + CharBlockSize * (i - 1) for every character.
void SetCharOffsets(std::int32_t base);

// Reads a name from SaveFile's position on: the letters A..Z up to the first
// other byte, which is consumed but not part of the name. Only the first
// MaxNameLength letters are kept. The end of the file ends the name too.
inline constexpr std::size_t MaxNameLength = 255;
std::string ReadName();

// Fills PartyText with every character's name and values, read at CharOffset.
// A file too short for them ends the program with error 100.
void LoadParty();

}  // namespace savegame
