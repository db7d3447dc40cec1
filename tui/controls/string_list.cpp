/*
 * Holds the lines and hands them to the list viewer one at a time through getText. setLines
 * replaces the text and the viewer's range together, so the two stay in step.
 */
#include "tui/controls/string_list.h"

#include "tui/core/text.h"

namespace tui {

TStringList::TStringList(const TRect& bounds, std::vector<std::string> lines)
    : TListViewer(bounds, 1) {
    setLines(std::move(lines));
}

void TStringList::setLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    setRange(static_cast<int>(lines_.size()));
    // Comes after setRange, so that the old focus is applied against the new number of lines.
    focusItemNum(focused());
}

std::string TStringList::getText(int item, int maxChars) const {
    if (item < 0 || item >= static_cast<int>(lines_.size()) || maxChars <= 0) return {};
    // Cuts decoded characters, so a multi-byte one is never split.
    const std::u32string text = decodeUtf8(lines_[static_cast<std::size_t>(item)]);
    return encodeUtf8(text.substr(0, static_cast<std::size_t>(maxChars)));
}

}  // namespace tui
