/*
 * Draws a blank bar that stretches with its owner's right edge.
 */
#include "tui/controls/menu_bar.h"

namespace tui {

TMenuBar::TMenuBar(const TRect& bounds) : TView(bounds) { growMode = gfGrowHiX; }

void TMenuBar::draw(TDrawSurface& s) { s.fill(getExtent(), U' ', TColor::MenuBar); }

}  // namespace tui
