#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test {

// Rows of a screen as UTF-8 text, one character a column.

// WIDTH columns of ROW from column FROM (fewer where the row ends).
std::string Cells(std::string_view row, int from, int width);
// The column at which TEXT starts in ROW, or -1.
int ColumnOf(std::string_view row, std::string_view text);
// Trims blanks and the frame, shadow and desktop characters from both ends.
std::string Trim(std::string_view text);
// Splits a text at its newlines.
std::vector<std::string> Lines(std::string_view text);
// The rows of a screen written out in a raw string literal that starts with
// a line break (which is not a row).
std::vector<std::string> ScreenRows(std::string_view text);

}  // namespace test
