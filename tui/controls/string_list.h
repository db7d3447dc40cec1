#pragma once

#include <string>
#include <vector>

#include "tui/controls/list_viewer.h"

namespace tui {

// A list viewer of lines of text, one item a line.
class TStringList : public TListViewer {
  public:
    explicit TStringList(const TRect& bounds, std::vector<std::string> lines = {});

    // Shows these lines instead; the focus stays where it was, or on the last.
    void setLines(std::vector<std::string> lines);
    const std::vector<std::string>& lines() const { return lines_; }

    std::string getText(int item, int maxChars) const override;

  private:
    std::vector<std::string> lines_;
};

}  // namespace tui
