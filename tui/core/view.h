#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tui/core/cell_buffer.h"
#include "tui/core/commands.h"
#include "tui/core/event.h"
#include "tui/core/geometry.h"

namespace tui {

class TGroup;

// A dialog's data record: one text per data-carrying view, in insertion order.
using TDataRecord = std::vector<std::string>;

enum : std::uint16_t {
    sfVisible = 0x001,
    sfCursorVis = 0x002,
    sfShadow = 0x008,
    sfActive = 0x010,
    sfSelected = 0x020,
    sfFocused = 0x040,
    sfDragging = 0x080,
    sfDisabled = 0x100,
    sfModal = 0x200,
};

enum : std::uint16_t {
    ofSelectable = 0x001,
    ofTopSelect = 0x002,
    ofFirstClick = 0x004,
    ofPreProcess = 0x010,
    ofPostProcess = 0x020,
    ofCenterX = 0x100,
    ofCenterY = 0x200,
    ofCentered = 0x300,
};

enum : std::uint8_t {
    gfGrowLoX = 0x01,
    gfGrowLoY = 0x02,
    gfGrowHiX = 0x04,
    gfGrowHiY = 0x08,
    gfGrowAll = 0x0F,
};

enum : std::uint16_t { hcNoContext = 0 };

// The base of everything on the screen. Views are owned by their group and
// cannot be copied; owner is a plain back link.
class TView {
  public:
    explicit TView(const TRect& bounds);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    // Geometry, relative to the owner.
    TRect getBounds() const;
    TRect getExtent() const;
    void setBounds(const TRect& bounds);
    virtual void changeBounds(const TRect& bounds);
    void locate(TRect bounds);
    void moveTo(int x, int y);
    virtual void sizeLimits(TPoint& min, TPoint& max);
    // New bounds after the owner's size changed by delta, following growMode.
    virtual void calcBounds(TRect& bounds, TPoint delta);
    TPoint makeGlobal(TPoint p) const;
    TPoint makeLocal(TPoint p) const;
    bool containsMouse(const TEvent& event) const;

    virtual void draw(TDrawSurface& surface);

    virtual void setState(std::uint16_t aState, bool enable);
    bool getState(std::uint16_t aState) const { return (state & aState) == aState; }
    void show();
    void hide();
    void select();
    void setCursor(int x, int y);
    void showCursor();
    void hideCursor();

    virtual void handleEvent(TEvent& event);
    // Whether a key typing `c` would be taken as that character here; none
    // but text fields take characters. The program asks the focused view
    // when a character may also stand for a key (see TProgram::getEvent).
    virtual bool takesCharacter(char32_t c);
    void clearEvent(TEvent& event);
    virtual void getEvent(TEvent& event);
    virtual void putEvent(const TEvent& event);
    // Reads events until one of mask (or a mouse release) arrives; false on the release.
    bool mouseEvent(TEvent& event, std::uint16_t mask);
    virtual void endModal(std::uint16_t command);
    virtual std::uint16_t execute();

    virtual void getData(TDataRecord& rec);
    virtual void setData(const TDataRecord& rec, std::size_t& index);
    virtual bool valid(std::uint16_t command);
    // Runs just before the view is destroyed by its owner, while it is still in place.
    virtual void shutDown();

    // The one global set of enabled commands.
    static bool commandEnabled(std::uint16_t command);
    static void enableCommands(const TCommandSet& commands);
    static void disableCommands(const TCommandSet& commands);
    static void enableCommand(std::uint16_t command);
    static void disableCommand(std::uint16_t command);
    static TCommandSet getCommands();
    static void setCommands(const TCommandSet& commands);
    static void resetCommands();
    // True once after every change of the set, for the program to broadcast it.
    static bool takeCommandSetChanged();

    TGroup* owner = nullptr;
    TPoint origin;
    TPoint size;
    TPoint cursor;
    std::uint8_t growMode = 0;
    std::uint16_t helpCtx = hcNoContext;
    std::uint16_t state = sfVisible;
    std::uint16_t options = 0;
    std::uint16_t eventMask = 0xFFFF;

  private:
    static TCommandSet curCommandSet;
    static bool commandSetChanged;
};

}  // namespace tui
