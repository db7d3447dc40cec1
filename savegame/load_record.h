#pragma once

#include <cstdint>
#include <vector>

namespace savegame {

// What LoadParty read from SaveFile: each run of adjacent bytes by its
// offset, length and a hash of its bytes. Enough to tell later whether the
// file on disk still holds the party that was loaded.
class TLoadRecord {
  public:
    void Clear() { runs_.clear(); }
    // Starts a run at OFFSET; the bytes added next belong to it.
    void Begin(std::int64_t offset);
    void Add(std::uint8_t byte);

    // True when SaveFile has the size it had when it was opened and every
    // run reads the same from the disk now.
    bool MatchesSaveFile() const;

  private:
    struct TRun {
        std::int64_t offset;
        std::int64_t length;
        std::uint64_t hash;
    };
    static std::uint64_t Step(std::uint64_t hash, std::uint8_t byte);

    std::vector<TRun> runs_;
};

// The record of the last LoadParty.
extern TLoadRecord LoadedParty;

// LoadedParty.MatchesSaveFile().
bool SaveFileUnchanged();

}  // namespace savegame
