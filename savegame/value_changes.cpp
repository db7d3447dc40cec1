/*
 * Finds the values that differ from the saved game by turning their texts into bytes and comparing
 * these with the bytes kept from loading; the change list is not consulted. A value found this way
 * carries what RevertValue needs to undo it: whose it is, its offset and its loaded byte.
 */
#include "savegame/value_changes.h"

#include <algorithm>

#include "savegame/layout.h"
#include "savegame/party_table.h"
#include "savegame/recording.h"

namespace savegame {

std::vector<TValueChange> DifferingValues(const TSession& session, const TOpenScreen* open) {
    std::vector<TValueChange> out;
    for (std::int16_t c = 1; c <= PartySize; ++c) {
        for (std::int16_t s = 1; s <= ScreenCount; ++s) {
            const std::span<const ValueText> committed = GroupOf(session.PartyText[c], s);
            const bool shown = open != nullptr && open->CharNo == c && open->ScreenNo == s;
            for (int k = 1; k <= FieldCount(s); ++k) {
                const auto index = static_cast<std::size_t>(k - 1);
                TValueChange v;
                v.CharNo = c;
                v.ScreenNo = s;
                v.Field = k;
                v.Offset = session.CharOffset[c] + FieldOffset(s, k);
                v.Text = committed[index];
                // With "18" committed and "3" typed on the open screen, the value is listed as 3
                // and pending.
                if (shown && index < open->Texts.size() && open->Texts[index] != v.Text) {
                    v.Text = open->Texts[index];
                    v.Pending = true;
                }
                v.Value = TextToByte(v.Text);
                const std::optional<std::uint8_t> loaded = session.LoadedParty.ByteAt(v.Offset);
                // An offset the load record does not cover counts as unchanged, so it is not
                // listed.
                v.Loaded = loaded.value_or(v.Value);
                // Bytes decide here, not texts: "007" over a loaded 7 is left out.
                if (v.Value != v.Loaded) out.push_back(std::move(v));
            }
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.Offset < b.Offset; });
    return out;
}

void RevertValue(TSession& session, const TValueChange& change) {
    const std::span<ValueText> committed =
        GroupOf(session.PartyText[change.CharNo], change.ScreenNo);
    // A field out of range returns before either the text or the record is touched.
    if (change.Field < 1 || static_cast<std::size_t>(change.Field) > committed.size()) return;
    committed[static_cast<std::size_t>(change.Field - 1)] = ByteToText(change.Loaded);
    // The value's record goes: a revert undoes the edit, it types nothing, so
    // a list emptied by reverts leaves no copy to write.
    session.Changes.Remove(TChange{change.Offset, change.Loaded});
}

}  // namespace savegame
