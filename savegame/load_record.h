#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/file_ops.h"

namespace savegame {

// What LoadParty read from the saved game: each run of adjacent bytes with its
// offset, kept as read, so that it can be told later whether the file on
// disk still holds the party that was loaded.
class TLoadRecord {
  public:
    void Clear() { runs_.clear(); }
    // Starts a run at OFFSET; the bytes added next belong to it.
    void Begin(std::int64_t offset);
    void Add(std::uint8_t byte);

    // The byte read at OFFSET, or none when nothing was read there.
    std::optional<std::uint8_t> ByteAt(std::int64_t offset) const;

    // Reads every run from the open file FD through OPS (by offset) and
    // compares: 1 when each reads the same as it did, 0 when one differs or
    // the file ends before it, -errno when a read fails.
    int CompareWith(rt::TFileOps& ops, int fd) const;

  private:
    struct TRun {
        std::int64_t offset;
        std::vector<std::uint8_t> bytes;
    };

    std::vector<TRun> runs_;
};

}  // namespace savegame
