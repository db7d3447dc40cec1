/*
 * Prints the values of a party's characters, as JSON or as a table. Both forms walk the fields
 * with ForEachField, so they share its order. The table walks them twice, first to measure the
 * labels and then to print, and relies on both walks giving the same order.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/party_json.h"
#include "cli/shown_name.h"
#include "cli/standard_output.h"
#include "savegame/layout.h"

namespace cli {

using namespace savegame;

namespace {

void PrintJson(const TParty& party) {
    TJson document = PartyJson(party);
    TJson characters = TJson::array();
    for (int c = 1; c <= PartySize; ++c) {
        TJson values = TJson::object();
        ForEachField([&](const TField& field) {
            // Indexing creates a group's object at its first field, and the ordered document keeps
            // groups in the order they were met.
            values[std::string(ScreenLayout(field.screen).group)][FieldKey(field)] =
                party.Value(c, field.screen, field.k);
        });
        characters.push_back(TJson{{"slot", c},
                                   {"name", party.session.PartyText[c].Name},
                                   {"offset", party.session.CharOffset[c]},
                                   {"values", values}});
    }
    document["characters"] = characters;
    Out() << document.dump(2) << '\n';
}

// One row per value under its screen's group, one column per character.
void PrintTable(const TParty& party) {
    std::vector<std::string> labels;
    std::size_t labelWidth = 0;
    ForEachField([&](const TField& field) {
        labels.push_back(FieldLabel(field.screen, field.k));
        // Measured before the trailing blanks are cut, so the label column may be wider than the
        // longest label shown.
        labelWidth = std::max(labelWidth, labels.back().size());
        // Shown without the separator's trailing space.
        labels.back().erase(labels.back().find_last_not_of(' ') + 1);
    });
    std::vector<std::size_t> width;
    for (int c = 1; c <= PartySize; ++c)
        width.push_back(std::max<std::size_t>(party.session.PartyText[c].Name.size(), 3));

    TStandardOutput& out = Out();
    out << Shown(party.session.SaveFileName) << ": party at offset " << party.session.PartyBase
        << '\n';
    // The labels' two leading blanks and their width, so that names stand over their values.
    out << std::string(labelWidth + 2, ' ');
    for (int c = 1; c <= PartySize; ++c)
        out << "  " << PadLeft(party.session.PartyText[c].Name, width[c - 1]);
    out << '\n';
    // No screen printed yet. A group's heading appears when the screen changes, so fields of one
    // screen must come in a row or its heading would repeat.
    int shown = 0;
    std::size_t row = 0;
    ForEachField([&](const TField& field) {
        if (field.screen != shown) {
            out << ScreenLayout(field.screen).group << '\n';
            shown = field.screen;
        }
        // Takes the label stored by the first walk at the same position.
        out << "  " << PadRight(labels[row++], labelWidth);
        for (int c = 1; c <= PartySize; ++c) {
            out << "  ";
            out.Right(party.Value(c, field.screen, field.k), width[c - 1]);
        }
        out << '\n';
    });
}

}  // namespace

int RunShow(const std::string& path, const std::string& name, bool json) {
    const TParty party = ReadParty(path, name);
    if (json) {
        PrintJson(party);
    } else {
        PrintTable(party);
    }
    return kExitOk;
}

}  // namespace cli
