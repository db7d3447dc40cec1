/*
 * Turns progress reports from running work into a percentage box on the desktop. Until the delay
 * has passed a report only checks the clock; the first one after it creates the box, and later
 * ones update it. A null box_ means no box is up.
 */
#include "app/progress_meter.h"

#include <memory>
#include <utility>

#include "tui/controls/desktop.h"
#include "tui/controls/program.h"
#include "tui/controls/progress_box.h"

namespace app {

namespace {
constexpr const char* kTitle = "Please Wait";
}  // namespace

TProgressMeter::TProgressMeter(std::string message, TClock clock)
    : message_(std::move(message)), clock_(std::move(clock)), start_(clock_()) {}

TProgressMeter::~TProgressMeter() { takeBoxDown(); }

rt::TProgress TProgressMeter::reporter() {
    return [this](std::int64_t done, std::int64_t total) { report(done, total); };
}

void TProgressMeter::report(std::int64_t done, std::int64_t total) {
    tui::TProgram* const program = tui::TProgram::application;
    // A total of zero would divide by zero below.
    if (program == nullptr || program->deskTop == nullptr || total <= 0) return;
    // The terminal may change size while the work reads no events.
    program->followResize();
    const bool appearing = box_ == nullptr;
    if (appearing) {
        if (clock_() - start_ < kDelay) return;
        auto box = std::make_unique<tui::TProgressBox>(kTitle, message_);
        box_ = box.get();
        // Ownership moves with the insertion; box_ only borrows the box, so a refused insertion
        // must clear it.
        if (program->insertWindow(std::move(box)) == nullptr) {
            box_ = nullptr;
            return;
        }
    }
    const bool changed = box_->setPercent(static_cast<int>(done * 100 / total));
    // A box that has just gone up needs drawing even when setPercent reports no change.
    if (changed || appearing) program->redraw();
}

void TProgressMeter::finish() {
    if (takeBoxDown()) tui::TProgram::application->redraw();
}

bool TProgressMeter::takeBoxDown() {
    tui::TProgram* const program = tui::TProgram::application;
    if (box_ == nullptr || program == nullptr || program->deskTop == nullptr) return false;
    program->deskTop->destroy(box_);
    // Makes a second call, such as the destructor's after finish(), do nothing.
    box_ = nullptr;
    return true;
}

}  // namespace app
