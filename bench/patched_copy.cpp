// patched_copy FILE PARTYBASE DIR: writes DIR/new.dbs from the saved game FILE
// the way the editor does at the end of a session (WritePatchedCopy, run in
// DIR), with a handful of recorded changes in the party at PARTYBASE.

#include "savegame/patched_copy.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "savegame/change_list.h"
#include "savegame/layout.h"
#include "savegame/party_table.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: patched_copy FILE PARTYBASE DIR\n");
        return 2;
    }
    using namespace savegame;
    const auto base = static_cast<std::int32_t>(std::strtol(argv[2], nullptr, 10));
    TSession session;
    session.SaveFileName = argv[1];
    session.SaveFile.Assign(session.SaveFileName);
    session.SaveFile.Reset();
    if (::chdir(argv[3]) != 0) {
        std::perror(argv[3]);
        return 2;
    }
    session.Changes.Init();
    // One item, one attribute and one skill of the first, third and last character.
    for (const int character : {1, 3, PartySize}) {
        const std::int32_t block = base + CharBlockSize * (character - 1);
        session.Changes.Insert({block + FieldOffset(1, 2), 200});
        session.Changes.Insert({block + FieldOffset(2, 1), 17});
        session.Changes.Insert({block + FieldOffset(3, 4), 99});
    }
    session.Changes.Rewind();
    WritePatchedCopy(session, {});
    session.Changes.Done();
    return 0;
}
