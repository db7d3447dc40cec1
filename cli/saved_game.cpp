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

// Opens PATH as the saved game FILE, at its first byte.
void OpenSaveFile(rt::TByteFile& file, const std::string& path) {
    CheckSavedGame(path);
    file.Assign(path);
    file.Reset();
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
    return TextToByte(GroupOf(session.PartyText[charNo], screen)[static_cast<std::size_t>(k - 1)]);
}

std::int32_t TParty::Offset(int charNo, int screen, int k) const {
    return session.CharOffset[charNo] + FieldOffset(screen, k);
}

TParty ReadParty(const std::string& path, const std::string& name) {
    TParty party;
    TSession& session = party.session;
    session.SaveFileName = path;
    OpenSaveFile(session.SaveFile, path);
    session.FirstName = name;
    UpcaseStr(session.FirstName);
    if (!LocateParty(session)) {
        throw TCliError(kExitNoParty, path + ": no party found for \"" + session.FirstName + "\"");
    }
    SetCharOffsets(session, session.PartyBase);
    LoadParty(session);
    return party;
}

std::vector<TPartyPlace> ReadPartyPlaces(const std::string& path) {
    rt::TByteFile file;
    OpenSaveFile(file, path);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.FileSize()));
    file.BlockRead(bytes);
    std::vector<TPartyPlace> places;
    for (const std::int32_t base : PartyPlaces(bytes)) {
        TPartyPlace place{base, {}};
        for (int i = 1; i <= PartySize; ++i) {
            file.Seek(base + CharBlockSize * (i - 1));
            place.names.push_back(ReadName(file));
        }
        places.push_back(std::move(place));
    }
    file.Close();
    return places;
}

}  // namespace cli
