#include "savegame/load_record.h"

#include <algorithm>
#include <array>
#include <span>

#include "savegame/party_table.h"

namespace savegame {

TLoadRecord LoadedParty;

namespace {
// FNV-1a, 64 bits.
constexpr std::uint64_t kHashBasis = 0xCBF29CE484222325ULL;
constexpr std::uint64_t kHashPrime = 0x100000001B3ULL;
}  // namespace

std::uint64_t TLoadRecord::Step(std::uint64_t hash, std::uint8_t byte) {
    return (hash ^ byte) * kHashPrime;
}

void TLoadRecord::Begin(std::int64_t offset) { runs_.push_back({offset, 0, kHashBasis}); }

void TLoadRecord::Add(std::uint8_t byte) {
    TRun& run = runs_.back();
    ++run.length;
    run.hash = Step(run.hash, byte);
}

bool TLoadRecord::MatchesSaveFile() const {
    if (SaveFile.SizeOnDisk() != SaveFile.FileSize()) return false;
    SaveFile.DropCache();
    std::array<std::uint8_t, 4096> chunk{};
    for (const TRun& run : runs_) {
        SaveFile.Seek(static_cast<std::int32_t>(run.offset));
        std::uint64_t hash = kHashBasis;
        for (std::int64_t left = run.length; left > 0;) {
            const auto wanted =
                static_cast<std::size_t>(std::min<std::int64_t>(left, std::int64_t{chunk.size()}));
            const std::size_t got = SaveFile.BlockRead(std::span(chunk).first(wanted));
            if (got == 0) return false;
            for (std::size_t i = 0; i < got; ++i) hash = Step(hash, chunk[i]);
            left -= static_cast<std::int64_t>(got);
        }
        if (hash != run.hash) return false;
    }
    return true;
}

bool SaveFileUnchanged() { return LoadedParty.MatchesSaveFile(); }

}  // namespace savegame
