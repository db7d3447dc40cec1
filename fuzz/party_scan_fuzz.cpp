// Locating and loading the party in arbitrary saved-game bytes.
//
// Input: byte 0 gives the typed name's length (0..30), the next bytes are the
// typed name (upper-cased as the editor does), the rest is the saved game.
// The file is written to one scratch path per process and opened through the
// editor's own session: SaveFile, FirstName, LocateParty, LoadParty, so the
// search runs over the file's mapping. The byte search is also run directly,
// both its steps, on the bytes and on the bytes folded to two letters (where
// candidates are everywhere and the search goes over to its linear step),
// against a naive search; and the scan for every place a party could stand,
// on the bytes and on the bytes folded to letters and others (where places
// crowd), against a plain reading of the rule.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "runtime/byte_search.h"
#include "savegame/layout.h"
#include "savegame/party_loader.h"
#include "savegame/party_places.h"
#include "savegame/party_table.h"

namespace {

constexpr std::size_t kMaxTypedName = 30;

std::string ScratchDir() {
    if (::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') return tmp;
    return "/tmp";
}

struct ScratchFile {
    std::string path;
    int fd = -1;

    ScratchFile() {
        std::string pattern = ScratchDir() + "/party_scan_fuzz.XXXXXX";
        fd = ::mkstemp(pattern.data());
        if (fd < 0) __builtin_trap();
        path = pattern;
    }
    ~ScratchFile() {
        ::close(fd);
        ::unlink(path.c_str());
    }

    void Store(const std::uint8_t* data, std::size_t size) const {
        if (::ftruncate(fd, 0) != 0) __builtin_trap();
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) __builtin_trap();
            done += static_cast<std::size_t>(n);
        }
    }
};

ScratchFile& Scratch() {
    static ScratchFile file;
    return file;
}

using fuzz_support::Require;

// The first offset where NAME stands wholly inside BYTES, or npos.
std::size_t NaiveFind(std::string_view bytes, std::string_view name) {
    if (name.empty() || name.size() > bytes.size()) return std::string_view::npos;
    for (std::size_t i = 0; i + name.size() <= bytes.size(); ++i) {
        if (bytes.compare(i, name.size(), name) == 0) return i;
    }
    return std::string_view::npos;
}

// The name as the loader should read it at POS: letters A..Z up to any other
// byte or the end, the first MaxNameLength of them kept.
std::string NaiveName(std::string_view bytes, std::size_t pos) {
    std::string name;
    for (std::size_t i = pos; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c < 'A' || c > 'Z') break;
        if (name.size() < savegame::MaxNameLength) name += c;
    }
    return name;
}

// Every search of NAME in BYTES gives the naive answer.
void CheckByteSearch(std::string_view bytes, std::string_view name) {
    const rt::TByteSearch search(name);
    const std::span<const std::uint8_t> hay(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            bytes.size());
    const std::size_t expected = name.empty() ? 0 : NaiveFind(bytes, name);
    const std::size_t want = expected == std::string_view::npos ? rt::TByteSearch::npos : expected;
    Require(search.Find(hay) == want);
    Require(search.FindLinear(hay) == want);
}

// The places where a party could stand in BYTES, by a plain reading of the
// rule: each offset, its six names and the byte before asked one by one.
std::vector<std::int32_t> NaivePlaces(std::string_view bytes) {
    const auto letter = [&](std::size_t at) { return bytes[at] >= 'A' && bytes[at] <= 'Z'; };
    std::vector<std::int32_t> places;
    const auto extent = static_cast<std::size_t>(savegame::PartyExtent);
    for (std::size_t base = 0; base + extent <= bytes.size(); ++base) {
        bool party = base == 0 || !letter(base - 1);
        for (int i = 0; i < savegame::PartySize; ++i)
            party = party && letter(base + static_cast<std::size_t>(savegame::CharBlockSize * i));
        if (party) places.push_back(static_cast<std::int32_t>(base));
    }
    return places;
}

// The vector scan of parties finds what the plain reading finds, from the
// start and from an offset on.
void CheckPartyPlaces(std::string_view bytes, std::size_t from) {
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    const std::vector<std::int32_t> expected = NaivePlaces(bytes);
    Require(savegame::PartyPlaces(span) == expected);
    const auto next =
        std::lower_bound(expected.begin(), expected.end(), static_cast<std::int32_t>(from));
    const auto extent = static_cast<std::size_t>(savegame::PartyExtent);
    const std::size_t end = bytes.size() < extent ? 0 : bytes.size() - extent + 1;
    const std::size_t want = next != expected.end() ? static_cast<std::size_t>(*next) : end;
    Require(savegame::NextPartyPlace(span, from, bytes.size()) == want);
}

// BYTES with every byte made a letter or not by its lowest bit: places crowd.
std::string LettersOrNot(std::string_view bytes) {
    std::string out(bytes);
    for (char& c : out) c = (static_cast<unsigned char>(c) & 1) != 0 ? 'A' : '\0';
    return out;
}

// BYTES with every byte made 'A' or 'B' by its lowest bit.
std::string Folded(std::string_view bytes) {
    std::string out(bytes);
    for (char& c : out) c = (static_cast<unsigned char>(c) & 1) != 0 ? 'A' : 'B';
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace savegame;
    if (size == 0) return 0;
    const std::size_t nameLength = std::min<std::size_t>(data[0] % (kMaxTypedName + 1), size - 1);
    std::string typed(reinterpret_cast<const char*>(data + 1), nameLength);
    UpcaseStr(typed);
    const std::uint8_t* file = data + 1 + nameLength;
    const std::size_t fileSize = size - 1 - nameLength;
    const std::string_view bytes(reinterpret_cast<const char*>(file), fileSize);

    CheckByteSearch(bytes, typed);
    CheckByteSearch(Folded(bytes), Folded(typed));
    CheckPartyPlaces(bytes, nameLength);
    CheckPartyPlaces(LettersOrNot(bytes), nameLength);

    ScratchFile& scratch = Scratch();
    scratch.Store(file, fileSize);

    TSession session;
    session.SaveFileName = scratch.path;
    session.SaveFile.Assign(session.SaveFileName);
    session.SaveFile.Reset();
    session.FirstName = typed;

    const bool found = LocateParty(session);
    Require(session.SaveFile.FilePos() == 0);  // the position is left alone

    // Where the party should stand: at the first place of the name; or, where
    // no party stands there but one stands one to five blocks before it, at
    // the nearest such place, the name then being that party's Kth.
    const std::size_t first = NaiveFind(bytes, typed);
    const std::vector<std::int32_t> places = NaivePlaces(bytes);
    const auto isPlace = [&](std::size_t at) {
        return std::binary_search(places.begin(), places.end(), static_cast<std::int32_t>(at));
    };
    const auto blockSize = static_cast<std::size_t>(CharBlockSize);
    bool expected = false;
    std::size_t expectedBase = 0;
    int expectedChar = 1;
    if (first != std::string_view::npos) {
        if (!isPlace(first)) {
            for (int k = 2; k <= PartySize && !expected; ++k) {
                const std::size_t back = blockSize * static_cast<std::size_t>(k - 1);
                if (first >= back && isPlace(first - back)) {
                    expected = true;
                    expectedBase = first - back;
                    expectedChar = k;
                }
            }
        }
        if (!expected && first + static_cast<std::size_t>(PartyExtent) <= fileSize) {
            expected = true;
            expectedBase = first;
        }
    }

    Require(found == expected);
    if (!found) {
        Require(session.PartyBase == 0);
        session.SaveFile.Close();
        return 0;
    }

    Require(!typed.empty());
    Require(session.PartyBase >= 0);
    const auto base = static_cast<std::size_t>(session.PartyBase);
    Require(base == expectedBase);
    Require(session.NamedChar == expectedChar);
    Require(base + static_cast<std::size_t>(PartyExtent) <= fileSize);
    Require(bytes.compare(first, typed.size(), typed) == 0);

    SetCharOffsets(session, session.PartyBase);
    LoadParty(session);

    for (int i = 1; i <= PartySize; ++i) {
        const std::size_t block =
            base + static_cast<std::size_t>(CharBlockSize) * static_cast<std::size_t>(i - 1);
        Require(session.CharOffset[i] == static_cast<std::int32_t>(block));
        const TCharText& text = session.PartyText[i];

        Require(text.Name.size() <= MaxNameLength);
        for (const char c : text.Name) Require(c >= 'A' && c <= 'Z');
        Require(text.Name == NaiveName(bytes, block));
        if (i == expectedChar) Require(text.Name.starts_with(NaiveName(typed, 0)));

        for (int screen = 1; screen <= ScreenCount; ++screen) {
            const std::span<const ValueText> values = GroupOf(text, screen);
            Require(values.size() == static_cast<std::size_t>(FieldCount(screen)));
            for (int k = 1; k <= FieldCount(screen); ++k) {
                const std::size_t at = block + static_cast<std::size_t>(FieldOffset(screen, k));
                Require(at < fileSize);
                const auto byte = static_cast<std::uint8_t>(bytes[at]);
                const ValueText& value = values[static_cast<std::size_t>(k - 1)];
                Require(value == std::to_string(byte));
                Require(value.size() <= MaxValueTextLength);
            }
        }
    }

    session.SaveFile.Close();
    return 0;
}
