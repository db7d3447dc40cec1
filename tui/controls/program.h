#pragma once

#include <deque>
#include <memory>

#include "tui/core/backend.h"
#include "tui/core/group.h"

namespace tui {

class TDeskTop;
class TDialog;
class TMenuBar;
class TStatusLine;
class TWindow;

// The whole screen: menu bar, desktop and status line, and the event loop.
// A derived program calls initViews() at the end of its constructor, when
// its own initStatusLine, initMenuBar and initDesktop can be called.
class TProgram : public TGroup {
  public:
    explicit TProgram(TBackend& backend);
    ~TProgram() override;

    void initViews();
    virtual std::unique_ptr<TStatusLine> initStatusLine(const TRect& r);
    // Where the status line goes in the program's extent r: its last row.
    static TRect statusLineBounds(const TRect& r);
    virtual std::unique_ptr<TMenuBar> initMenuBar(const TRect& r);
    virtual std::unique_ptr<TDeskTop> initDesktop(const TRect& r);

    virtual void run();
    void handleEvent(TEvent& event) override;
    void getEvent(TEvent& event) override;
    void putEvent(const TEvent& event) override;
    void eventError(TEvent& event) override;

    // Puts a window on the desktop, centred if it asks; null when refused.
    TWindow* insertWindow(std::unique_ptr<TWindow> window);
    // Asks for a view to go: it is hidden at once (the focus moves on) and
    // destroyed by the program's event loop after the event being handled,
    // never while one of its handlers may still be running.
    void destroyLater(TView* view);
    // Runs a dialog modally on the desktop: data fills it first and receives
    // its record unless it was cancelled. The dialog is destroyed afterwards.
    std::uint16_t executeDialog(std::unique_ptr<TDialog> dialog, TDataRecord* data);

    // The smallest terminal the program's windows are made for. While the
    // terminal is smaller, the views keep this size, the screen shows one
    // line saying so, and input other than a change of size is dropped.
    void setMinimumSize(TPoint minimum);
    bool terminalTooSmall() const;

    // The help context of the focused view, for the status line.
    std::uint16_t currentHelpCtx() const;
    // Draws everything and hands it to the backend.
    void redraw();
    // For long work that reads no events (under a progress box): takes in a
    // change of the terminal's size, lays the views out for it and draws them
    // (or says the terminal is too small). False when the size is unchanged.
    bool followResize();
    TBackend& backend() { return backend_; }
    const TScreenBuffer& screenBuffer() const { return buffer_; }

    static TProgram* application;
    TDeskTop* deskTop = nullptr;
    TStatusLine* statusLine = nullptr;
    TMenuBar* menuBar = nullptr;

  protected:
    // Destroys the views asked to go.
    void afterEvent() override;

  private:
    // The steps of getEvent, in their order.
    void announceCommandSetChanges();
    bool takeQueued(TEvent& event);
    // A change of the terminal's size lays the views out again and is used up.
    bool followScreenChange(TEvent& event);
    // While the terminal is too small, input is dropped.
    bool dropWhileTooSmall(TEvent& event);
    void readEighthBitAlt(TEvent& event);
    void routeToStatusLine(TEvent& event);

    void screenChanged();
    // The terminal's size, but at least the minimum.
    TPoint layoutSize() const;
    void drawTooSmall();
    TView* focusedLeaf() const;

    TBackend& backend_;
    TScreenBuffer buffer_;
    TPoint minimumSize_{0, 0};
    std::deque<TEvent> pending_;
    std::vector<TView*> leaving_;
};

class TApplication : public TProgram {
  public:
    explicit TApplication(TBackend& backend) : TProgram(backend) {}
};

}  // namespace tui
