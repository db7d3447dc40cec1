#include "tui/controls/file_info_pane.h"

#include <cstdio>

#include "text/utf8.h"
#include "tui/core/text.h"

namespace tui {

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) {}

std::string TFileInfoPane::formatTime(std::time_t t) {
    static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    // A time that cannot be converted gives an empty text, which draw() lays out with width 0.
    if (!localtime_r(&t, &tm)) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s %02d, %04d  %02d:%02d", kMonths[tm.tm_mon % 12], tm.tm_mday,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min);
    return buf;
}

void TFileInfoPane::draw(TDrawSurface& s) {
    s.fill(getExtent(), U' ', TColor::InfoPane);
    const int room = size.x - 2;
    if (room <= 0) return;
    // A long path keeps its end, where the wildcard is.
    std::u32string p = decodeUtf8(utf8::escape(path_));
    if (static_cast<int>(p.size()) > room)
        p = U"…" + p.substr(p.size() - static_cast<std::size_t>(room - 1));
    s.text(1, 0, encodeUtf8(p), TColor::InfoPane, room);
    if (!entry_ || size.y < 2) return;
    // A drive's root has no time of its own to show.
    const std::string when = entry_->drive ? std::string() : formatTime(entry_->time);
    const std::string what =
        entry_->directory ? std::string("Directory") : std::to_string(entry_->size);
    const int whenX = size.x - 1 - static_cast<int>(when.size());
    const int whatX = whenX - 2 - static_cast<int>(what.size());
    s.text(1, 1, shownName(entry_->name, std::max(whatX - 2, 0)), TColor::InfoPane);
    s.text(whatX, 1, what, TColor::InfoPane);
    s.text(whenX, 1, when, TColor::InfoPane);
}

void TFileInfoPane::setEntry(const TSearchRec* entry) {
    if (entry)
        entry_ = *entry;
    else
        entry_.reset();
}

void TFileInfoPane::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    // A null pointer, sent when the list is empty, clears the entry.
    if (event.what == evBroadcast && event.message.command == cmFileFocused)
        setEntry(static_cast<const TSearchRec*>(event.message.infoPtr));
}

}  // namespace tui
