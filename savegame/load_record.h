#pragma once

#include <cstddef>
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
    void Clear() {
        runs_.clear();
        bytes_.clear();
    }
    // Room for RUNS runs of BYTES bytes in all, so that a load allocates once.
    void Reserve(std::size_t runs, std::size_t bytes) {
        runs_.reserve(runs);
        bytes_.reserve(bytes);
    }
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
    // A run: LENGTH bytes read from OFFSET on, kept in bytes_ from FIRST on.
    struct TRun {
        std::int64_t offset;
        std::size_t first;
        std::size_t length;
    };

    std::vector<TRun> runs_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace savegame
