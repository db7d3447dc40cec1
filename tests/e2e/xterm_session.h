// A real xterm for what tmux hides: how xterm itself sends Alt keys and mouse
// drags. A private X server (Xvfb, its display number chosen by the server
// itself, so parallel runs do not collide) with one xterm of default
// resources, keys and the mouse driven with xdotool. xterm logs everything
// the program writes; tests wait for text in that log. Everything goes away
// with the object.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/e2e/tmux_session.h"

namespace e2e {

class TXtermSession {
  public:
    // DIR is the working directory (and HOME, so no one's X resources apply).
    explicit TXtermSession(std::filesystem::path dir);
    ~TXtermSession();
    TXtermSession(const TXtermSession&) = delete;
    TXtermSession& operator=(const TXtermSession&) = delete;

    // Whether Xvfb, xterm and xdotool are on PATH; WHY names what is missing.
    static bool Available(std::string& why);

    // Starts the X server and an xterm of COLS by ROWS running COMMAND (by
    // /bin/sh) in the working directory under LOCALE, and gives it the keyboard.
    ::testing::AssertionResult Start(const std::string& command,
                                     const std::string& locale = "C.UTF-8", int cols = 80,
                                     int rows = 25);

    // xdotool key names: "Return", "alt+d", "alt+x", "Tab" ...
    void Key(std::string_view keys);
    void Type(std::string_view text);
    // Presses the left button on cell (COL, ROW), moves it to (TO_COL, TO_ROW)
    // a cell at a time, and releases it there (cells from 0).
    void Drag(int col, int row, int toCol, int toRow);

    // What the program wrote to the terminal so far.
    std::string Log() const;
    // Waits until TEXT is in the log after offset FROM; FOUND is where.
    ::testing::AssertionResult WaitForLog(std::string_view text, std::size_t from,
                                          std::size_t* found = nullptr,
                                          std::chrono::milliseconds timeout = kWaitTimeout) const;

  private:
    ::testing::AssertionResult StartServer();
    void Xdotool(std::initializer_list<std::string_view> args) const;
    ::testing::AssertionResult WindowGeometry();

    std::filesystem::path dir_;
    std::string display_;
    std::string window_;
    pid_t server_ = -1;
    pid_t xterm_ = -1;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int cols_ = 0;
    int rows_ = 0;
};

}  // namespace e2e
