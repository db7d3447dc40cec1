#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace savegame {

// Every offset in BYTES where a party could stand: PartySize character blocks
// CharBlockSize bytes apart, each beginning with a name (a letter A..Z), the
// first name not the tail of a longer run of letters, and the whole party
// (PartyExtent bytes) inside BYTES. In ascending order.
std::vector<std::int32_t> PartyPlaces(std::span<const std::uint8_t> bytes);

}  // namespace savegame
