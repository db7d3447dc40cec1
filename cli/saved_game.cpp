/*
 * Checks, opens and loads a saved game for the subcommands. ReadParty opens the file, locates the
 * party by name, sets the character offsets and loads the values; Value and Offset depend on those
 * steps having been done. Problems with the file and a party not found end in different exit
 * codes.
 */
#include "cli/saved_game.h"

#include "cli/cli_error.h"
#include "cli/exit_status.h"
#include "cli/shown_name.h"
#include "cli/standard_output.h"
#include "runtime/file_ops.h"
#include "runtime/file_system.h"
#include "runtime/io_error.h"
#include "savegame/layout.h"
#include "savegame/party_loader.h"
#include "savegame/recording.h"

namespace cli {

using namespace savegame;

namespace {

[[noreturn]] void FailInput(const std::string& path, const std::string& problem) {
    throw TCliError(kExitNoInput, path + ": " + problem);
}

}  // namespace

void OpenSavedGame(rt::TByteFile& file, const std::string& path) {
    CheckSavedGame(path);
    file.Assign(path);
    file.Reset();
}

void CheckSavedGame(const std::string& path) {
    struct stat info {};
    if (const int r = rt::StatName(path, info); r < 0) FailInput(path, rt::DescribeErrno(-r));
    if (!S_ISREG(info.st_mode)) FailInput(path, "not a regular file");
    // Offsets in a saved game are 32-bit.
    if (info.st_size >= rt::TByteFile::kMaxSize) FailInput(path, "too large: 2 GiB or more");
    rt::TFileOps& ops = rt::SystemFileOps();
    // Opened just to learn whether reading is allowed, and closed at once. O_NONBLOCK keeps the
    // open from waiting for a writer should the name have become a FIFO since the check above.
    const int fd = ops.Open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) FailInput(path, rt::DescribeErrno(-fd));
    ops.Close(fd);
}

std::uint8_t TParty::Value(int charNo, int screen, int k) const {
    // K counts from 1 and the group's characters from 0, so K = 1 reads index 0.
    return TextToByte(GroupOf(session.PartyText[charNo], screen)[static_cast<std::size_t>(k - 1)]);
}

std::int32_t TParty::Offset(int charNo, int screen, int k) const {
    return session.CharOffset[charNo] + FieldOffset(screen, k);
}

TParty ReadParty(const std::string& path, const std::string& name) {
    TParty party;
    TSession& session = party.session;
    session.SaveFileName = path;
    OpenSavedGame(session.SaveFile, path);
    session.FirstName = name;
    // Upper case makes the search ignore case; the message below therefore shows the name in
    // capitals.
    UpcaseStr(session.FirstName);
    if (!LocateParty(session)) {
        throw TCliError(kExitNoParty, path + ": no party found for \"" + session.FirstName + "\"");
    }
    SetCharOffsets(session, session.PartyBase);
    LoadParty(session);
    if (const std::string note = NamedCharNote(session); !note.empty()) {
        // On standard error, so that JSON on standard output stays a single document.
        rt::WriteToStandardError("partyedit: " + Shown(path) + ": " + note +
                                 "; reading that party\n");
    }
    return party;
}

}  // namespace cli
