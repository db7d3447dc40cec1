#pragma once

#include <cstdint>
#include <string>

#include "runtime/byte_file.h"
#include "savegame/change_list.h"
#include "savegame/load_record.h"
#include "savegame/party_array.h"
#include "savegame/party_table.h"

namespace savegame {

// Everything one editing of a saved game works on, from the file chosen to
// the changes for the patched copy. A fresh session is empty and closed.
struct TSession {
    // The saved game: its name as chosen, and the file, open from the
    // locating of the party until the copy is written.
    std::string SaveFileName;
    rt::TByteFile SaveFile;
    // The first character's name as searched for, upper-cased.
    std::string FirstName;
    // File offset of the first character's name, and of each character's block.
    std::int32_t PartyBase = 0;
    // The character FirstName is the name of: 1, or 2..6 when the name was
    // found in a later block of a party that stands before it.
    std::int16_t NamedChar = 1;
    TPartyArray<std::int32_t> CharOffset;
    // The party as loaded and edited (PartyText) and as last taken from a
    // closing screen (ScratchText).
    TPartyArray<TCharText> PartyText;
    TPartyArray<TCharText> ScratchText;
    // What LoadParty read, to tell later whether the file still holds it.
    TLoadRecord LoadedParty;
    // The changes made so far.
    TChangeList Changes;
};

}  // namespace savegame
