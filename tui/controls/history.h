#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tui/core/view.h"

namespace tui {

class TInputLine;

// The lists of earlier entries, one per history id, kept for the run of the
// program: the newest first, no duplicates, at most kHistoryLimit each.
inline constexpr std::size_t kHistoryLimit = 20;
void historyAdd(std::uint8_t id, const std::string& text);
std::size_t historyCount(std::uint8_t id);
// Entry index of a list (0 the newest); empty when out of range.
std::string historyStr(std::uint8_t id, std::size_t index);
void clearHistory();

// The ↓ icon beside an input line. A click on it, or Down on the line, drops
// down the line's history; choosing an entry (Enter or a double click) puts
// it into the line, Esc or a click elsewhere leaves the line as it was.
class THistory : public TView {
  public:
    THistory(const TRect& bounds, TInputLine* link, std::uint8_t historyId);

    void draw(TDrawSurface& surface) override;
    void handleEvent(TEvent& event) override;

    TInputLine* link() const { return link_; }
    std::uint8_t historyId() const { return historyId_; }

  private:
    void openList();

    TInputLine* link_;
    std::uint8_t historyId_;
};

}  // namespace tui
