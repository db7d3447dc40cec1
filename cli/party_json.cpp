#include "cli/party_json.h"

#include "savegame/layout.h"
#include "text/utf8.h"

namespace cli {

TJson PartyJson(const TParty& party) {
    return TJson{{"file", utf8::escape(party.session.SaveFileName)},
                 {"party_offset", party.session.PartyBase}};
}

TJson FieldJson(const TParty& party, int charNo, const TField& field) {
    return TJson{{"slot", charNo},
                 {"name", party.session.PartyText[charNo].Name},
                 {"group", savegame::ScreenLayout(field.screen).group},
                 {"field", FieldKey(field)},
                 {"label", savegame::FieldLabel(field.screen, field.k)},
                 {"offset", party.Offset(charNo, field.screen, field.k)}};
}

}  // namespace cli
