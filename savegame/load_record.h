#pragma once

#include <cstdint>
#include <vector>

namespace savegame {

// What LoadParty read from SaveFile: each run of adjacent bytes with its
// offset, kept as read, so that it can be told later whether the file on
// disk still holds the party that was loaded.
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
        std::vector<std::uint8_t> bytes;
    };

    std::vector<TRun> runs_;
};

// The record of the last LoadParty.
extern TLoadRecord LoadedParty;

// LoadedParty.MatchesSaveFile().
bool SaveFileUnchanged();

}  // namespace savegame
