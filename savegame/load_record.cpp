#include "savegame/load_record.h"

namespace savegame {

void TLoadRecord::Begin(std::int64_t offset) { runs_.push_back({offset, {}}); }

void TLoadRecord::Add(std::uint8_t byte) { runs_.back().bytes.push_back(byte); }

std::optional<std::uint8_t> TLoadRecord::ByteAt(std::int64_t offset) const {
    for (const TRun& run : runs_)
        if (offset >= run.offset &&
            offset - run.offset < static_cast<std::int64_t>(run.bytes.size()))
            return run.bytes[static_cast<std::size_t>(offset - run.offset)];
    return std::nullopt;
}

bool TLoadRecord::MatchesSaveFile(rt::TByteFile& file) const {
    if (file.SizeOnDisk() != file.FileSize()) return false;
    file.DropCache();
    std::vector<std::uint8_t> now;
    for (const TRun& run : runs_) {
        file.Seek(static_cast<std::int32_t>(run.offset));
        now.resize(run.bytes.size());
        if (file.BlockRead(now) != now.size() || now != run.bytes) return false;
    }
    return true;
}

}  // namespace savegame
