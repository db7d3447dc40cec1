/*
 * Stores runs of bytes with their file offsets and later compares them with an open file. Begin
 * must precede the first Add, which appends to the newest run.
 */
#include "savegame/load_record.h"

namespace savegame {

void TLoadRecord::Begin(std::int64_t offset) { runs_.push_back({offset, {}}); }

void TLoadRecord::Add(std::uint8_t byte) { runs_.back().bytes.push_back(byte); }

std::optional<std::uint8_t> TLoadRecord::ByteAt(std::int64_t offset) const {
    // A run of 3 bytes at offset 100 answers for 100 to 102.
    for (const TRun& run : runs_)
        if (offset >= run.offset &&
            offset - run.offset < static_cast<std::int64_t>(run.bytes.size()))
            return run.bytes[static_cast<std::size_t>(offset - run.offset)];
    return std::nullopt;
}

int TLoadRecord::CompareWith(rt::TFileOps& ops, int fd) const {
    std::vector<std::uint8_t> now;
    for (const TRun& run : runs_) {
        now.resize(run.bytes.size());
        std::size_t got = 0;
        // A read may return fewer bytes than asked, so it continues from where it stopped.
        while (got < now.size()) {
            const ssize_t n = ops.Pread(fd, now.data() + got, now.size() - got,
                                        run.offset + static_cast<std::int64_t>(got));
            if (n < 0) return static_cast<int>(n);
            if (n == 0) return 0;
            got += static_cast<std::size_t>(n);
        }
        if (now != run.bytes) return 0;
    }
    // With no runs recorded, this is also the result.
    return 1;
}

}  // namespace savegame
