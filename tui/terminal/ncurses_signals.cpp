#include "tui/terminal/ncurses_signals.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>

namespace tui::terminal_signals {

volatile std::sig_atomic_t gInCurses = 0;
volatile std::sig_atomic_t gResizePending = 0;
volatile std::sig_atomic_t gSuspendPending = 0;

namespace {

int gWakeRead = -1;
int gWakeWrite = -1;
termios gFoundTermios{};
char gRestore[512];  // bytes that take the terminal out of curses mode
std::size_t gRestoreLength = 0;

constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH};
constexpr std::size_t kSignalCount = sizeof kHandledSignals / sizeof kHandledSignals[0];
struct sigaction gOldActions[kSignalCount];

// xterm mouse reporting off: modes 1002 (button events), 1006 (SGR coordinates)
// and 1000 (clicks).
constexpr const char* kMouseOff = "\033[?1002l\033[?1006l\033[?1000l";

void wake() {
    const char byte = 0;
    if (gWakeWrite >= 0 && write(gWakeWrite, &byte, 1) < 0) {
        // Pipe full: a wake-up is pending anyway.
    }
}

void onFatalSignal(int sig) {
    if (gInCurses) {
        if (write(STDOUT_FILENO, gRestore, gRestoreLength) < 0) {
            // Nothing more can be done from here.
        }
        tcsetattr(STDIN_FILENO, TCSADRAIN, &gFoundTermios);
    }
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);  // delivered with the default action once this handler returns
}

void onSuspendSignal(int) {
    gSuspendPending = 1;
    wake();
}

void onResizeSignal(int) {
    gResizePending = 1;
    wake();
}

void appendRestore(const char* text) {
    for (; *text != '\0' && gRestoreLength < sizeof gRestore; ++text) {
        if (text[0] == '$' && text[1] == '<') {  // terminfo padding, not for the terminal
            while (*text != '\0' && *text != '>') ++text;
            if (*text == '\0') break;
            continue;
        }
        gRestore[gRestoreLength++] = *text;
    }
}

void appendCapability(const char* name) {
    const char* value = tigetstr(name);
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) appendRestore(value);
}

}  // namespace

bool saveTerminalModes() { return tcgetattr(STDIN_FILENO, &gFoundTermios) == 0; }

void restoreTerminalModes() { tcsetattr(STDIN_FILENO, TCSADRAIN, &gFoundTermios); }

bool openWakePipe() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    for (int fd : fds) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    gWakeRead = fds[0];
    gWakeWrite = fds[1];
    return true;
}

void closeWakePipe() {
    if (gWakeRead >= 0) close(gWakeRead);
    if (gWakeWrite >= 0) close(gWakeWrite);
    gWakeRead = gWakeWrite = -1;
}

int wakeFd() { return gWakeRead; }

void drainWakePipe() {
    char drain[64];
    while (::read(gWakeRead, drain, sizeof drain) > 0) {
    }
}

void installSignals() {
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        const int sig = kHandledSignals[i];
        struct sigaction sa {};
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        if (sig == SIGTSTP)
            sa.sa_handler = onSuspendSignal;
        else if (sig == SIGWINCH)
            sa.sa_handler = onResizeSignal;
        else
            sa.sa_handler = onFatalSignal;
        sigaction(sig, &sa, &gOldActions[i]);
    }
}

void restoreSignals() {
    for (std::size_t i = 0; i < kSignalCount; ++i)
        sigaction(kHandledSignals[i], &gOldActions[i], nullptr);
}

void prepareRestore(bool mouse) {
    gRestoreLength = 0;
    if (mouse) appendRestore(kMouseOff);
    appendCapability("sgr0");
    appendCapability("cnorm");
    appendCapability("rmkx");
    appendCapability("rmcup");
}

}  // namespace tui::terminal_signals
