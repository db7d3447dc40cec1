#include "savegame/recording.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "savegame/change_list.h"
#include "savegame/layout.h"
#include "savegame/party_table.h"

namespace savegame {

namespace {

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    // Magnitude up to 2^31 so that the most negative value still fits.
    const std::int64_t limit =
        std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::uint8_t TextToByte(std::string_view text) {
    const std::optional<std::int32_t> number = ParseWholeNumber(text);
    return number ? static_cast<std::uint8_t>(static_cast<std::uint32_t>(*number) & 0xFFu)
                  : std::uint8_t{0};
}

void RecordChange(TSession& session, std::int32_t Offset, std::uint8_t Value,
                  const NoticeFn& notice) {
    notice("Making Change");
    const TChange change{Offset, Value};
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
            const std::int32_t offset =
                session.CharOffset[CharNo] + FieldOffset(ScreenNo, static_cast<int>(k + 1));
            RecordChange(session, offset, TextToByte(party[k]), notice);
        }
    }
}

}  // namespace savegame
