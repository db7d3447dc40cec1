#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace rt {
class TByteFile;
}

namespace savegame {

// Every offset in BYTES where a party could stand: PartySize character blocks
// CharBlockSize bytes apart, each beginning with a name (a letter A..Z), the
// first name not the tail of a longer run of letters, and the whole party
// (PartyExtent bytes) inside BYTES. In ascending order.
std::vector<std::int32_t> PartyPlaces(std::span<const std::uint8_t> bytes);

// Whether BASE in FILE (open for reading) is such a place, as PartyPlaces
// would find it. Reads the party's bytes and the one before; the file's
// position is left alone.
bool IsPartyPlaceIn(rt::TByteFile& file, std::int64_t base);

// The first such offset from FROM on and before TO, or TO (at most the
// last offset with the whole party inside BYTES, plus one) when there is
// none.
std::size_t NextPartyPlace(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t to);

// Calls FOUND with each place of PartyPlaces in FILE (open for reading), in
// ascending order, as soon as it is found, with the file's position free
// for FOUND to use. The file is read a stretch at a time: the memory used
// does not grow with the file. A file shortened meanwhile ends the program
// with error 100.
void WalkPartyPlaces(rt::TByteFile& file, const std::function<void(std::int32_t)>& found);

}  // namespace savegame
