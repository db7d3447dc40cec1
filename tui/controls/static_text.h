#pragma once

#include <string>
#include <vector>

#include "tui/core/view.h"

namespace tui {

// Text laid out in the view: a line break at character 13 (or a newline),
// a line that starts with character 3 is centred, long lines wrap at words.
class TStaticText : public TView {
  public:
    TStaticText(const TRect& bounds, std::string text);

    void draw(TDrawSurface& surface) override;
    const std::string& text() const { return text_; }

    // The lines as drawn in a width, each with its starting column.
    std::vector<std::pair<int, std::u32string>> layout(int width) const;

  private:
    std::string text_;
};

}  // namespace tui
