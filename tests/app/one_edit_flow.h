// The editor's whole flow for one edit: the saved game GAME chosen (typed in
// the file dialog, where it must be listed, unless given), ALDRIC's party
// found, one value changed and new.dbs written.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/editor_harness.h"
#include "tui/core/keys.h"

namespace test {

// False when the flow asked for more input than it was given.
inline bool RunOneEdit(EditorHarness& h, const std::string& game, bool given) {
    if (given) {
        h.editor->GivenSaveGame = game;
    } else {
        h.check([&] { EXPECT_NE(h.screen().find(game), std::string::npos) << h.screen(); });
        h.type(game);
        h.key(tui::kbEnter);
    }
    h.changeFirstItemAndEnd("77");
    return h.runFlow();
}

}  // namespace test
