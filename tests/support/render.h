#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/core/geometry.h"

namespace tui {
class TView;
}

namespace test {

// Draws a view (and, for a group, everything in it) at the top-left corner
// of a blank area of SIZE, without a program or a terminal, and returns the
// area as text, one string a row. The view keeps its own size; what lies
// outside the area is cut off.
std::vector<std::string> Render(tui::TView& view, tui::TPoint size);

// A golden screen: compares RENDERED with EXPECTED row by row, blanks at the
// ends of rows not counted; the message names every row that differs and
// shows both screens.
::testing::AssertionResult SameScreen(const std::vector<std::string>& rendered,
                                      const std::vector<std::string>& expected);

}  // namespace test
