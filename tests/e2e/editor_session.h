// Drives the real editor in a tmux pane: a generated saved game in the working
// directory, the editor run by a small wrapper shell that records the terminal
// settings before and after, the editor's PID, its exit status and stderr.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace e2e {

// Layout of the party in the generated file.
inline constexpr std::size_t kBlockSize = 584;
inline constexpr std::size_t kItemOffset = 184;  // item k at 184 + 12*(k-1)
inline constexpr std::size_t kItemStride = 12;
inline constexpr std::size_t kAttributeOffset = 368;

// Screen geometry of the character window (80x25 terminal).
inline constexpr int kTitleRow = 2;
inline constexpr const char* kNameDialog = "Enter First Character's Name";
inline constexpr int kFirstFieldRow = 5;
inline constexpr int kFieldColumn = 34;
inline constexpr int kStatusRow = 24;

inline constexpr std::string_view kStatusLine =
    " F3 NxtChar  F4 PrvChar  F5 NxtScrn  F6 PrvScrn  F1 Help  F2 Changes";

// The line the editor leaves on stderr when it ends without writing.
inline constexpr std::string_view kNoChangesLine = "partyedit: no changes; nothing written\n";

class TEditorTest : public ::testing::Test {
  protected:
    void SetUp() override;

    // Writes Dir()/FILE with the generator (party at PARTYBASE) and returns its bytes.
    std::vector<unsigned char> MakeSaveGame(const std::string& file, std::size_t partyBase,
                                            unsigned seed);
    // Offset in the file of byte OFFSET of character I's block (I from 1).
    std::size_t At(int character, std::size_t offset) const {
        return partyBase_ + kBlockSize * static_cast<std::size_t>(character - 1) + offset;
    }

    // Where the editor's standard error goes: err.txt (read by Stderr()), or
    // the pane itself. ENV (assignments such as "LANG=C TERM=xterm-mono") goes
    // over the usual environment; the pane is WIDTH by HEIGHT.
    enum class EStderr { File, Terminal };
    ::testing::AssertionResult StartEditor(EStderr stderrTo = EStderr::File,
                                           std::string_view env = {}, int width = 80,
                                           int height = 25);
    // StartEditor with ARGS after the program's name.
    ::testing::AssertionResult StartEditorWith(const std::vector<std::string>& args);
    // Through the start notice and the file dialog (FILE) to the name dialog.
    ::testing::AssertionResult ReachNameDialog(std::string_view file);
    // Through the start notice, the file dialog (FILE) and the name dialog
    // (NAME) to the first character screen, titled TITLE.
    ::testing::AssertionResult OpenParty(std::string_view file, std::string_view name,
                                         std::string_view title);
    // Waits for TEXT on the screen, then presses Enter.
    ::testing::AssertionResult Answer(std::string_view text);
    // Waits until field K of the open screen shows VALUE.
    ::testing::AssertionResult WaitForField(int k, std::string_view value);
    // The text of field K on SCREEN.
    static std::string Field(const TScreen& screen, int k);

    ::testing::AssertionResult WaitForExit(int& status);
    // Alt-X with nothing recorded, through both notices; the editor must end
    // with status 0, nothing on stderr, no new.dbs, and leave the terminal as
    // it found it.
    void QuitWithoutChanges();
    // The editor ends with status 0, the no-changes line on stderr, no new.dbs
    // and the terminal as it was.
    void ExpectEndedWithoutWriting();
    // After Alt-X with VALUES changes recorded: through both notices, the
    // editor ends with status 0 and the line that it wrote them.
    void FinishWithChanges(std::size_t values);
    pid_t EditorPid() const;
    std::string Stderr() const { return ReadText(tmux_.Dir() / "err.txt"); }
    // The line the editor leaves on stderr after writing new.dbs with VALUES changed.
    std::string WroteLine(std::size_t values) const;
    bool Exists(const std::string& file) const {
        return std::filesystem::exists(tmux_.Dir() / file);
    }
    // After the editor ended: the pane's tty has the settings it had before,
    // the alternate screen is left, mouse reporting and keypad mode are off.
    void ExpectTerminalRestored() const;

    TTmuxSession tmux_;
    // The arguments StartEditor gives the editor.
    std::vector<std::string> args_;
    std::size_t partyBase_ = 0;
};

// A value other than ORIGINAL within 0..MAX.
unsigned OtherValue(unsigned original, unsigned max);

}  // namespace e2e
