/*
 * Shows the progress of long work in a centred dialog. The percentage lives only in the inner text
 * view: setPercent and percent both go through it, so the box has no second copy to keep in step.
 * Setting a number draws nothing; the result tells the caller whether there is something new to
 * draw.
 */
#include "tui/controls/progress_box.h"

#include <algorithm>
#include <memory>

#include "tui/core/text.h"

namespace tui {

namespace {
constexpr int kWidth = 40;
constexpr int kHeight = 7;

// Counts decoded characters, not bytes: "50%" in a width of 34 starts at column 15. Text wider
// than the view starts at 0.
int CentredColumn(int width, const std::string& text) {
    return std::max(0, (width - static_cast<int>(decodeUtf8(text).size())) / 2);
}
}  // namespace

// The message and, on the line below, the percentage, both centred.
class TProgressBox::TProgressText : public TView {
  public:
    TProgressText(const TRect& bounds, std::string message)
        : TView(bounds), message_(std::move(message)) {}

    void draw(TDrawSurface& s) override {
        s.fill(getExtent(), U' ', TColor::StaticText);
        s.text(CentredColumn(size.x, message_), 0, message_, TColor::StaticText, size.x);
        const std::string line = std::to_string(percent) + "%";
        s.text(CentredColumn(size.x, line), 1, line, TColor::StaticText, size.x);
    }

    int percent = 0;

  private:
    std::string message_;
};

TProgressBox::TProgressBox(std::string boxTitle, std::string message)
    : TDialog(TRect(0, 0, kWidth, kHeight), std::move(boxTitle)) {
    options |= ofCentered;
    // The view is 34 columns by 2 rows, one row for each line it draws.
    text_ =
        insertView(std::make_unique<TProgressText>(TRect(3, 2, kWidth - 3, 4), std::move(message)));
}

bool TProgressBox::setPercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == text_->percent) return false;
    text_->percent = percent;
    return true;
}

int TProgressBox::percent() const { return text_->percent; }

}  // namespace tui
