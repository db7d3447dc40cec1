/*
 * Turns the texts of a closed screen into byte changes for the patched copy. The texts go first to
 * the scratch table, which is then compared with the party table; a text that differs is committed
 * there, reduced to a byte and recorded at its file offset. The notice comes before the record,
 * once for each changed value.
 */
#include "savegame/recording.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "savegame/change_list.h"
#include "savegame/layout.h"
#include "savegame/party_table.h"
#include "text/decimal.h"

namespace savegame {

std::uint8_t TextToByte(std::string_view text) {
    const std::optional<long long> number =
        decimal::Parse(text, decimal::TForm{.plus = true, .minus = true, .leadingBlanks = true});
    if (!number || *number < std::numeric_limits<std::int32_t>::min() ||
        *number > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    // The value wraps and is not clamped: 300 gives 44 and -1 gives 255.
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(*number) & 0xFFu);
}

void RecordChange(TSession& session, std::int32_t Offset, std::uint8_t Value,
                  const NoticeFn& notice) {
    notice("Making Change");
    const TChange change{Offset, Value};
    // An earlier record at this offset goes first, so editing one value twice leaves a single
    // record with the later byte.
    if (session.Changes.Contains(change)) {
        session.Changes.Remove(change);
    }
    session.Changes.Insert(change);
}

void CommitScreen(TSession& session, std::int16_t CharNo, std::int16_t ScreenNo,
                  const FetchTextsFn& fetch, const NoticeFn& notice) {
    if (!ValidScreen(ScreenNo) || CharNo < 1 || CharNo > PartySize) {
        return;
    }
    const std::vector<std::string> texts = fetch();
    const std::span<ValueText> scratch = GroupOf(session.ScratchText[CharNo], ScreenNo);
    const std::span<ValueText> party = GroupOf(session.PartyText[CharNo], ScreenNo);
    const std::size_t count =
        std::min(texts.size(), static_cast<std::size_t>(FieldCount(ScreenNo)));
    for (std::size_t k = 0; k < count; ++k) {
        scratch[k] = texts[k].substr(0, MaxValueTextLength);
    }
    for (std::size_t k = 0; k < count; ++k) {
        if (party[k] != scratch[k]) {
            party[k] = scratch[k];
            // k counts from 0, while FieldOffset numbers the fields from 1.
            const std::int32_t offset =
                session.CharOffset[CharNo] + FieldOffset(ScreenNo, static_cast<int>(k + 1));
            RecordChange(session, offset, TextToByte(party[k]), notice);
        }
    }
}

}  // namespace savegame
