#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tui/core/view.h"

namespace tui {

// A view made of views. It owns its children; their insertion order is the
// order of focus (Tab) and of drawing (the last inserted lies on top).
class TGroup : public TView {
  public:
    enum selectMode { normalSelect, enterSelect, leaveSelect };
    enum phaseType { phFocused, phPreProcess, phPostProcess };

    explicit TGroup(const TRect& bounds);
    ~TGroup() override;

    // Inserts on top and returns the view; a view with ofCenterX/ofCenterY is centred.
    TView* insert(std::unique_ptr<TView> view);
    template <class T>
    T* insertView(std::unique_ptr<T> view) {
        T* raw = view.get();
        insert(std::move(view));
        return raw;
    }
    // Takes a child out without destroying it; the caller gets it back.
    std::unique_ptr<TView> remove(TView* view);
    // shutDown, then take out and delete.
    void destroy(TView* view);

    const std::vector<std::unique_ptr<TView>>& children() const { return children_; }
    TView* firstThat(const std::function<bool(TView&)>& pred) const;
    // Children from the last inserted back to the first, stopping at the first for which pred is
    // true.
    TView* lastThat(const std::function<bool(TView&)>& pred) const;

    void setCurrent(TView* view, selectMode mode);
    void resetCurrent();
    void selectNext(bool forwards);
    void makeTop(TView* view);
    bool focusNext(bool forwards);

    void draw(TDrawSurface& surface) override;
    void handleEvent(TEvent& event) override;
    void setState(std::uint16_t aState, bool enable) override;
    void changeBounds(const TRect& bounds) override;
    bool valid(std::uint16_t command) override;
    void getData(TDataRecord& rec) override;
    void setData(const TDataRecord& rec, std::size_t& index) override;
    void shutDown() override;

    // Runs view as a modal view inside this group until it ends; the view is
    // inserted for the time and handed back to the holder afterwards.
    std::uint16_t execView(std::unique_ptr<TView>& holder);
    std::uint16_t execute() override;
    void endModal(std::uint16_t command) override;
    virtual void eventError(TEvent& event);

    TView* current = nullptr;
    phaseType phase = phFocused;
    std::uint16_t endState = 0;

  protected:
    // Draws the group's own background before its children; nothing by default.
    virtual void drawBackground(TDrawSurface& surface);
    // Runs in this group's own event loop (execute) after each event: no
    // handler of that event is running any more. Nothing by default.
    virtual void afterEvent();

  private:
    void dispatch(TView* view, TEvent& event);
    void dispatchAll(TEvent& event, std::uint16_t withOption);
    TView* findNext(bool forwards) const;

    std::vector<std::unique_ptr<TView>> children_;
};

}  // namespace tui
