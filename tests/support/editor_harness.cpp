/*
 * Drives the party editor from a script of keys and checks on an in-memory terminal, over a sample
 * party computed from character, screen and value numbers. The constructor builds the editor and
 * fills the session; the input helpers then only queue steps, which runLoop or runFlow plays. The
 * same sample names serve the session's table and the bytes of a whole saved game.
 */
#include "tests/support/editor_harness.h"

#include "app/changes_window.h"
#include "app/navigation.h"
#include "savegame/layout.h"
#include "savegame/party_loader.h"
#include "savegame/party_table.h"
#include "screens/char_screen.h"
#include "tests/support/script.h"
#include "tui/core/keys.h"

namespace test {

using namespace tui;

EditorHarness::EditorHarness() {
    // Queued before the editor is built, so the key is already waiting when the notice asks for
    // it.
    backend.pushKey(kbEnter);  // the start notice
    editor = std::make_unique<app::TEditorApp>(backend, session);
    loadSampleParty();
}

EditorHarness::~EditorHarness() {
    // Steps added but never run (a script without a run, or after it) fail too.
    if (!leftoverAllowed_) ExpectScriptUsedUp(backend);
    backend.clear();
    editor.reset();
}

std::string EditorHarness::sampleText(int charNo, int screen, int k) {
    const int max = savegame::FieldMaximum(screen);
    // The remainder keeps the value within 0 to max: character 1, screen 1, k 1 gives 13, which a
    // maximum of 9 turns into 3.
    return std::to_string((charNo * 7 + screen * 5 + k) % (max + 1));
}

std::string EditorHarness::sampleName(int charNo) {
    static const char* const names[] = {"ALDRIC", "BRONWEN", "CASIMIR",
                                        "DELPHA", "EMRYS",   "FENELLA"};
    // Characters count from 1 and the array from 0, so charNo must be 1 to 6.
    return names[charNo - 1];
}

std::vector<std::uint8_t> EditorHarness::sampleGame(
    std::size_t size, std::size_t base, const std::function<std::uint8_t(std::size_t)>& filler,
    const std::function<std::uint8_t(int, int, int)>& value) {
    std::vector<std::uint8_t> bytes(size);
    // The filler goes in first, because the names and values below overwrite parts of it.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = filler(i);
    for (int c = 1; c <= savegame::PartySize; ++c) {
        // Character 1 starts at base, character 3 two blocks later; size must cover all the
        // blocks, as the writes are not bounds-checked.
        const std::size_t block =
            base + static_cast<std::size_t>(savegame::CharBlockSize * (c - 1));
        const std::string name = sampleName(c);
        std::copy(name.begin(), name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(block));
        bytes[block + name.size()] = 0;
        for (int s = 1; s <= savegame::ScreenCount; ++s)
            for (int k = 1; k <= savegame::FieldCount(s); ++k)
                bytes[block + static_cast<std::size_t>(savegame::FieldOffset(s, k))] =
                    value(c, s, k);
    }
    return bytes;
}

void EditorHarness::loadSampleParty() {
    // Must precede the loop, which reads CharOffset to place each value.
    savegame::SetCharOffsets(session, 1000);
    session.LoadedParty.Clear();
    for (int c = 1; c <= savegame::PartySize; ++c) {
        session.PartyText[c].Name = sampleName(c);
        for (int s = 1; s <= savegame::ScreenCount; ++s) {
            auto group = savegame::GroupOf(session.PartyText[c], s);
            for (int k = 1; k <= static_cast<int>(group.size()); ++k) {
                group[static_cast<std::size_t>(k - 1)] = sampleText(c, s, k);
                session.LoadedParty.Begin(session.CharOffset[c] + savegame::FieldOffset(s, k));
                session.LoadedParty.Add(static_cast<std::uint8_t>(std::stoi(sampleText(c, s, k))));
            }
        }
    }
}

void EditorHarness::openFirstScreen() { editor->StartEditing(1); }

void EditorHarness::runLoop(Where where) {
    // The qualified call bypasses any override of run in the editor, so this plays the plain event
    // loop, while runFlow calls the editor's own run.
    RunScript(
        backend, [this] { editor->TApplication::run(); }, where);
}

bool EditorHarness::runFlow(Leftover leftover, Where where) {
    try {
        editor->run();
    } catch (const TScriptExhausted&) {
        return false;
    }
    // Kept for the destructor, which would otherwise report the permitted leftovers.
    leftoverAllowed_ = leftover == Leftover::allowed;
    if (!leftoverAllowed_) ExpectScriptUsedUp(backend, where);
    return true;
}

void EditorHarness::retype(const std::string& text, Where where) {
    key(kbEnd, where);
    // Backspace deletes leftwards, hence End first; eight presses empty a field of up to eight
    // characters.
    for (int i = 0; i < 8; ++i) key(kbBack, where);
    type(text, where);
}

void EditorHarness::expectCriticalError(const std::string& words, Where where) {
    check(
        [this, words] {
            EXPECT_NE(screen().find("Critical Error"), std::string::npos) << screen();
            EXPECT_NE(screen().find(words), std::string::npos) << screen();
        },
        where);
}

void EditorHarness::changeFirstItemAndEnd(const std::string& value, Where where) {
    type("aldric", where);
    key(kbAltD, where);
    retype(value, where);
    key(kbAltX, where);
    for (int i = 0; i < 3; ++i) answerBox(nullptr, where);
}

}  // namespace test
