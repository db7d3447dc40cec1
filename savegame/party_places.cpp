#include "savegame/party_places.h"

#include "savegame/layout.h"

namespace savegame {

namespace {

bool IsNameLetter(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

std::vector<std::int32_t> PartyPlaces(std::span<const std::uint8_t> bytes) {
    std::vector<std::int32_t> places;
    if (bytes.size() < static_cast<std::size_t>(PartyExtent)) return places;
    const std::size_t last = bytes.size() - static_cast<std::size_t>(PartyExtent);
    for (std::size_t base = 0; base <= last; ++base) {
        if (base > 0 && IsNameLetter(bytes[base - 1])) continue;
        bool party = true;
        for (int i = 0; i < PartySize && party; ++i) {
            party = IsNameLetter(bytes[base + static_cast<std::size_t>(CharBlockSize * i)]);
        }
        if (party) places.push_back(static_cast<std::int32_t>(base));
    }
    return places;
}

}  // namespace savegame
