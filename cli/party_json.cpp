/*
 * Builds the JSON pieces that describe a loaded party and a single value in it.
 */
#include "cli/party_json.h"

#include "cli/shown_name.h"
#include "savegame/layout.h"

namespace cli {

TJson PartyJson(const TParty& party) {
    TJson json = TJson::object();
    // For a name that is not UTF-8 this adds file_bytes too, ahead of party_offset.
    PutName(json, "file", party.session.SaveFileName);
    json["party_offset"] = party.session.PartyBase;
    return json;
}

// CHARNO counts from 1; the offset is that in the file, not in the character's block.
TJson FieldJson(const TParty& party, int charNo, const TField& field) {
    return TJson{{"slot", charNo},
                 {"name", party.session.PartyText[charNo].Name},
                 {"group", savegame::ScreenLayout(field.screen).group},
                 {"field", FieldKey(field)},
                 {"label", savegame::FieldLabel(field.screen, field.k)},
                 {"offset", party.Offset(charNo, field.screen, field.k)}};
}

}  // namespace cli
