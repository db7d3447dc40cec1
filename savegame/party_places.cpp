#include "savegame/party_places.h"

#include <algorithm>

#include "runtime/byte_file.h"
#include "runtime/run_error.h"
#include "savegame/layout.h"

namespace savegame {

namespace {

constexpr auto kExtent = static_cast<std::size_t>(PartyExtent);
// The bytes read at once.
constexpr std::size_t kStretch = std::size_t{256} << 10;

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

void WalkRead(rt::TByteFile& file, const std::function<void(std::int32_t)>& found) {
    const std::int64_t size = file.FileSize();
    // A stretch of places with the party behind the last, and the byte before the first.
    std::vector<std::uint8_t> window(1 + kStretch + kExtent);
    std::vector<std::int32_t> places;
    for (std::int64_t start = 0; start + PartyExtent <= size;
         start += static_cast<std::int64_t>(kStretch)) {
        const std::int64_t first = start > 0 ? start - 1 : 0;
        file.Seek(static_cast<std::int32_t>(first));
        const std::size_t read = file.BlockRead(window);
        // Short of the size the file had when it was opened: it was cut meanwhile.
        if (read < std::min(window.size(), static_cast<std::size_t>(size - first)))
            rt::RunError(rt::kDiskReadError, "reading " + file.Name());
        const std::span<const std::uint8_t> bytes(window.data(), read);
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

bool IsPartyPlaceIn(rt::TByteFile& file, std::int64_t base) {
    if (base < 0 || base + PartyExtent > file.FileSize()) return false;
    const std::int64_t first = base > 0 ? base - 1 : 0;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(base - first) + kExtent);
    const std::int32_t pos = file.FilePos();
    file.Seek(static_cast<std::int32_t>(first));
    const std::size_t read = file.BlockRead(bytes);
    file.Seek(pos);
    return read == bytes.size() && IsPartyPlace(bytes, static_cast<std::size_t>(base - first));
}

void WalkPartyPlaces(rt::TByteFile& file, const std::function<void(std::int32_t)>& found) {
    // Read rather than mapped: the kernel may map far more of a mapped file
    // than the walk has reached, while a window read at a time keeps the
    // memory used small whatever the file's size.
    WalkRead(file, found);
}

}  // namespace savegame
