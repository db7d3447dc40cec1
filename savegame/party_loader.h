#pragma once

#include <cstdint>
#include <string>

#include "runtime/byte_file.h"
#include "runtime/progress.h"
#include "savegame/session.h"

namespace savegame {

// Looks in the session's SaveFile (open for reading) for the first place
// where the whole of FirstName (already upper-cased) stands with the whole
// party fitting behind it, i.e. offset + PartyExtent <= file length. Sets
// PartyBase to it, NamedChar to 1, and returns true; otherwise, or for an
// empty name, sets PartyBase to 0 and returns false. The file position is
// left alone. PROGRESS hears how far the search has come (empty: nobody
// listens).
//
// A name typed is often a later character's: when no party stands at the
// place found (as IsPartyPlaceIn tells) but one stands k - 1 character
// blocks before it (k = 2..6, the nearest first), PartyBase is that party's
// and NamedChar is k. Only those five places are looked at.
bool LocateParty(TSession& session, const rt::TProgress& progress = {});

// "TOBRAN is the 2nd character of MIRELDA's party": what a loaded party
// whose NamedChar is not 1 tells the user; empty when it is 1.
std::string NamedCharNote(const TSession& session);

// CharOffset[i] = base + CharBlockSize * (i - 1) for every character.
void SetCharOffsets(TSession& session, std::int32_t base);

// Reads a name from FILE's position on: the letters A..Z up to the first
// other byte, which is consumed but not part of the name. Only the first
// MaxNameLength letters are kept. The end of the file ends the name too.
inline constexpr std::size_t MaxNameLength = 255;
std::string ReadName(rt::TByteFile& file);
// The same name, reading no further than the letters it keeps and the byte
// after them, for a caller that seeks before it reads on: a name that runs
// on over a large file costs no more than one that stops.
std::string ReadKeptName(rt::TByteFile& file);

// Fills PartyText with every character's name and values, read from SaveFile
// at CharOffset, and notes what was read in LoadedParty. A file too short
// for them ends the program with error 100.
void LoadParty(TSession& session);

}  // namespace savegame
