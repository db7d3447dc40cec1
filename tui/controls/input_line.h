#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tui/controls/validator.h"
#include "tui/core/view.h"

namespace tui {

// A one-line text field of a fixed capacity in characters. When it takes the
// focus, by Tab or by a click, its whole text is selected, so typing replaces
// it; a click in the field that has the focus places the cursor.
//
// The text is kept as bytes: what setText puts in, text() gives back byte for
// byte, even where it is not UTF-8 (a file name from a directory), and an
// edit keeps the bytes it does not touch. A control character or a byte that
// is not UTF-8 is one character of the line, shown as its escape ("\x1b").
class TInputLine : public TView {
  public:
    TInputLine(const TRect& bounds, int maxLen, std::unique_ptr<TValidator> validator = nullptr);

    void draw(TDrawSurface& surface) override;
    void handleEvent(TEvent& event) override;
    void setState(std::uint16_t aState, bool enable) override;
    void getData(TDataRecord& rec) override;
    void setData(const TDataRecord& rec, std::size_t& index) override;
    bool valid(std::uint16_t command) override;

    bool takesCharacter(char32_t c) override;
    // A field for plain ASCII text takes no other character; such keys go on
    // to the rest of the window.
    void setAsciiOnly(bool asciiOnly) { asciiOnly_ = asciiOnly; }

    // Whether a text differs from what the field was given to edit; such a
    // text is drawn in a face of its own (InputChanged, InputChangedFocused).
    using TChangedTest = std::function<bool(const std::string& text)>;
    void setChangedTest(TChangedTest test) { changedTest_ = std::move(test); }

    void setValidator(std::unique_ptr<TValidator> validator);
    TValidator* validator() const { return validator_.get(); }

    std::string text() const;
    void setText(const std::string& bytes);
    void selectAll(bool enable);
    int maxLen() const { return maxLen_; }
    int cursorPos() const { return curPos_; }
    bool hasSelection() const { return selStart_ < selEnd_; }

  private:
    bool insertChar(char32_t c);
    // The text with `c` typed at the cursor (over the selection); `pos` is where it went.
    std::u32string withChar(char32_t c, int& pos) const;
    void deleteSelection();
    bool acceptable(const std::u32string& candidate);
    void adjustView();
    // Screen cells taken by a character, and by the characters from..to-1.
    static int cellsOf(char32_t c);
    int cellsBetween(int from, int to) const;

    std::u32string data_;
    int maxLen_;
    int curPos_ = 0;
    int firstPos_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
    std::unique_ptr<TValidator> validator_;
    TChangedTest changedTest_;
    bool asciiOnly_ = false;
};

}  // namespace tui
