#include "savegame/load_record.h"

#include "savegame/party_table.h"

namespace savegame {

TLoadRecord LoadedParty;

void TLoadRecord::Begin(std::int64_t offset) { runs_.push_back({offset, {}}); }

void TLoadRecord::Add(std::uint8_t byte) { runs_.back().bytes.push_back(byte); }

bool TLoadRecord::MatchesSaveFile() const {
    if (SaveFile.SizeOnDisk() != SaveFile.FileSize()) return false;
    SaveFile.DropCache();
    std::vector<std::uint8_t> now;
    for (const TRun& run : runs_) {
        SaveFile.Seek(static_cast<std::int32_t>(run.offset));
        now.resize(run.bytes.size());
        if (SaveFile.BlockRead(now) != now.size() || now != run.bytes) return false;
    }
    return true;
}

bool SaveFileUnchanged() { return LoadedParty.MatchesSaveFile(); }

}  // namespace savegame
