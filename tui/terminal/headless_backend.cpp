#include "tui/terminal/headless_backend.h"

#include "tui/core/commands.h"
#include "tui/core/text.h"

namespace tui {

THeadlessBackend::THeadlessBackend(TPoint size) : size_(size), screen_(size) {}

void THeadlessBackend::flush(const TScreenBuffer& screen, TPoint cursor, bool cursorVisible) {
    ++flushes_;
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
    for (;;) {
        if (script_.empty()) throw TScriptExhausted();
        Step step = std::move(script_.front());
        script_.pop_front();
        if (auto* e = std::get_if<TEvent>(&step)) {
            event = *e;
            return;
        }
        std::get<std::function<void()>>(step)();
    }
}

void THeadlessBackend::push(const TEvent& event) { script_.emplace_back(event); }
void THeadlessBackend::pushKey(std::uint16_t keyCode) { push(TEvent::key(keyCode)); }

void THeadlessBackend::pushText(std::string_view utf8) {
    for (char32_t c : decodeUtf8(utf8)) push(TEvent::character(c));
}

void THeadlessBackend::pushCommand(std::uint16_t command) { push(TEvent::command(command)); }

void THeadlessBackend::pushClick(TPoint where) {
    push(TEvent::mouseEvent(evMouseDown, where));
    push(TEvent::mouseEvent(evMouseUp, where, 0));
}

void THeadlessBackend::then(std::function<void()> fn) { script_.emplace_back(std::move(fn)); }

void THeadlessBackend::resize(TPoint size) {
    size_ = size;
    push(TEvent::broadcast(cmScreenChanged));
}

}  // namespace tui
