/*
 * Builds the one-line text for a changed value, taking the character's name and the value's offset
 * from the party it is given.
 */
#include "cli/change_line.h"

namespace cli {

std::string ChangeLine(const TParty& party, int charNo, const TField& field, int oldValue,
                       int newValue, const std::string& note) {
    return party.session.PartyText[charNo].Name + " " + FieldTitle(field) + ": " +
           std::to_string(oldValue) + " -> " + std::to_string(newValue) + " (offset " +
           std::to_string(party.Offset(charNo, field.screen, field.k)) +
           (note.empty() ? "" : ", " + note) + ")";
}

}  // namespace cli
