#include "savegame/party_loader.h"

#include "savegame/layout.h"
#include "savegame/load_record.h"
#include "savegame/party_table.h"

namespace savegame {

rt::TProgress LocateProgress;

bool LocateParty() {
    PartyBase = 0;
    if (FirstName.empty()) {
        return false;
    }
    // A later occurrence would leave even less room, so the first one decides.
    const std::int64_t found = SaveFile.FindFrom(0, FirstName, LocateProgress);
    if (found < 0 || found + PartyExtent > SaveFile.FileSize()) {
        return false;
    }
    PartyBase = static_cast<std::int32_t>(found);
    return true;
}

void SetCharOffsets(std::int32_t base) {
    for (int i = 1; i <= PartySize; ++i) {
        CharOffset[i] = base + CharBlockSize * (i - 1);
    }
}

namespace {

// The byte at SaveFile's position, noted in the record of the load.
std::uint8_t ReadNoted(TLoadRecord* record) {
    const std::uint8_t c = SaveFile.Read();
    if (record != nullptr) record->Add(c);
    return c;
}

std::string ReadNameNoted(TLoadRecord* record) {
    std::string name;
    while (!SaveFile.Eof()) {
        const std::uint8_t c = ReadNoted(record);
        if (c < 'A' || c > 'Z') {
            break;
        }
        if (name.size() < MaxNameLength) {
            name += static_cast<char>(c);
        }
    }
    return name;
}

// Seeks to OFFSET and starts a run of the record there.
void SeekNoted(std::int32_t offset) {
    SaveFile.Seek(offset);
    LoadedParty.Begin(offset);
}

}  // namespace

std::string ReadName() { return ReadNameNoted(nullptr); }

void LoadParty() {
    LoadedParty.Clear();
    for (int i = 1; i <= PartySize; ++i) {
        TCharText& text = PartyText[i];
        SeekNoted(CharOffset[i]);
        text.Name = ReadNameNoted(&LoadedParty);
        for (int screen = 1; screen <= ScreenCount; ++screen) {
            const std::span<ValueText> values = GroupOf(text, screen);
            for (int k = 1; k <= FieldCount(screen); ++k) {
                SeekNoted(CharOffset[i] + FieldOffset(screen, k));
                values[static_cast<std::size_t>(k - 1)] = ByteToText(ReadNoted(&LoadedParty));
            }
        }
    }
}

}  // namespace savegame
