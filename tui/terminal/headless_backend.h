#pragma once

#include <deque>
#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <variant>

#include "tui/core/backend.h"

namespace tui {

// Thrown when a scripted run asks for an event and the script has none left.
class TScriptExhausted : public std::runtime_error {
  public:
    TScriptExhausted() : std::runtime_error("headless script exhausted") {}
};

// An in-memory terminal: the screen is a buffer of cells, input is a script
// of events and callbacks. A callback runs when its turn comes, after the
// screen has been brought up to date, so it can read the screen and add steps.
// Every step remembers where in the source it was added, so that a script
// that is not used up can say which step was left.
class THeadlessBackend : public TBackend {
  public:
    using Where = std::source_location;

    explicit THeadlessBackend(TPoint size = {80, 25});

    TPoint size() const override { return size_; }
    void flush(const TScreenBuffer& screen, TPoint cursor, bool cursorVisible) override;
    void nextEvent(TEvent& event) override;
    bool eighthBitAlt() const override { return eighthBitAlt_; }
    // Plays a terminal in a locale without U+00C0..U+00FF (the C locale),
    // where such a character may be an Alt letter; by default it is UTF-8.
    void setEighthBitAlt(bool on) { eighthBitAlt_ = on; }

    // Script building.
    void push(const TEvent& event, Where where = Where::current());
    void pushKey(std::uint16_t keyCode, Where where = Where::current());
    void pushText(std::string_view utf8, Where where = Where::current());
    void pushCommand(std::uint16_t command, Where where = Where::current());
    void pushClick(TPoint at, Where where = Where::current());
    void then(std::function<void()> fn, Where where = Where::current());
    std::size_t pending() const { return script_.size(); }
    void clear() { script_.clear(); }
    // The next step, numbered from 1 over the whole script: what it is and
    // where it was added ("step 4: key 0x3d00 (flow_test.cpp:87)"); "" when none is left.
    std::string nextStep() const;

    // Resizes the terminal when the script gets there; the program then sees
    // cmScreenChanged.
    void resize(TPoint size, Where where = Where::current());
    // Resizes the terminal at once, as during long work that reads no
    // events: takeResize() takes it in, or else the next event is
    // cmScreenChanged.
    void resizeNow(TPoint size);
    bool takeResize() override;

    // What the last flush showed.
    const TScreenBuffer& screen() const { return screen_; }
    std::string row(int y) const { return screen_.rowText(y); }
    std::string text() const { return screen_.text(); }
    bool contains(std::string_view s) const { return text().find(s) != std::string::npos; }
    TPoint cursor() const { return cursor_; }
    bool cursorVisible() const { return cursorVisible_; }
    // Number of cells that differed from the previous flush, summed over all flushes.
    long changedCells() const { return changedCells_; }
    int flushes() const { return flushes_; }

  private:
    TPoint size_;
    TScreenBuffer screen_;
    TPoint cursor_;
    bool cursorVisible_ = false;
    bool eighthBitAlt_ = false;
    bool resizePending_ = false;
    long changedCells_ = 0;
    int flushes_ = 0;
    struct Step {
        std::variant<TEvent, std::function<void()>> action;
        Where where;
    };
    std::deque<Step> script_;
    std::size_t taken_ = 0;
};

}  // namespace tui
