// locate_party FILE NAME: what the editor does between the name dialog and the
// first character screen, once: open the saved game, look for the party under
// NAME, set the character offsets, load every value, close. Prints the party's
// offset and the first character's name; exit status 1 when there is no party.

#include <cstdio>
#include <string>

#include "savegame/party_loader.h"
#include "savegame/party_table.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: locate_party FILE NAME\n");
        return 2;
    }
    using namespace savegame;
    TSession session;
    session.SaveFile.Assign(argv[1]);
    session.SaveFile.Reset();
    session.FirstName = argv[2];
    UpcaseStr(session.FirstName);
    const bool found = LocateParty(session);
    if (found) {
        SetCharOffsets(session, session.PartyBase);
        LoadParty(session);
    }
    session.SaveFile.Close();
    if (!found) return 1;
    std::printf("%d %s\n", static_cast<int>(session.PartyBase), session.PartyText[1].Name.c_str());
    return 0;
}
