#include "savegame/party_loader.h"

#include "savegame/layout.h"
#include "savegame/party_places.h"

namespace savegame {

bool LocateParty(TSession& session, const rt::TProgress& progress) {
    session.PartyBase = 0;
    session.NamedChar = 1;
    if (session.FirstName.empty()) {
        return false;
    }
    // A later occurrence would leave even less room, so the first one decides.
    const std::int64_t found = session.SaveFile.FindFrom(0, session.FirstName, progress);
    if (found < 0) return false;
    if (!IsPartyPlaceIn(session.SaveFile, found)) {
        for (int k = 2; k <= PartySize; ++k) {
            const std::int64_t base = found - std::int64_t{CharBlockSize} * (k - 1);
            if (IsPartyPlaceIn(session.SaveFile, base)) {
                session.PartyBase = static_cast<std::int32_t>(base);
                session.NamedChar = static_cast<std::int16_t>(k);
                return true;
            }
        }
    }
    if (found + PartyExtent > session.SaveFile.FileSize()) {
        return false;
    }
    session.PartyBase = static_cast<std::int32_t>(found);
    return true;
}

std::string NamedCharNote(const TSession& session) {
    const int k = session.NamedChar;
    if (k <= 1 || k > PartySize) return {};
    static constexpr const char* kOrdinals[] = {"", "1st", "2nd", "3rd", "4th", "5th", "6th"};
    return session.PartyText[k].Name + " is the " + kOrdinals[k] + " character of " +
           session.PartyText[1].Name + "'s party";
}

void SetCharOffsets(TSession& session, std::int32_t base) {
    for (int i = 1; i <= PartySize; ++i) {
        session.CharOffset[i] = base + CharBlockSize * (i - 1);
    }
}

namespace {

// The byte at FILE's position, noted in the record of the load.
std::uint8_t ReadNoted(rt::TByteFile& file, TLoadRecord* record) {
    const std::uint8_t c = file.Read();
    if (record != nullptr) record->Add(c);
    return c;
}

// The name from FILE's position; WHOLE_RUN: the letters past those it keeps
// are read (and noted) too, up to the byte that ends them.
std::string ReadNameNoted(rt::TByteFile& file, TLoadRecord* record, bool wholeRun = true) {
    std::string name;
    while (!file.Eof() && (wholeRun || name.size() < MaxNameLength)) {
        const std::uint8_t c = ReadNoted(file, record);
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
void SeekNoted(TSession& session, std::int32_t offset) {
    session.SaveFile.Seek(offset);
    // Add receives a byte without its offset, so each jump in the file needs a run of its own.
    session.LoadedParty.Begin(offset);
}

}  // namespace

std::string ReadName(rt::TByteFile& file) { return ReadNameNoted(file, nullptr); }

std::string ReadKeptName(rt::TByteFile& file) { return ReadNameNoted(file, nullptr, false); }

void LoadParty(TSession& session) {
    session.LoadedParty.Clear();
    // A run for each name and each value; a name's run holds its letters and
    // the byte after them.
    std::size_t fields = 0;
    for (int screen = 1; screen <= ScreenCount; ++screen)
        fields += static_cast<std::size_t>(FieldCount(screen));
    session.LoadedParty.Reserve(PartySize * (1 + fields), PartySize * (MaxNameLength + 1 + fields));
    for (int i = 1; i <= PartySize; ++i) {
        TCharText& text = session.PartyText[i];
        SeekNoted(session, session.CharOffset[i]);
        text.Name = ReadNameNoted(session.SaveFile, &session.LoadedParty);
        for (int screen = 1; screen <= ScreenCount; ++screen) {
            const std::span<ValueText> values = GroupOf(text, screen);
            for (int k = 1; k <= FieldCount(screen); ++k) {
                SeekNoted(session, session.CharOffset[i] + FieldOffset(screen, k));
                values[static_cast<std::size_t>(k - 1)] =
                    ByteToText(ReadNoted(session.SaveFile, &session.LoadedParty));
            }
        }
    }
}

}  // namespace savegame
