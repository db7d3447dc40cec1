#include "savegame/party_places.h"

#include <algorithm>
#include <array>

#include "runtime/byte_file.h"
#include "runtime/file_map.h"
#include "runtime/run_error.h"
#include "savegame/layout.h"

namespace savegame {

namespace {

constexpr auto kExtent = static_cast<std::size_t>(PartyExtent);
// The bytes walked between two drops of the pages behind (or read at once).
constexpr std::size_t kStretch = std::size_t{256} << 10;
// The most places collected under one guard of the mapping.
constexpr std::size_t kBatch = 1024;

bool IsNameLetter(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }

bool IsPartyPlace(std::span<const std::uint8_t> bytes, std::size_t base) {
    if (base > 0 && IsNameLetter(bytes[base - 1])) return false;
    for (int i = 0; i < PartySize; ++i) {
        if (!IsNameLetter(bytes[base + static_cast<std::size_t>(CharBlockSize * i)])) return false;
    }
    return true;
}

// One past the last offset in BYTES with the whole party inside.
std::size_t PlacesEnd(std::span<const std::uint8_t> bytes) {
    return bytes.size() < kExtent ? 0 : bytes.size() - kExtent + 1;
}

void WalkMapped(const rt::TByteFile& file, const rt::TFileMap& map,
                const std::function<void(std::int32_t)>& found) {
    const std::span<const std::uint8_t> bytes = map.Bytes();
    const std::size_t end = PlacesEnd(bytes);
    std::array<std::int32_t, kBatch> batch{};
    // Where the walk stands, kept across a fault (hence volatile); the pages
    // before `released` are dropped.
    volatile std::size_t from = 0;
    volatile std::size_t count = 0;
    volatile std::size_t released = 0;
    while (from < end) {
        count = 0;
        // Only the walk reads the mapping under the guard; FOUND runs outside it.
        const bool read = map.Guarded([&] {
            std::size_t at = from;
            while (at < end && count < kBatch) {
                const std::size_t stop = std::min(end, (at / kStretch + 1) * kStretch);
                at = NextPartyPlace(bytes, at, stop);
                if (at < stop) {
                    batch[count] = static_cast<std::int32_t>(at);
                    count = count + 1;
                    ++at;
                }
                // Whole stretches behind the byte before the next place, which is read too.
                const std::size_t behind = (at - 1) / kStretch * kStretch;
                if (behind > released) {
                    map.Release(released, behind - released);
                    released = behind;
                }
                from = at;
            }
        });
        if (!read) rt::RunError(rt::kDiskReadError, "reading " + file.Name());
        for (std::size_t i = 0; i < count; ++i) found(batch[i]);
    }
}

void WalkRead(rt::TByteFile& file, const std::function<void(std::int32_t)>& found) {
    const std::int64_t size = file.FileSize();
    // A stretch of places with the party behind the last, and the byte before the first.
    std::vector<std::uint8_t> window(1 + kStretch + kExtent);
    std::vector<std::int32_t> places;
    for (std::int64_t start = 0; start + PartyExtent <= size;
         start += static_cast<std::int64_t>(kStretch)) {
        const std::int64_t first = start > 0 ? start - 1 : 0;
        file.Seek(static_cast<std::int32_t>(first));
        const std::span<const std::uint8_t> bytes(window.data(), file.BlockRead(window));
        const auto from = static_cast<std::size_t>(start - first);
        places.clear();
        for (std::size_t at = NextPartyPlace(bytes, from, from + kStretch);
             at < std::min(from + kStretch, PlacesEnd(bytes));
             at = NextPartyPlace(bytes, at + 1, from + kStretch)) {
            places.push_back(static_cast<std::int32_t>(first + static_cast<std::int64_t>(at)));
        }
        // After the stretch: FOUND may move the file's position.
        for (const std::int32_t base : places) found(base);
    }
}

}  // namespace

std::size_t NextPartyPlace(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t to) {
    to = std::min(to, PlacesEnd(bytes));
    for (std::size_t base = from; base < to; ++base) {
        if (IsPartyPlace(bytes, base)) return base;
    }
    return to;
}

std::vector<std::int32_t> PartyPlaces(std::span<const std::uint8_t> bytes) {
    std::vector<std::int32_t> places;
    const std::size_t end = PlacesEnd(bytes);
    for (std::size_t at = NextPartyPlace(bytes, 0, end); at < end;
         at = NextPartyPlace(bytes, at + 1, end)) {
        places.push_back(static_cast<std::int32_t>(at));
    }
    return places;
}

void WalkPartyPlaces(rt::TByteFile& file, const std::function<void(std::int32_t)>& found) {
    const auto size = static_cast<std::size_t>(file.FileSize());
    if (size < kExtent) return;
    rt::TFileMap map;
    if (map.Map(file.FileOps(), file.Descriptor(), size)) {
        WalkMapped(file, map, found);
    } else {
        WalkRead(file, found);
    }
}

}  // namespace savegame
