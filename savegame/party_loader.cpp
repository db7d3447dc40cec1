#include "savegame/party_loader.h"

#include "savegame/layout.h"
#include "savegame/party_table.h"

namespace savegame {

bool LocateParty() {
    PartyBase = 0;
    if (FirstName.empty()) {
        return false;
    }
    // A later occurrence would leave even less room, so the first one decides.
    const std::int64_t found = SaveFile.FindFrom(0, FirstName);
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

std::string ReadName() {
    std::string name;
    while (!SaveFile.Eof()) {
        const std::uint8_t c = SaveFile.Read();
        if (c < 'A' || c > 'Z') {
            break;
        }
        if (name.size() < MaxNameLength) {
            name += static_cast<char>(c);
        }
    }
    return name;
}

void LoadParty() {
    for (int i = 1; i <= PartySize; ++i) {
        TCharText& text = PartyText[i];
        SaveFile.Seek(CharOffset[i]);
        text.Name = ReadName();
        for (int screen = 1; screen <= ScreenCount; ++screen) {
            const std::span<ValueText> values = GroupOf(text, screen);
            for (int k = 1; k <= FieldCount(screen); ++k) {
                SaveFile.Seek(CharOffset[i] + FieldOffset(screen, k));
                values[static_cast<std::size_t>(k - 1)] = ByteToText(SaveFile.Read());
            }
        }
    }
}

}  // namespace savegame
