/*
 * Runs a program in a real xterm on a private X server, drives it with xdotool and follows its
 * output through xterm's log file. Start brings up the server, checks that the display it reached
 * is the right one, spawns xterm, waits for its window and measures the cells; the later input
 * calls depend on the display, window and cell size stored then. Key, Type and Drag send input,
 * and WaitForLog polls the log for the answer. Both child processes are started by Spawn and ended
 * by Stop, which also marks them as gone.
 */
#include "tests/e2e/xterm_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace e2e {

namespace {

// Runs ARGV in the background with ENV added; -1 when it cannot start. KEEP
// is a descriptor the child keeps as descriptor 3.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::filesystem::path& dir, int keep = -1) {
    // Only a failing fork gives -1; a program that cannot be executed still has a pid, and the
    // parent notices through what is missing later, such as a display number or a window.
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int null = open("/dev/null", O_RDWR);
    // Xvfb writes to Xvfb.err and xterm to xterm.err, the files Start quotes in its failures;
    // appending keeps the output of earlier attempts.
    const int errors =
        open((dir / (argv[0] + ".err")).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(errors >= 0 ? errors : null, STDERR_FILENO);
    if (keep >= 0) dup2(keep, 3);
    // _exit skips the exit handlers and stdio buffers the child copied from the test program,
    // which must not run or be flushed twice.
    if (chdir(dir.c_str()) != 0) _exit(126);
    // putenv keeps the pointer instead of copying; env stays alive until execvp replaces the
    // process.
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

void Stop(pid_t& pid) {
    // The guard matters: kill with 0 or -1 would signal a whole process group or every process the
    // user may signal.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// The screen size of our X server, "WIDTH HEIGHT" as xdotool prints it.
constexpr const char* kServerSize = "1237 983";

}  // namespace

::testing::AssertionResult TXtermSession::StartServer() {
    int fds[2];
    if (pipe(fds) != 0) return ::testing::AssertionFailure() << "pipe";
    // The server writes its display number to descriptor 3 once it takes
    // clients; it does not reset (refusing clients for a moment) when the
    // last one leaves.
    server_ = Spawn(
        {"Xvfb", "-displayfd", "3", "-screen", "0", "1237x983x24", "-nolisten", "tcp", "-noreset"},
        {}, dir_, fds[1]);
    // With the parent's copy of the write end open, read would never report end of file if Xvfb
    // died early.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Stops at the newline, not at end of file, as the server may hold the pipe open. The 10
    // seconds count for each character, not for the whole number.
    while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1) break;
        number += c;
    }
    close(fds[0]);
    // A number without its newline may be cut short, 1 instead of 12, so it is refused.
    if (number.empty() || number.back() != '\n')
        return ::testing::AssertionFailure() << "Xvfb did not start";
    number.pop_back();
    display_ = ":" + number;
    return ::testing::AssertionSuccess();
}

TXtermSession::TXtermSession(std::filesystem::path dir) : dir_(std::move(dir)) {}

TXtermSession::~TXtermSession() {
    // xterm is a client of the server, so it goes first.
    Stop(xterm_);
    Stop(server_);
}

bool TXtermSession::Available(std::string& why) {
    for (const char* program : {"Xvfb", "xterm", "xdotool"}) {
        if (RunProgram({"sh", "-c", std::string("command -v ") + program}).status != 0) {
            why = std::string(program) +
                  " is not installed; the xterm end-to-end tests need the Debian packages "
                  "xvfb, xterm and xdotool";
            return false;
        }
    }
    return true;
}

::testing::AssertionResult TXtermSession::Start(const std::string& command,
                                                const std::string& locale, int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
    // Another X server may answer on the number ours was given (one whose lock
    // file was removed): only a server of our unusual size is ours.
    for (int attempt = 0; attempt < 3 && display_.empty(); ++attempt) {
        if (auto r = StartServer(); !r) return r;
        const std::string size =
            RunProgram({"env", "DISPLAY=" + display_, "xdotool", "getdisplaygeometry"}).out;
        // A prefix test, since the output goes on with a newline. On a mismatch the cleared
        // display_ lets the loop try again, at most three times in all.
        if (size.rfind(kServerSize, 0) != 0) {
            Stop(server_);
            display_.clear();
        }
    }
    if (display_.empty())
        return ::testing::AssertionFailure()
               << "no X server of our own; Xvfb said: " << ReadText(dir_ / "Xvfb.err");

    const std::string geometry = std::to_string(cols) + "x" + std::to_string(rows);
    xterm_ =
        Spawn({"xterm", "-geometry", geometry, "-l", "-lf", (dir_ / "xterm.log").string(), "-e",
               "/bin/sh", "-c", command},
              {"DISPLAY=" + display_, "HOME=" + dir_.string(), "XENVIRONMENT=/dev/null",
               "XAPPLRESDIR=/nonexistent", "LANG=" + locale, "LC_ALL=" + locale, "ESCDELAY=25"},
              dir_);
    if (xterm_ < 0) return ::testing::AssertionFailure() << "xterm did not start";
    // An X server and an xterm start slowly on a loaded machine: wait longer.
    const auto deadline = std::chrono::steady_clock::now() + 3 * kWaitTimeout;
    while (window_.empty() && std::chrono::steady_clock::now() < deadline) {
        const test::TRunResult run = RunProgram({"env", "DISPLAY=" + display_, "xdotool", "search",
                                                 "--onlyvisible", "--class", "xterm"});
        if (run.status == 0 && !run.out.empty())
            window_ = run.out.substr(0, run.out.find('\n'));
        else
            std::this_thread::sleep_for(kPollInterval);
    }
    if (window_.empty())
        return ::testing::AssertionFailure() << "no xterm window appeared on " << display_
                                             << "; xterm said: " << ReadText(dir_ / "xterm.err")
                                             << "; Xvfb said: " << ReadText(dir_ / "Xvfb.err");
    // No window manager: the window under the pointer has the keyboard.
    Xdotool({"windowfocus", "--sync", window_});
    Xdotool({"mousemove", "--window", window_, "5", "5"});
    return WindowGeometry();
}

::testing::AssertionResult TXtermSession::WindowGeometry() {
    const std::string out = RunProgram({"env", "DISPLAY=" + display_, "xdotool",
                                        "getwindowgeometry", "--shell", window_})
                                .out;
    int width = 0;
    int height = 0;
    for (std::size_t at = 0; at < out.size();) {
        std::size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(at, end - at);
        if (line.rfind("WIDTH=", 0) == 0) width = std::atoi(line.c_str() + 6);
        if (line.rfind("HEIGHT=", 0) == 0) height = std::atoi(line.c_str() + 7);
        at = end + 1;
    }
    // xterm's inner border is 2 pixels on every side by default.
    cellWidth_ = (width - 4) / cols_;
    cellHeight_ = (height - 4) / rows_;
    // Missing lines leave the sizes at 0, and (0 - 4) / 80 truncates to 0, so unreadable output
    // ends up here too.
    if (cellWidth_ <= 0 || cellHeight_ <= 0)
        return ::testing::AssertionFailure() << "no window geometry in: " << out;
    return ::testing::AssertionSuccess();
}

void TXtermSession::Xdotool(std::initializer_list<std::string_view> args) const {
    std::vector<std::string> argv = {"env", "DISPLAY=" + display_, "xdotool"};
    for (const std::string_view a : args) argv.emplace_back(a);
    if (const test::TRunResult run = RunProgram(argv); run.status != 0)
        ADD_FAILURE() << "xdotool failed: " << run.err;
}

void TXtermSession::Key(std::string_view keys) { Xdotool({"key", "--clearmodifiers", keys}); }

void TXtermSession::Type(std::string_view text) { Xdotool({"type", text}); }

void TXtermSession::Drag(int col, int row, int toCol, int toRow) {
    auto move = [&](int c, int r) {
        // Aims at the middle of the cell: with cells 6 pixels wide, column 37 is at 2 + 222 + 3 =
        // 227.
        const std::string x = std::to_string(2 + c * cellWidth_ + cellWidth_ / 2);
        const std::string y = std::to_string(2 + r * cellHeight_ + cellHeight_ / 2);
        Xdotool({"mousemove", "--window", window_, x, y});
    };
    move(col, row);
    Xdotool({"mousedown", "1"});
    while (col != toCol || row != toRow) {
        // The difference of the two comparisons is -1, 0 or 1, so both axes close in together:
        // from (37, 2) to (33, 3) the pointer visits (36, 3), (35, 3), (34, 3) and (33, 3).
        col += (toCol > col) - (toCol < col);
        row += (toRow > row) - (toRow < row);
        move(col, row);
    }
    Xdotool({"mouseup", "1"});
}

std::string TXtermSession::Log() const { return ReadText(dir_ / "xterm.log"); }

::testing::AssertionResult TXtermSession::WaitForLog(std::string_view text, std::size_t from,
                                                     std::size_t* found,
                                                     std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The log grows while the program runs, so it is read again in full on every round.
        const std::string log = Log();
        const std::size_t at = log.find(text, from);
        if (at != std::string::npos) {
            // Written on success only, so a caller's offset survives a timeout.
            if (found != nullptr) *found = at;
            return ::testing::AssertionSuccess();
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return ::testing::AssertionFailure()
                   << "waited " << timeout.count() << " ms for \"" << text
                   << "\" in the xterm log; it holds " << log.size() << " bytes";
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace e2e
