#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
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

// NUMBER on the right of a column of WIDTH.
void PutNumber(TStandardOutput& out, unsigned number, std::size_t width) {
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    const auto count = static_cast<std::size_t>(end - digits);
    constexpr std::string_view kSpaces = "                ";
    for (std::size_t pad = width > count ? width - count : 0; pad > 0;) {
        const std::size_t n = std::min(pad, kSpaces.size());
        out << kSpaces.substr(0, n);
        pad -= n;
    }
    out << std::string_view(digits, count);
}

// One row per value under its screen's group, one column per character.
void PrintTable(const TParty& party) {
    std::vector<std::string> labels;
    std::size_t labelWidth = 0;
    ForEachField([&](const TField& field) {
        labels.push_back(FieldLabel(field.screen, field.k));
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
    out << std::string(labelWidth + 2, ' ');
    for (int c = 1; c <= PartySize; ++c)
        out << "  " << PadLeft(party.session.PartyText[c].Name, width[c - 1]);
    out << '\n';
    int shown = 0;
    std::size_t row = 0;
    ForEachField([&](const TField& field) {
        if (field.screen != shown) {
            out << ScreenLayout(field.screen).group << '\n';
            shown = field.screen;
        }
        out << "  " << PadRight(labels[row++], labelWidth);
        for (int c = 1; c <= PartySize; ++c) {
            out << "  ";
            PutNumber(out, party.Value(c, field.screen, field.k), width[c - 1]);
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
