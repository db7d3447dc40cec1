/*
 * Cuts, searches and trims rows of screen text by character rather than by byte: each row is
 * decoded to UTF-32, worked on there and encoded again, so an index is a column even where a frame
 * character takes three bytes. Splitting into lines stays on the bytes, since a newline byte
 * cannot occur inside a longer UTF-8 sequence.
 */
#include "tests/support/screen_text.h"

#include "tui/core/text.h"

namespace test {

std::string Cells(std::string_view row, int from, int width) {
    const std::u32string r = tui::decodeUtf8(row);
    // A start past the end would make substr throw. FROM must not be negative.
    if (from >= static_cast<int>(r.size())) return {};
    return tui::encodeUtf8(
        r.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(width)));
}

int ColumnOf(std::string_view row, std::string_view text) {
    const auto pos = tui::decodeUtf8(row).find(tui::decodeUtf8(text));
    return pos == std::u32string::npos ? -1 : static_cast<int>(pos);
}

std::string Trim(std::string_view text) {
    std::u32string r = tui::decodeUtf8(text);
    auto junk = [](char32_t c) {
        return c == U' ' || c == U'║' || c == U'═' || c == U'░' || c == U'╔' || c == U'╗' ||
               c == U'│' || c == U'▄' || c == U'▀';
    };
    while (!r.empty() && junk(r.front())) r.erase(0, 1);
    while (!r.empty() && junk(r.back())) r.pop_back();
    return tui::encodeUtf8(r);
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = text.find('\n', start);
        out.emplace_back(text.substr(start, nl == std::string_view::npos ? nl : nl - start));
        if (nl == std::string_view::npos) return out;
        start = nl + 1;
        // So "a\n" gives one line, while an empty text still gives one empty line.
        if (start == text.size()) return out;  // a last line break ends the last line
    }
}

std::vector<std::string> ScreenRows(std::string_view text) {
    if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
    return Lines(text);
}

}  // namespace test
