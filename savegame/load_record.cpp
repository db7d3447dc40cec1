#include "savegame/load_record.h"

#include <algorithm>

namespace savegame {

void TLoadRecord::Begin(std::int64_t offset) { runs_.push_back({offset, bytes_.size(), 0}); }

void TLoadRecord::Add(std::uint8_t byte) {
    bytes_.push_back(byte);
    ++runs_.back().length;
}

std::optional<std::uint8_t> TLoadRecord::ByteAt(std::int64_t offset) const {
    for (const TRun& run : runs_)
        if (offset >= run.offset && offset - run.offset < static_cast<std::int64_t>(run.length))
            return bytes_[run.first + static_cast<std::size_t>(offset - run.offset)];
    return std::nullopt;
}

namespace {

// Runs that lie within this many bytes of each other (a party's, always) are
// read back in one read instead of one each.
constexpr std::int64_t kOneRead = std::int64_t{64} << 10;

}  // namespace

int TLoadRecord::CompareWith(rt::TFileOps& ops, int fd) const {
    if (runs_.empty()) return 1;
    std::int64_t first = runs_.front().offset;
    std::int64_t end = first;
    for (const TRun& run : runs_) {
        first = std::min(first, run.offset);
        end = std::max(end, run.offset + static_cast<std::int64_t>(run.length));
    }
    // One stretch that holds every run, or each run on its own.
    const bool together = end - first <= kOneRead;
    std::vector<std::uint8_t> now;
    if (together) {
        now.resize(static_cast<std::size_t>(end - first));
        const ssize_t got = ops.PreadFully(fd, now.data(), now.size(), first);
        if (got < 0) return static_cast<int>(got);
        now.resize(static_cast<std::size_t>(got));
    }
    for (const TRun& run : runs_) {
        std::int64_t at = run.offset - first;
        if (!together) {
            now.resize(run.length);
            const ssize_t got = ops.PreadFully(fd, now.data(), now.size(), run.offset);
            if (got < 0) return static_cast<int>(got);
            now.resize(static_cast<std::size_t>(got));
            at = 0;
        }
        const auto from = static_cast<std::size_t>(at);
        if (from + run.length > now.size()) return 0;  // the file ends before it
        const auto kept = bytes_.begin() + static_cast<std::ptrdiff_t>(run.first);
        if (!std::equal(kept, kept + static_cast<std::ptrdiff_t>(run.length),
                        now.begin() + static_cast<std::ptrdiff_t>(from)))
            return 0;
    }
    return 1;
}

}  // namespace savegame
