// A real terminal for the end-to-end tests: a private tmux server (own socket,
// no configuration file) with one 80x25 pane, in a fresh working directory.
// The server and the directory go away with the object.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace e2e {

inline constexpr std::chrono::milliseconds kWaitTimeout{10000};
inline constexpr std::chrono::milliseconds kPollInterval{20};

using test::RunProgram;

// One capture of the pane: a row per line, a character per column.
class TScreen {
  public:
    TScreen() = default;
    explicit TScreen(std::string_view captured);

    int Height() const { return static_cast<int>(rows_.size()); }
    std::string Row(int row) const;                        // whole row (trailing blanks cut)
    std::string Cells(int row, int col, int width) const;  // WIDTH columns from COL
    bool Contains(std::string_view text) const;
    int FindRow(std::string_view text) const;  // first row holding TEXT, or -1
    // Column of the first (or last) TEXT on ROW, or -1.
    int FindColumn(int row, std::string_view text, bool last = false) const;
    std::string Text() const;  // all rows, for failure messages

  private:
    std::vector<std::u32string> rows_;
};

class TTmuxSession {
  public:
    TTmuxSession();
    ~TTmuxSession();
    TTmuxSession(const TTmuxSession&) = delete;
    TTmuxSession& operator=(const TTmuxSession&) = delete;

    // Whether a usable tmux is on PATH; WHY says what is wrong when not.
    static bool Available(std::string& why);

    const std::filesystem::path& Dir() const { return dir_.Path(); }

    // Starts the server with COMMAND (run by /bin/sh) in the pane. The pane
    // stays after COMMAND ends so its last screen can still be read.
    ::testing::AssertionResult Start(const std::string& command, int width = 80, int height = 25);

    // Key names as tmux knows them: "Enter", "Escape", "Tab", "BTab", "F3",
    // "M-x", "M-F3" ...
    void Keys(std::initializer_list<std::string_view> keys);
    void Type(std::string_view text);  // literal text

    // Gives the pane's terminal a new size, as a user resizing the window does.
    void Resize(int width, int height);

    // Ends the server and with it the pane's terminal, as a closed terminal window does.
    void KillServer();

    TScreen Capture() const;
    // The pane's history (lines scrolled off the top) followed by its screen.
    TScreen CaptureWithHistory() const;
    std::string Format(std::string_view format) const;  // display-message -p
    // The look of the cell at (COL, ROW) as the pane shows it: foreground,
    // background and the attributes set, as "fg/bg/attrs" ("231/19/", "0/6/r"),
    // colours as tmux reports them, attributes b(old) u(nderline) r(everse).
    std::string StyleAt(int col, int row) const;

    ::testing::AssertionResult WaitFor(const std::function<bool(const TScreen&)>& done,
                                       std::string_view what,
                                       std::chrono::milliseconds timeout = kWaitTimeout) const;
    ::testing::AssertionResult WaitForText(std::string_view text,
                                           std::chrono::milliseconds timeout = kWaitTimeout) const;
    ::testing::AssertionResult WaitForFile(const std::filesystem::path& path,
                                           std::chrono::milliseconds timeout = kWaitTimeout) const;

  private:
    std::vector<std::string> Tmux(std::initializer_list<std::string_view> args) const;

    testing_support::TTempDir dir_{"partyedit-e2e"};
    std::string socket_;
    std::string socketPath_;
    bool started_ = false;
};

// Reads a whole file; empty when missing.
std::string ReadText(const std::filesystem::path& path);
std::vector<unsigned char> ReadBytes(const std::filesystem::path& path);

}  // namespace e2e
