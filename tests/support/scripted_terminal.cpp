/*
 * Queues the answer to a message box and reads the box back from the drawn screen. The readers use
 * fixed screen positions, which hold only once boxShown has found a modal view of the box's size
 * in front.
 */
#include "tests/support/scripted_terminal.h"

#include "tests/support/screen_text.h"
#include "tui/controls/desktop.h"
#include "tui/controls/program.h"
#include "tui/core/keys.h"

namespace test {

using namespace tui;

namespace {
// Where a message box stands on an 80 by 25 screen.
constexpr int kBoxLeft = 20, kBoxTop = 8, kBoxWidth = 40;
}  // namespace

void ScriptedTerminal::answerBox(std::vector<std::string>* seen, Where where) {
    // Queued before Enter, which closes the box. The step runs later, so SEEN must still exist by
    // then.
    check(
        [this, seen] {
            if (seen) seen->push_back(boxText());
        },
        where);
    key(kbEnter, where);
}

bool ScriptedTerminal::boxShown() const {
    const TProgram* program = TProgram::application;
    const TView* top = program && program->deskTop ? program->deskTop->current : nullptr;
    return top && (top->state & sfModal) && top->size == TPoint{kBoxWidth, 9};
}

std::string ScriptedTerminal::boxTitle() const {
    if (!boxShown()) return {};
    return Trim(Cells(row(kBoxTop), kBoxLeft + 5, kBoxWidth - 6));
}

std::string ScriptedTerminal::boxText() const {
    std::string out;
    if (!boxShown()) return out;
    // Screen rows 10 to 13; blank ones are skipped and the others joined by a space.
    for (int y = kBoxTop + 2; y < kBoxTop + 6; ++y) {
        const std::string line = Trim(Cells(row(y), kBoxLeft + 1, kBoxWidth - 2));
        if (line.empty()) continue;
        if (!out.empty()) out += ' ';
        out += line;
    }
    return out;
}

}  // namespace test
