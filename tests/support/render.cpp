/*
 * Draws a view into a memory buffer and compares screens as text. Render yields the rows, and
 * SameScreen reports each differing row and then the whole screen, so a failure can be read
 * without running the program.
 */
#include "tests/support/render.h"

#include <sstream>

#include "tui/core/cell_buffer.h"
#include "tui/core/view.h"

namespace test {

std::vector<std::string> Render(tui::TView& view, tui::TPoint size) {
    tui::TScreenBuffer buffer(size);
    tui::TDrawSurface surface(buffer);
    // The surface has the view's size, not the area's, so the view draws as it would in place and
    // the buffer cuts off the rest.
    tui::TDrawSurface sub = surface.sub(tui::TRect({0, 0}, view.size));
    view.draw(sub);
    std::vector<std::string> rows;
    for (int y = 0; y < size.y; ++y) rows.push_back(buffer.rowText(y));
    return rows;
}

namespace {
std::string rightTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
}  // namespace

::testing::AssertionResult SameScreen(const std::vector<std::string>& rendered,
                                      const std::vector<std::string>& expected) {
    std::ostringstream diff;
    // Goes to the longer of the two, so a missing or surplus row shows up as "(none)" against the
    // other side's text.
    const std::size_t rows = std::max(rendered.size(), expected.size());
    for (std::size_t y = 0; y < rows; ++y) {
        const std::string got = y < rendered.size() ? rightTrimmed(rendered[y]) : "(none)";
        const std::string want = y < expected.size() ? rightTrimmed(expected[y]) : "(none)";
        if (got != want)
            diff << "row " << y << ":\n  got  |" << got << "|\n  want |" << want << "|\n";
    }
    if (diff.str().empty()) return ::testing::AssertionSuccess();
    std::ostringstream all;
    for (const std::string& r : rendered) all << "|" << rightTrimmed(r) << "\n";
    return ::testing::AssertionFailure() << diff.str() << "the screen:\n" << all.str();
}

}  // namespace test
