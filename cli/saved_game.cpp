#include "cli/saved_game.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/cli_error.h"
#include "cli/exit_status.h"
#include "savegame/layout.h"
#include "savegame/party_loader.h"
#include "savegame/party_places.h"
#include "savegame/recording.h"

namespace cli {

using namespace savegame;

namespace {

[[noreturn]] void FailInput(const std::string& path, const std::string& problem) {
    throw TCliError(kExitNoInput, path + ": " + problem);
}

// Opens PATH as the editor's saved game, SaveFile, at its first byte.
void OpenSaveFile(const std::string& path) {
    CheckSavedGame(path);
    SaveFileName = path;
    SaveFile.Assign(path);
    SaveFile.Reset();
}

}  // namespace

void CheckSavedGame(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) FailInput(path, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) FailInput(path, "not a regular file");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) FailInput(path, std::strerror(errno));
    ::close(fd);
}

std::uint8_t TParty::Value(int charNo, int screen, int k) const {
    return TextToByte(GroupOf(text[charNo], screen)[static_cast<std::size_t>(k - 1)]);
}

std::int32_t TParty::Offset(int charNo, int screen, int k) const {
    return offset[charNo] + FieldOffset(screen, k);
}

TParty ReadParty(const std::string& path, const std::string& name) {
    OpenSaveFile(path);
    FirstName = name;
    UpcaseStr(FirstName);
    if (!LocateParty()) {
        SaveFile.Close();
        throw TCliError(kExitNoParty, path + ": no party found for \"" + FirstName + "\"");
    }
    SetCharOffsets(PartyBase);
    LoadParty();
    TParty party;
    party.file = path;
    party.base = PartyBase;
    party.text = PartyText;
    party.offset = CharOffset;
    return party;
}

std::vector<TPartyPlace> ReadPartyPlaces(const std::string& path) {
    OpenSaveFile(path);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(SaveFile.FileSize()));
    SaveFile.BlockRead(bytes);
    std::vector<TPartyPlace> places;
    for (const std::int32_t base : PartyPlaces(bytes)) {
        TPartyPlace place{base, {}};
        for (int i = 1; i <= PartySize; ++i) {
            SaveFile.Seek(base + CharBlockSize * (i - 1));
            place.names.push_back(ReadName());
        }
        places.push_back(std::move(place));
    }
    SaveFile.Close();
    return places;
}

}  // namespace cli
