/*
 * Plays a terminal in memory for scripted runs. The push functions, then() and resize() queue
 * steps in one deque, and nextEvent() takes them from its front, running callbacks on the way
 * until it has an event to hand back. flush() keeps a copy of the last screen, which callbacks can
 * inspect. The size reported to the program is kept apart from that copy, so after a resize the
 * two differ until the next flush.
 */
#include "tui/terminal/headless_backend.h"

#include <cstdio>

#include "tui/core/commands.h"
#include "tui/core/text.h"

namespace tui {

THeadlessBackend::THeadlessBackend(TPoint size) : size_(size), screen_(size) {}

void THeadlessBackend::flush(const TScreenBuffer& screen, TPoint cursor, bool cursorVisible) {
    ++flushes_;
    // Across a size change cells have no fixed counterpart, so such a flush adds nothing to the
    // changed cells, though it is counted as a flush.
    if (screen.size() == screen_.size()) {
        for (int y = 0; y < screen.size().y; ++y)
            for (int x = 0; x < screen.size().x; ++x)
                if (!(screen.at(x, y) == screen_.at(x, y))) ++changedCells_;
    }
    screen_ = screen;
    cursor_ = cursor;
    cursorVisible_ = cursorVisible;
}

void THeadlessBackend::nextEvent(TEvent& event) {
    // A resize made by resizeNow() goes ahead of the script and uses up no step.
    if (takeResize()) {
        event = TEvent::broadcast(cmScreenChanged);
        return;
    }
    for (;;) {
        if (script_.empty()) throw TScriptExhausted();
        // The step leaves the queue before it runs, so a callback may add steps or clear the
        // script without destroying itself.
        Step step = std::move(script_.front());
        script_.pop_front();
        ++taken_;
        if (auto* e = std::get_if<TEvent>(&step.action)) {
            event = *e;
            return;
        }
        std::get<std::function<void()>>(step.action)();
    }
}

void THeadlessBackend::push(const TEvent& event, Where where) {
    script_.push_back(Step{event, where});
}

void THeadlessBackend::pushKey(std::uint16_t keyCode, Where where) {
    push(TEvent::key(keyCode), where);
}

void THeadlessBackend::pushText(std::string_view utf8, Where where) {
    // Each character is a step of its own: "abc" takes three step numbers, all with the same
    // source position.
    for (char32_t c : decodeUtf8(utf8)) push(TEvent::character(c), where);
}

void THeadlessBackend::pushCommand(std::uint16_t command, Where where) {
    push(TEvent::command(command), where);
}

void THeadlessBackend::pushClick(TPoint at, Where where) {
    push(TEvent::mouseEvent(evMouseDown, at), where);
    push(TEvent::mouseEvent(evMouseUp, at, 0), where);
}

void THeadlessBackend::then(std::function<void()> fn, Where where) {
    script_.push_back(Step{std::move(fn), where});
}

namespace {
std::string describe(const TEvent& e) {
    char buf[64];
    switch (e.what) {
        case evKeyDown:
            if (e.keyDown.charCode >= 0x20 && e.keyDown.charCode < 0x7F)
                std::snprintf(buf, sizeof buf, "character '%c'",
                              static_cast<char>(e.keyDown.charCode));
            else
                std::snprintf(buf, sizeof buf, "key 0x%04x", e.keyDown.keyCode);
            break;
        case evCommand:
            std::snprintf(buf, sizeof buf, "command %u", e.message.command);
            break;
        case evBroadcast:
            std::snprintf(buf, sizeof buf, "broadcast %u", e.message.command);
            break;
        default:
            std::snprintf(buf, sizeof buf, "mouse event 0x%x at (%d, %d)", e.what, e.mouse.where.x,
                          e.mouse.where.y);
            break;
    }
    return buf;
}
}  // namespace

std::string THeadlessBackend::nextStep() const {
    if (script_.empty()) return {};
    const Step& step = script_.front();
    const auto* e = std::get_if<TEvent>(&step.action);
    std::string file = step.where.file_name();
    if (const auto slash = file.rfind('/'); slash != std::string::npos) file.erase(0, slash + 1);
    // With three steps taken this says "step 4". A resize() counts as two: its callback and the
    // broadcast that puts in.
    return "step " + std::to_string(taken_ + 1) + ": " + (e ? describe(*e) : "check") + " (" +
           file + ":" + std::to_string(step.where.line()) + ")";
}

void THeadlessBackend::resizeNow(TPoint size) {
    size_ = size;
    resizePending_ = true;
}

bool THeadlessBackend::takeResize() {
    // Reading clears the flag, so several resizeNow() calls in a row are reported once, with the
    // last size.
    const bool was = resizePending_;
    resizePending_ = false;
    return was;
}

void THeadlessBackend::resize(TPoint size, Where where) {
    // The terminal takes the size when the script gets there, so that one
    // script can go through several sizes.
    then(
        [this, size, where] {
            size_ = size;
            // At the front, so the program hears of the new size before any step already queued.
            script_.push_front(Step{TEvent::broadcast(cmScreenChanged), where});
        },
        where);
}

}  // namespace tui
