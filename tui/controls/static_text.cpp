/*
 * Breaks text into paragraphs and wraps each to the width of the view. Nothing is cached: draw
 * lays the text out afresh from the current size, so the wrapping follows a resize.
 */
#include "tui/controls/static_text.h"

#include "tui/core/text.h"

namespace tui {

TStaticText::TStaticText(const TRect& bounds, std::string text)
    : TView(bounds), text_(std::move(text)) {}

std::vector<std::pair<int, std::u32string>> TStaticText::layout(int width) const {
    std::vector<std::pair<int, std::u32string>> out;
    if (width <= 0) return out;
    const std::u32string all = decodeUtf8(text_);
    std::size_t i = 0;
    // The test includes the end, so empty text, or text after a final break, still gives an empty
    // line: "A\n" makes two.
    while (i <= all.size()) {
        bool center = false;
        // One paragraph up to the next break.
        std::size_t end = i;
        while (end < all.size() && all[end] != 13 && all[end] != '\n') ++end;
        std::u32string para = all.substr(i, end - i);
        if (!para.empty() && para[0] == 3) {
            center = true;
            para.erase(0, 1);
        }
        do {
            std::u32string line;
            if (static_cast<int>(para.size()) <= width) {
                line = para;
                para.clear();
            } else {
                // The search starts at index width, one past the last column, so a word that just
                // fits stays whole: "hello world" at width 5 cuts at 5. With no usable space the
                // word is split at the width, which also ensures that each round removes
                // something.
                std::size_t cut = para.rfind(U' ', static_cast<std::size_t>(width));
                if (cut == std::u32string::npos || cut == 0) cut = static_cast<std::size_t>(width);
                line = para.substr(0, cut);
                para.erase(0, cut);
                while (!para.empty() && para[0] == ' ') para.erase(0, 1);
            }
            const int x = center ? (width - static_cast<int>(line.size())) / 2 : 0;
            out.emplace_back(std::max(x, 0), line);
        } while (!para.empty());
        if (end >= all.size()) break;
        i = end + 1;
    }
    return out;
}

void TStaticText::draw(TDrawSurface& s) {
    s.fill(getExtent(), U' ', TColor::StaticText);
    int y = 0;
    for (const auto& [x, line] : layout(size.x)) {
        // Lines below the bottom of the view are dropped.
        if (y >= size.y) break;
        s.text(x, y, encodeUtf8(line), TColor::StaticText);
        ++y;
    }
}

}  // namespace tui
