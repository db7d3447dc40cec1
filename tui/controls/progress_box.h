#pragma once

#include <string>

#include "tui/controls/dialog.h"

namespace tui {

// A box of 40 by 7, centred on the desktop, that tells how far a long piece
// of work has come: a line of text and the percentage done under it. It takes
// no input; whoever runs the work puts it up, updates it and takes it away.
class TProgressBox : public TDialog {
  public:
    TProgressBox(std::string boxTitle, std::string message);

    // Shows PERCENT (clamped to 0..100); false when it shows that already.
    bool setPercent(int percent);
    int percent() const;

  private:
    class TProgressText;
    TProgressText* text_ = nullptr;
};

}  // namespace tui
