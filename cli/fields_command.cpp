/*
 * Lists the fields that can be changed, as a JSON array or as a text table. RunFields has
 * FieldRows gather the rows before either printer runs, because the table can't pad its first line
 * until the longest entry of a column is known. Both printers take the same rows, so the two forms
 * agree in content and order.
 */
#include <algorithm>
#include <vector>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/fields.h"
#include "cli/party_json.h"
#include "cli/standard_output.h"
#include "savegame/layout.h"

namespace cli {

using namespace savegame;

namespace {

// One line of the list: what set takes and where the value stands.
struct TFieldRow {
    std::string field;
    std::string groupK;
    std::string group;
    int screen;
    std::string label;
    std::int32_t offset;
    int maximum;
};

std::vector<TFieldRow> FieldRows() {
    std::vector<TFieldRow> rows;
    ForEachField([&](const TField& field) {
        std::string label = FieldLabel(field.screen, field.k);
        // Trailing blanks go. For a label of blanks alone find_last_not_of gives npos, npos + 1
        // wraps to 0, and the label becomes empty.
        label.erase(label.find_last_not_of(' ') + 1);
        rows.push_back(TFieldRow{FieldKey(field),
                                 GroupKey(field.screen) + "." + std::to_string(field.k),
                                 std::string(ScreenLayout(field.screen).group), field.screen, label,
                                 FieldOffset(field.screen, field.k), FieldMaximum(field.screen)});
    });
    return rows;
}

void PrintJson(const std::vector<TFieldRow>& rows) {
    TJson fields = TJson::array();
    for (const TFieldRow& row : rows) {
        fields.push_back(TJson{{"field", row.field},
                               {"group_key", row.groupK},
                               {"group", row.group},
                               {"screen", row.screen},
                               {"label", row.label},
                               {"offset", row.offset},
                               {"min", 0},
                               {"max", row.maximum}});
    }
    Out() << fields.dump(2) << '\n';
}

void PrintTable(const std::vector<TFieldRow>& rows) {
    const std::vector<std::string> heading = {"FIELD", "GROUP.K", "GROUP", "SCREEN", "LABEL"};
    std::vector<std::size_t> width;
    // A column starts as wide as its title, so an empty list still gives a well-formed heading.
    for (const std::string& title : heading) width.push_back(title.size());
    for (const TFieldRow& row : rows) {
        width[0] = std::max(width[0], row.field.size());
        width[1] = std::max(width[1], row.groupK.size());
        width[2] = std::max(width[2], row.group.size());
        // width[3] is left out of the loop: SCREEN keeps the six columns of its title, which a
        // short screen number fits.
        width[4] = std::max(width[4], row.label.size());
    }
    const auto column = [&](std::size_t i, const std::string& text) {
        Out() << PadRight(text, width[i] + 2);
    };
    for (std::size_t i = 0; i < heading.size(); ++i) column(i, heading[i]);
    // "OFFSET" and two blanks make eight columns, the width the offsets are padded to below;
    // change the two together.
    Out() << "OFFSET  RANGE\n";
    for (const TFieldRow& row : rows) {
        column(0, row.field);
        column(1, row.groupK);
        column(2, row.group);
        column(3, std::to_string(row.screen));
        column(4, row.label);
        Out() << PadRight(std::to_string(row.offset), 8) << "0-" << row.maximum << '\n';
    }
}

}  // namespace

int RunFields(bool json) {
    const std::vector<TFieldRow> rows = FieldRows();
    if (json) {
        PrintJson(rows);
    } else {
        PrintTable(rows);
    }
    return kExitOk;
}

}  // namespace cli
