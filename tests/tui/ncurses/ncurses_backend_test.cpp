// Runs the backend in a child process on a pseudo-terminal and plays the
// terminal's part: types keys and mouse reports, resizes, reads the output.
#include "tui/terminal/ncurses_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "partyedit/platform.h"
#include "tests/support/pty.h"
#include "tests/support/sanitizer.h"
#include "tests/support/temp_dir.h"
#include "tests/tui/ncurses/terminal_fixtures.h"
#include "tui/core/commands.h"
#include "tui/terminal/fatal_signals.h"

namespace tui {
namespace {

// A child process whose standard input and output are a new pseudo-terminal.
// The child reports lines on a pipe; the parent reads them one at a time.
class PtyChild {
  public:
    PtyChild(TPoint size, const std::function<void(int report)>& body)
        : pipe_(openPipe()), pty_(size.x, size.y, [&] {
              close(pipe_[0]);
              alarm(60);  // a hang guard only: a stuck child dies and the parent sees EOF
              body(pipe_[1]);
              _exit(0);
          }) {
        if (pipe_[1] >= 0) close(pipe_[1]);
        if (!pty_.started() || pipe_[0] < 0) return;
        reports_ = fdopen(pipe_[0], "r");
        reader_ = std::thread([this] {
            for (;;) {
                std::string chunk;
                if (pty_.pump(-1, chunk) < 0) break;  // the child has closed the terminal
                std::lock_guard lock(mutex_);
                output_ += chunk;
            }
        });
    }
    ~PtyChild() {
        pty_.stop();
        if (reader_.joinable()) reader_.join();
        if (reports_ != nullptr) std::fclose(reports_);
    }

    bool started() const { return pty_.started() && reports_ != nullptr; }
    void type(const std::string& bytes) const {
        if (!pty_.send(bytes)) ADD_FAILURE() << "write";
    }
    void resize(TPoint size) const { pty_.resize(size.x, size.y); }
    // The next line the child reported, "" at its end.
    std::string report() const {
        char line[256];
        if (std::fgets(line, sizeof line, reports_) == nullptr) return "";
        std::string s = line;
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    pid_t pid() const { return pty_.pid(); }
    // The child's exit status as waitpid gives it, and the mode its terminal
    // was left in.
    int wait(termios* finalMode = nullptr) {
        int status = -1;
        pty_.ended(&status, nullptr, true);
        if (finalMode != nullptr && tcgetattr(pty_.master(), finalMode) != 0)
            ADD_FAILURE() << "tcgetattr on the pty";
        if (reader_.joinable()) reader_.join();
        return status;
    }
    std::string output() {
        std::lock_guard lock(mutex_);
        return output_;
    }

  private:
    static std::array<int, 2> openPipe() {
        std::array<int, 2> fds{-1, -1};
        if (pipe(fds.data()) != 0) fds = {-1, -1};
        return fds;
    }

    std::array<int, 2> pipe_;
    test::TPty pty_;
    FILE* reports_ = nullptr;
    std::thread reader_;
    std::mutex mutex_;
    std::string output_;
};

void say(int fd, const std::string& line) {
    const std::string s = line + "\n";
    if (write(fd, s.data(), s.size()) < 0) _exit(3);
}

using test_terminal::Hex;

// Whether OUT switches a mode off (OFF) after the last time it switched it on
// (ON), the on seen at all.
testing::AssertionResult OffAfterOn(const std::string& out, const char* on, const char* off) {
    const std::size_t lastOn = out.rfind(on);
    const std::size_t lastOff = out.rfind(off);
    if (lastOn == std::string::npos) return testing::AssertionFailure() << "never on: " << on;
    if (lastOff == std::string::npos || lastOff < lastOn)
        return testing::AssertionFailure() << "not off last: " << off;
    return testing::AssertionSuccess();
}

std::string describe(const TEvent& e, const TNcursesBackend& backend) {
    if (e.what == evBroadcast && e.message.command == cmScreenChanged)
        return "screen " + std::to_string(backend.size().x) + "x" +
               std::to_string(backend.size().y);
    if (e.what == evBroadcast) return "broadcast";
    return test_terminal::Describe(e);
}

bool sameMode(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cflag == b.c_cflag;
}

// Starts the backend as an xterm, keeping the terminal mode found before;
// reports why when that fails.
std::unique_ptr<TNcursesBackend> startXterm(int report, termios& before,
                                            const char* term = "xterm") {
    setenv("TERM", term, 1);
    tcgetattr(STDIN_FILENO, &before);
    std::string error;
    auto backend = TNcursesBackend::start(error);
    if (!backend) say(report, "start failed: " + error);
    return backend;
}

struct SessionSetup {
    const char* term = "xterm";
    const char* locale = "C.UTF-8";
    const char* escDelay = nullptr;  // ESCDELAY, unset when null
};

// The interactive session the child runs: draw, then report every event
// until 'q', then shut down and say whether the terminal mode came back.
void sessionAs(int report, const SessionSetup& setup) {
    setenv("LC_ALL", setup.locale, 1);
    unsetenv("NO_COLOR");
    if (setup.escDelay != nullptr)
        setenv("ESCDELAY", setup.escDelay, 1);
    else
        unsetenv("ESCDELAY");
    termios before{};
    auto backend = startXterm(report, before, setup.term);
    if (!backend) return;
    TScreenBuffer screen(backend->size());
    const std::u32string text = U"Hello \u2554\u2550\u2557";
    for (std::size_t i = 0; i < text.size(); ++i) screen.at(static_cast<int>(i), 0).ch = text[i];
    backend->flush(screen, {0, 0}, false);
    say(report,
        "ready " + std::to_string(backend->size().x) + "x" + std::to_string(backend->size().y));
    for (;;) {
        TEvent e;
        backend->nextEvent(e);
        say(report, describe(e, *backend));
        if (e.what == evKeyDown && e.keyDown.charCode == U'q') break;
    }
    backend->shutdown();
    backend->shutdown();
    termios after{};
    tcgetattr(STDIN_FILENO, &after);
    say(report, sameMode(before, after) ? "mode restored" : "mode changed");
}

void session(int report) { sessionAs(report, {}); }

TEST(NcursesBackendPty, TranslatesInputAndRestoresTheTerminal) {
    PtyChild child({30, 10}, session);
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.report(), "ready 30x10");

    struct Step {
        const char* typed;
        const char* reported;
    };
    const Step steps[] = {
        {"\x1b[1;3R", "key 6a00"},       // Alt-F3, known to terminfo
        {"\x1b[15;5~", "key 6200"},      // Ctrl-F5, known to terminfo
        {"\x1b[11~", "key 3b00"},        // rxvt F1, decoded by us
        {"\x1b[[B", "key 3c00"},         // linux console F2, decoded by us
        {"\x1bx", "key 2d00"},           // Alt-X
        {"\x1b[D", "key 4b00"},          // Left
        {"\x1b[1;5D", "key 7300"},       // Ctrl-Left
        {"\x1b[Z", "key 0f00"},          // Shift-Tab
        {"\xc3\xa9", "char ffff 00e9"},  // é
        {"a", "char 0061 0061"},
        {"\x01", "key 0001"},  // Ctrl-A
        {"\x13", "key 0013"},  // Ctrl-S is a key, not flow control
        {"\x03", "key 0003"},  // Ctrl-C is a key, not SIGINT
        {"\r", "key 1c0d"},
        {"\t", "key 0f09"},
        {"\x7f", "key 0e08"},
        {"\x1b[<0;3;2M", "down 2 1 1"},
        {"\x1b[<32;5;2M", "move 4 1 1"},
        {"\x1b[<0;5;2m", "up 4 1 1"},
        {"\x1b[<2;1;1M", "down 0 0 2"},
        {"\x1b[<2;1;1m", "up 0 0 2"},
        {"\x1b[<64;1;1M", "wheel -1"},
        {"\x1b[<65;1;1M", "wheel 1"},
    };
    for (const Step& s : steps) {
        child.type(s.typed);
        EXPECT_EQ(child.report(), s.reported)
            << "typed " << testing::PrintToString(std::string(s.typed));
    }
    // A lone Esc is the Esc key once the escape delay has passed.
    child.type("\x1b");
    EXPECT_EQ(child.report(), "key 011b");

    child.resize({40, 12});
    EXPECT_EQ(child.report(), "screen 40x12");

    child.type("q");
    EXPECT_EQ(child.report(), "char 0071 0071");
    EXPECT_EQ(child.report(), "mode restored");
    const int status = child.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const std::string out = child.output();
    EXPECT_NE(out.find("Hello \u2554\u2550\u2557"), std::string::npos);
    // Alternate screen and mouse reporting were both switched off last.
    EXPECT_TRUE(OffAfterOn(out, "\x1b[?1049h", "\x1b[?1049l"));
    EXPECT_TRUE(OffAfterOn(out, "\x1b[?1002h", "\x1b[?1002l"));
    EXPECT_TRUE(OffAfterOn(out, "1000h", "1000l"));
    // The eight-bit meta mode is never asked for; Alt as an ESC prefix is,
    // the terminal's own setting saved first and put back at the end.
    EXPECT_EQ(out.find("\x1b[?1034"), std::string::npos);
    const std::size_t drawn = out.find("Hello");
    EXPECT_LT(out.find("\x1b[?1036s\x1b[?1036h"), drawn);
    EXPECT_TRUE(OffAfterOn(out, "\x1b[?1036h", "\x1b[?1036r"));
    // Our modes reach the terminal in order with the screen: on before the
    // first screen, off before the alternate screen is left.
    EXPECT_LT(out.find("\x1b[?1002h"), drawn);
    EXPECT_LT(out.rfind("\x1b[?1002l"), out.rfind("\x1b[?1049l"));
    EXPECT_LT(out.rfind("\x1b[?1036r"), out.rfind("\x1b[?1049l"));
}

// The termios flags as one line, to compare across processes.
std::string modeLine(const termios& t) {
    return Hex(t.c_iflag) + " " + Hex(t.c_oflag) + " " + Hex(t.c_lflag) + " " + Hex(t.c_cflag);
}

int gHookReport = -1;
volatile bool gForever = true;
void reportHook(int sig) {
    char line[] = "hook   \n";
    line[5] = static_cast<char>('0' + sig / 10);
    line[6] = static_cast<char>('0' + sig % 10);
    if (write(gHookReport, line, sizeof line - 1) < 0) _exit(3);
}

// Starts the backend with mouse reporting, draws, reports the terminal mode
// it found and "ready", then runs `then`.
void runThen(int report, const std::function<void()>& then) {
    termios before{};
    auto backend = startXterm(report, before);
    if (!backend) return;
    TScreenBuffer screen(backend->size());
    backend->flush(screen, {0, 0}, false);
    say(report, modeLine(before));
    say(report, "ready");
    then();
    TEvent e;
    for (;;) backend->nextEvent(e);
}

// The child ended as `sig` ends a process in this build.
void expectEndedBy(int status, int sig) {
    if (test_support::SanitizerEndsOn(sig))
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    else
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
}

// After the child died: the pty has the mode the child found, the alternate
// screen, keypad mode, mouse reporting and the ESC-prefixed Alt were all left
// after they were entered.
void expectRestored(PtyChild& child, const termios& modeAfter, const std::string& modeBefore) {
    EXPECT_EQ(modeLine(modeAfter), modeBefore);
    const std::string out = child.output();
    EXPECT_TRUE(OffAfterOn(out, "\x1b[?1049h", "\x1b[?1049l"));
    EXPECT_TRUE(OffAfterOn(out, "\x1b[?1h", "\x1b[?1l"));
    EXPECT_TRUE(OffAfterOn(out, "\x1b[?1002h", "\x1b[?1002l"));
    EXPECT_TRUE(OffAfterOn(out, "1000h", "\x1b[?1000l"));
    EXPECT_TRUE(OffAfterOn(out, "\x1b[?1036h", "\x1b[?1036r"));
}

struct FatalCase {
    int signal;
    const char* name;
    bool fromTerminal;  // typed as a key rather than sent with kill
};

void PrintTo(const FatalCase& c, std::ostream* out) { *out << c.name; }

class NcursesBackendFatalSignal : public testing::TestWithParam<FatalCase> {};

// Every signal that ends the process restores the terminal from the handler,
// runs the hooks, writes the note on the restored terminal, and the process
// still dies of that very signal.
TEST_P(NcursesBackendFatalSignal, RestoresTerminalAndKeepsExitStatus) {
    const FatalCase c = GetParam();
    PtyChild child({30, 10}, [](int report) {
        gHookReport = report;
        addFatalSignalHook(reportHook);
        setFatalSignalNote("a note for the user");
        dup2(STDOUT_FILENO, STDERR_FILENO);  // as in a real session
        runThen(report, [] {});
    });
    ASSERT_TRUE(child.started());
    const std::string modeBefore = child.report();
    ASSERT_EQ(child.report(), "ready");
    if (c.fromTerminal)
        child.type("\x1c");  // Ctrl-Backslash
    else
        ASSERT_EQ(kill(child.pid(), c.signal), 0);
    EXPECT_EQ(child.report(),
              "hook " + std::to_string(c.signal / 10) + std::to_string(c.signal % 10));
    termios after{};
    const int status = child.wait(&after);
    expectEndedBy(status, c.signal);
    expectRestored(child, after, modeBefore);
    const std::string out = child.output();
    const std::size_t note = out.find("a note for the user");
    ASSERT_NE(note, std::string::npos);
    EXPECT_GT(note, out.rfind("\x1b[?1049l"));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, NcursesBackendFatalSignal,
    testing::Values(FatalCase{SIGINT, "INT", false}, FatalCase{SIGTERM, "TERM", false},
                    FatalCase{SIGHUP, "HUP", false}, FatalCase{SIGQUIT, "CtrlBackslash", true},
                    FatalCase{SIGPIPE, "PIPE", false}, FatalCase{SIGUSR1, "USR1", false},
                    FatalCase{SIGUSR2, "USR2", false}, FatalCase{SIGALRM, "ALRM", false},
                    FatalCase{SIGSEGV, "SEGV", false}, FatalCase{SIGBUS, "BUS", false},
                    FatalCase{SIGFPE, "FPE", false}, FatalCase{SIGILL, "ILL", false},
                    FatalCase{SIGABRT, "ABRT", false}, FatalCase{SIGXCPU, "XCPU", false}),
    [](const testing::TestParamInfo<FatalCase>& param) { return std::string(param.param.name); });
#if PARTYEDIT_HAVE_REALTIME_SIGNALS
INSTANTIATE_TEST_SUITE_P(RealTimeSignals, NcursesBackendFatalSignal,
                         testing::Values(FatalCase{SIGRTMIN, "RTMIN", false}),
                         [](const testing::TestParamInfo<FatalCase>& param) {
                             return std::string(param.param.name);
                         });
#endif

// A signal that comes while a frame is half written, in the line-drawing set
// and in colour, on a terminal whose code for plain text leaves both as they
// are (st's is ESC [ 0 m): the restore ends them, so the shell after it
// prints letters in its own colours.
TEST(NcursesBackendPty, ASignalInTheMiddleOfAFrameLeavesNoLineDrawingOrColour) {
    PtyChild child({30, 10}, [](int report) {
        termios before{};
        auto backend = startXterm(report, before, "st-256color");
        if (!backend) return;
        say(report, "ready");
        // As much of a frame as reached the terminal before the signal.
        const char cut[] = "\x1b(0qqq\x1b[31m";
        if (write(STDOUT_FILENO, cut, sizeof cut - 1) < 0) _exit(3);
        raise(SIGTERM);
    });
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.report(), "ready");
    child.wait(nullptr);
    const std::string out = child.output();
    const std::size_t cut = out.rfind("\x1b(0qqq");
    ASSERT_NE(cut, std::string::npos);
    EXPECT_NE(out.find("\x1b(B", cut), std::string::npos)
        << testing::PrintToString(out.substr(cut));
    EXPECT_NE(out.find("\x1b[39;49m", cut), std::string::npos)
        << testing::PrintToString(out.substr(cut));
}

// A signal that was ignored when the program started (nohup) ends nothing
// while the backend runs either.
TEST(NcursesBackendPty, SignalIgnoredBeforeTheStartStaysIgnored) {
    PtyChild child({30, 10}, [](int report) {
        signal(SIGHUP, SIG_IGN);
        runThen(report, [report] {
            struct sigaction hup {};
            sigaction(SIGHUP, nullptr, &hup);
            say(report, hup.sa_handler == SIG_IGN ? "HUP ignored" : "HUP handled");
        });
    });
    ASSERT_TRUE(child.started());
    const std::string modeBefore = child.report();
    ASSERT_EQ(child.report(), "ready");
    EXPECT_EQ(child.report(), "HUP ignored");
    ASSERT_EQ(kill(child.pid(), SIGHUP), 0);
    ASSERT_EQ(kill(child.pid(), SIGTERM), 0);
    termios after{};
    expectEndedBy(child.wait(&after), SIGTERM);
    expectRestored(child, after, modeBefore);
}

// A real crash (not a sent signal) and an uncaught exception restore the
// terminal too, and end as they would without the backend.
TEST(NcursesBackendPty, CrashAndUncaughtExceptionRestoreTheTerminal) {
    struct Crash {
        const char* name;
        void (*body)();
        int signal;
    };
    const Crash crashes[] = {
        {"write to a page without access",
         [] {
             void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             *static_cast<volatile int*>(page) = 1;
         },
         SIGSEGV},
        {"stack overflow",
         [] {
             struct Deep {
                 static int down(int n) {
                     volatile char pad[4096];
                     pad[0] = static_cast<char>(n);
                     return gForever ? down(n + 1) + pad[0] : 0;
                 }
             };
             Deep::down(0);
         },
         SIGSEGV},
        // Nothing catches what leaves a thread's function (gtest would, here).
        {"uncaught exception",
         [] { std::thread([] { throw std::runtime_error("uncaught"); }).join(); }, SIGABRT},
        {"std::terminate", [] { std::terminate(); }, SIGABRT},
    };
    for (const Crash& crash : crashes) {
        SCOPED_TRACE(crash.name);
        PtyChild child({30, 10}, [&](int report) {
            runThen(report, [&] {
                struct rlimit noCore {
                    0, 0
                };
                setrlimit(RLIMIT_CORE, &noCore);
                dup2(STDOUT_FILENO, STDERR_FILENO);  // as in a real session
                crash.body();
            });
        });
        ASSERT_TRUE(child.started());
        const std::string modeBefore = child.report();
        ASSERT_EQ(child.report(), "ready");
        termios after{};
        const int status = child.wait(&after);
        expectEndedBy(status, crash.signal);
        expectRestored(child, after, modeBefore);
        if (crash.signal == SIGABRT) {
            // The reason is printed on the normal screen, where it stays.
            const std::string out = child.output();
            EXPECT_GT(out.find("terminate called"), out.rfind("\x1b[?1049l"));
        }
    }
}

// Ctrl-Z leaves curses mode and stops; SIGCONT brings the screen back. The
// child acts as a job-control shell, since a stop needs a process group with
// a parent in the session.
TEST(NcursesBackendPty, CtrlZSuspendsAndResumes) {
    PtyChild child({30, 10}, [](int report) {
        int go[2];
        if (pipe(go) != 0) return;
        const pid_t job = fork();
        if (job == 0) {
            setpgid(0, 0);
            char byte;
            if (read(go[0], &byte, 1) != 1) _exit(4);  // wait to be the foreground job
            session(report);
            _exit(0);
        }
        setpgid(job, job);
        tcsetpgrp(STDIN_FILENO, job);
        if (write(go[1], "x", 1) != 1) return;
        int status = 0;
        waitpid(job, &status, WUNTRACED);
        say(report, WIFSTOPPED(status) ? "stopped" : "not stopped");
        kill(job, SIGCONT);
        waitpid(job, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 5);
    });
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.report(), "ready 30x10");
    child.type("\x1a");
    EXPECT_EQ(child.report(), "stopped");
    EXPECT_EQ(child.report(), "screen 30x10");  // asks for a repaint after resuming
    child.type("\x1bOQ");
    EXPECT_EQ(child.report(), "key 3c00");
    child.type("q");
    EXPECT_EQ(child.report(), "char 0071 0071");
    EXPECT_EQ(child.report(), "mode restored");
    const int status = child.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // In and out of the alternate screen and of mouse reporting twice each.
    const std::string out = child.output();
    auto count = [&](const std::string& what) {
        int n = 0;
        for (std::size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("\x1b[?1049h"), 2);
    EXPECT_EQ(count("\x1b[?1049l"), 2);
    EXPECT_EQ(count("\x1b[?1002h"), 2);
    EXPECT_EQ(count("\x1b[?1002l"), 2);
    EXPECT_EQ(count("Hello"), 2) << "the resumed screen is repainted from the backend's copy";
    // ESC-prefixed Alt asked for again after the stop, eight-bit meta mode never.
    EXPECT_EQ(count("\x1b[?1036h"), 2);
    EXPECT_EQ(count("\x1b[?1036r"), 2);
    EXPECT_EQ(count("\x1b[?1034h"), 0);
}

TEST(NcursesBackendPty, EmergencyRestoreLeavesCursesModeAndShutdownStillWorks) {
    PtyChild child({30, 10}, [](int report) {
        setenv("TERM", "xterm", 1);
        termios before{};
        tcgetattr(STDIN_FILENO, &before);
        std::string error;
        auto backend = TNcursesBackend::start(error);
        if (!backend) return;
        TScreenBuffer screen(backend->size());
        backend->flush(screen, {0, 0}, false);
        TNcursesBackend::emergencyRestore();
        TNcursesBackend::emergencyRestore();
        termios after{};
        tcgetattr(STDIN_FILENO, &after);
        say(report, sameMode(before, after) ? "mode restored" : "mode changed");
        backend.reset();
        TNcursesBackend::emergencyRestore();  // nothing running: nothing to do
        say(report, "done");
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.report(), "mode restored");
    EXPECT_EQ(child.report(), "done");
    const int status = child.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string out = child.output();
    EXPECT_TRUE(OffAfterOn(out, "\x1b[?1049h", "\x1b[?1049l"));
    EXPECT_TRUE(OffAfterOn(out, "\x1b[?1002h", "\x1b[?1002l"));
}

TEST(NcursesBackendPty, StartFailsCleanlyOnUnknownTerminalOrNoTerminal) {
    PtyChild child({30, 10}, [](int report) {
        std::string error;
        setenv("TERM", "no-such-terminal", 1);
        say(report, TNcursesBackend::start(error) ? "started" : error);
        setenv("TERM", "dumb", 1);
        say(report, TNcursesBackend::start(error) ? "started" : error);
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        setenv("TERM", "xterm", 1);
        say(report, TNcursesBackend::start(error) ? "started" : error);
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.report(), "unknown terminal type \"no-such-terminal\"");
    EXPECT_EQ(child.report(), "terminal type \"dumb\" cannot move the cursor");
    EXPECT_EQ(child.report(), "standard input and output must be a terminal");
    child.wait();
    EXPECT_EQ(child.output(), "");
}

// A start that cannot be made names its cause: too few file descriptors to
// read the terminal's description, a size no screen can be made for.
TEST(NcursesBackendPty, StartFailureNamesItsCause) {
    PtyChild child({30, 10}, [](int report) {
        std::string error;
        setenv("TERM", "xterm", 1);
        setenv("COLUMNS", "100000", 1);
        setenv("LINES", "100000", 1);
        say(report, TNcursesBackend::start(error) ? "started" : error);
        unsetenv("COLUMNS");
        unsetenv("LINES");
        // The two lowest free descriptors: no descriptor left at all, and
        // none left once the wake-up pipe has taken those two.
        const int first = dup(STDIN_FILENO);
        const int second = dup(STDIN_FILENO);
        close(first);
        close(second);
        for (const int below : {first, second + 1}) {
            rlimit limit{};
            getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(below);
            setrlimit(RLIMIT_NOFILE, &limit);
            say(report, TNcursesBackend::start(error) ? "started" : error);
        }
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.report(),
              "the terminal's size 100000x100000 (from COLUMNS and LINES) is larger than "
              "4096x4096");
    for (int i = 0; i < 2; ++i) {
        const std::string noFiles = child.report();
        EXPECT_EQ(noFiles.rfind("cannot read the terminal description /", 0), 0u) << noFiles;
        EXPECT_NE(noFiles.find("/xterm: Too many open files"), std::string::npos) << noFiles;
    }
    child.wait();
    EXPECT_EQ(child.output(), "");
}

using test_terminal::Compile;

// A terminal whose start-up output pauses long (padding): a Ctrl-C during the
// pause still takes the terminal out of the alternate screen.
TEST(NcursesBackendPty, InterruptDuringTheStartLeavesTheAlternateScreen) {
    testing_support::TTempDir dir;
    ASSERT_TRUE(Compile(dir,
                        "padded-test|xterm with a long pause in its start,\n"
                        "\tnpc, smcup=\\E[?1049h$<60000/>, use=xterm,\n"));
    PtyChild child({30, 10}, [&](int report) {
        setenv("TERMINFO", dir.Path().c_str(), 1);
        setenv("TERM", "padded-test", 1);
        std::string error;
        say(report, "starting");
        say(report, TNcursesBackend::start(error) ? "started" : error);
    });
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.report(), "starting");
    for (int i = 0; i < 10000 && child.output().find("\x1b[?1049h") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_NE(child.output().find("\x1b[?1049h"), std::string::npos);
    kill(child.pid(), SIGINT);
    expectEndedBy(child.wait(), SIGINT);
    const std::string out = child.output();
    EXPECT_TRUE(OffAfterOn(out, "\x1b[?1049h", "\x1b[?1049l")) << testing::PrintToString(out);
}

}  // namespace
}  // namespace tui

namespace tui {
namespace {

// An unknown TERM that speaks xterm runs as xterm-256color; the warning comes
// before anything reaches the terminal.
TEST(NcursesBackendPty, UnknownXtermLikeTerminalRunsAsXterm256) {
    PtyChild child({30, 10}, [](int report) {
        setenv("TERM", "xterm-partyedit-test", 1);
        std::string error;
        auto backend = TNcursesBackend::start(
            error, [&](const std::string& warning) { say(report, "warning: " + warning); });
        say(report, backend ? "started" : error);
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.report(),
              "warning: unknown terminal type \"xterm-partyedit-test\"; using xterm-256color");
    EXPECT_EQ(child.report(), "started");
    child.wait();
    EXPECT_NE(child.output().find("\x1b[?1049h"), std::string::npos);
}

}  // namespace
}  // namespace tui

namespace tui {
namespace {

// A lone Esc is the Esc key after one escape delay, not after two (ncurses
// waits for it once already). The delay is long here so that the margin
// against a loaded machine is wide.
TEST(NcursesBackendPty, LoneEscWaitsOneEscapeDelay) {
    PtyChild child({30, 10}, [](int report) { sessionAs(report, {.escDelay = "1000"}); });
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.report(), "ready 30x10");
    const auto typed = std::chrono::steady_clock::now();
    child.type("\x1b");
    EXPECT_EQ(child.report(), "key 011b");
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - typed);
    EXPECT_GE(waited.count(), 900);
    EXPECT_LT(waited.count(), 1700) << "waited the escape delay twice";
    // Alt-X right behind it does not wait at all.
    child.type("\x1bx");
    EXPECT_EQ(child.report(), "key 2d00");
    child.type("q");
    EXPECT_EQ(child.report(), "char 0071 0071");
}

// Types each key in turn and expects the session's report of it, then ends
// the session with "q".
void ExpectReportsThenQuit(PtyChild& child,
                           std::span<const std::pair<const char*, const char*>> keys) {
    for (const auto& [typed, reported] : keys) {
        child.type(typed);
        EXPECT_EQ(child.report(), reported) << testing::PrintToString(std::string(typed));
    }
    child.type("q");
    EXPECT_EQ(child.report(), "char 0071 0071");
}

// In a locale without UTF-8 every byte arrives, as the character it is there
// or, with none, as Latin-1: the eighth-bit Alt letters among them.
TEST(NcursesBackendPty, NonUtf8LocaleReadsEveryByte) {
    PtyChild child({30, 10}, [](int report) { sessionAs(report, {.locale = "C"}); });
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.report(), "ready 30x10");
    const std::pair<const char*, const char*> keys[] = {
        {"\xe4", "char ffff 00e4"}, {"\xf8", "char ffff 00f8"}, {"a", "char 0061 0061"},
        {"\x1bx", "key 2d00"},      {"\x1b[1;3R", "key 6a00"},
    };
    ExpectReportsThenQuit(child, keys);
}

// Terminal replies and broken sequences are dropped whole, in either locale:
// each is followed by a key that must arrive alone.
TEST(NcursesBackendPty, TerminalRepliesTypeNothing) {
    for (const char* locale : {"C.UTF-8", "C"}) {
        SCOPED_TRACE(locale);
        PtyChild child({30, 10}, [&](int report) { sessionAs(report, {.locale = locale}); });
        ASSERT_TRUE(child.started());
        ASSERT_EQ(child.report(), "ready 30x10");
        const std::pair<const char*, const char*> keys[] = {
            {"\x1b]11;rgb:0000/0000/0000\x1b\\7", "char 0037 0037"},  // OSC, ST
            {"\x1b]2;t\xc3\xaftle 9\a7", "char 0037 0037"},           // OSC, BEL
            {"\x1bP1$r0m\x1b\\7", "char 0037 0037"},                  // DCS
            {"\x1b_Gi=31;OK\x1b\\7", "char 0037 0037"},               // APC
            {"\x1b^12\x1b\\7", "char 0037 0037"},                     // PM
            {"\x1bX12\x1b\\7", "char 0037 0037"},                     // SOS
            {"\x1b[<0;-5;-5M7", "char 0037 0037"},                    // a broken mouse report
            {"\x1bX", "key 2d00"},                                    // Alt-Shift-X alone
        };
        ExpectReportsThenQuit(child, keys);
    }
}

// Only a locale without characters for the bytes 0xC0..0xFF lets them stand
// for Alt letters; in UTF-8 they are letters.
TEST(NcursesBackendPty, EighthBitAltOnlyWhereTheLocaleHasNoSuchLetters) {
    for (const auto& [locale, expected] : {std::pair{"C", "alt8 yes"}, {"C.UTF-8", "alt8 no"}}) {
        PtyChild child({30, 10}, [&](int report) {
            setenv("LC_ALL", locale, 1);
            termios before{};
            if (auto backend = startXterm(report, before))
                say(report, backend->eighthBitAlt() ? "alt8 yes" : "alt8 no");
        });
        ASSERT_TRUE(child.started());
        EXPECT_EQ(child.report(), expected) << locale;
    }
}

// Long work that reads no events still learns of a change of size, and the
// change is not announced again afterwards.
TEST(NcursesBackendPty, AResizeIsTakenInWithoutReadingEvents) {
    PtyChild child({30, 10}, [](int report) {
        termios before{};
        auto backend = startXterm(report, before);
        if (!backend) return;
        say(report, "ready");
        while (!backend->takeResize()) usleep(1000);  // the work, until the terminal changes
        say(report, "resized " + std::to_string(backend->size().x) + "x" +
                        std::to_string(backend->size().y));
        TEvent e;
        backend->nextEvent(e);
        say(report, describe(e, *backend));
    });
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.report(), "ready");
    child.resize({40, 12});
    EXPECT_EQ(child.report(), "resized 40x12");
    child.type("q");
    EXPECT_EQ(child.report(), "char 0071 0071");
}

// Keys the terminal describes among terminfo's extended capabilities, like the
// linux console's Shift-Tab (ESC [ Z as "kcbt2"), are read as what they send.
TEST(NcursesBackendPty, LinuxConsoleShiftTabIsShiftTab) {
    PtyChild child({30, 10}, [](int report) { sessionAs(report, {.term = "linux"}); });
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.report(), "ready 30x10");
    const std::pair<const char*, const char*> keys[] = {
        {"\x1b[Z", "key 0f00"},   // Shift-Tab
        {"\x1b\t", "key 0f00"},   // its terminfo kcbt
        {"\x1b[[A", "key 3b00"},  // F1
        {"\x1b[3~", "key 5300"},  // Del
    };
    ExpectReportsThenQuit(child, keys);
}

}  // namespace
}  // namespace tui

namespace tui {
namespace {

// A drag's press, motions and release that come in one read arrive as they
// were sent (ncurses queues them and gives the newest first).
TEST(NcursesBackendPty, MouseReportsInOneBurstKeepTheirOrder) {
    PtyChild child({80, 25}, session);
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.report(), "ready 80x25");
    child.type("\x1b[<0;37;3M\x1b[<32;36;3M\x1b[<32;35;4M\x1b[<0;35;4m");
    EXPECT_EQ(child.report(), "down 36 2 1");
    EXPECT_EQ(child.report(), "move 35 2 1");
    EXPECT_EQ(child.report(), "move 34 3 1");
    EXPECT_EQ(child.report(), "up 34 3 1");
    child.type("q");
    EXPECT_EQ(child.report(), "char 0071 0071");
}

}  // namespace
}  // namespace tui

namespace tui {
namespace {

// Every flag and control character of a terminal mode, to compare whole.
std::string FullMode(const termios& t) {
    std::string line = modeLine(t);
    for (const int c : {VINTR, VQUIT, VERASE, VKILL, VEOF, VMIN, VTIME, VSTART, VSTOP, VSUSP})
        line += " " + std::to_string(static_cast<unsigned char>(t.c_cc[c]));
    return line;
}

// While it runs, the terminal gives keys one by one, unechoed, with no flow
// control, CR as it comes and Ctrl-C as a key, but Ctrl-Z and Ctrl-\ as
// signals; the end and a fatal signal put back every flag and control
// character the backend found.
TEST(NcursesBackendPty, RunsInItsOwnModesAndPutsBackAllItFound) {
    for (const bool fatal : {false, true}) {
        SCOPED_TRACE(fatal ? "killed" : "ended");
        PtyChild child({30, 10}, [fatal](int report) {
            // A mode of the user's own, which must come back as it was.
            termios mine{};
            tcgetattr(STDIN_FILENO, &mine);
            mine.c_cc[VERASE] = 0x08;
            mine.c_cc[VMIN] = 4;
            mine.c_cc[VTIME] = 2;
            mine.c_lflag |= ECHONL;
            tcsetattr(STDIN_FILENO, TCSANOW, &mine);
            termios before{};
            auto backend = startXterm(report, before);
            if (!backend) return;
            say(report, FullMode(before));
            termios run{};
            tcgetattr(STDIN_FILENO, &run);
            const bool ok =
                !(run.c_lflag & (ICANON | ECHO | ECHONL | IEXTEN)) && (run.c_lflag & ISIG) &&
                !(run.c_iflag & (IXON | ICRNL)) && !(run.c_oflag & ONLCR) &&
                run.c_cc[VINTR] == _POSIX_VDISABLE && run.c_cc[VMIN] == 1 && run.c_cc[VTIME] == 0 &&
                run.c_cc[VSUSP] == before.c_cc[VSUSP] && run.c_cc[VQUIT] == before.c_cc[VQUIT];
            say(report, ok ? "run mode" : "wrong run mode " + FullMode(run));
            if (fatal) raise(SIGTERM);
            backend->shutdown();
            termios after{};
            tcgetattr(STDIN_FILENO, &after);
            say(report, FullMode(after));
        });
        ASSERT_TRUE(child.started());
        const std::string before = child.report();
        EXPECT_EQ(child.report(), "run mode");
        termios atEnd{};
        if (fatal) {
            expectEndedBy(child.wait(&atEnd), SIGTERM);
        } else {
            EXPECT_EQ(child.report(), before);
            child.wait(&atEnd);
        }
        EXPECT_EQ(FullMode(atEnd), before);
    }
}

// A terminal whose description asks for clicks only (mode 1000, no SGR
// form) sends the old form of reports: read as well, the cell from 1 on.
TEST(NcursesBackendPty, OldFormMouseReportsOnATerminalWithoutSgrReports) {
    PtyChild child({80, 25}, [](int report) { sessionAs(report, {.term = "st-256color"}); });
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.report(), "ready 80x25");
    const std::pair<const char*, const char*> keys[] = {
        {"\x1b[M %#", "down 4 2 1"},
        {"\x1b[M@&#", "move 5 2 1"},
        {"\x1b[M#&#", "up 5 2 1"},
        {"\x1b[M`!!", "wheel -1"},
        {"\x1b[M\x01\x01\x01"
         "7",
         "char 0037 0037"},  // out of range: nothing
    };
    ExpectReportsThenQuit(child, keys);
    child.wait();
    const std::string out = child.output();
    EXPECT_NE(out.find("\x1b[?1000h"), std::string::npos);
    EXPECT_EQ(out.find("1006"), std::string::npos);
    EXPECT_TRUE(OffAfterOn(out, "\x1b[?1000h", "\x1b[?1000l"));
}

}  // namespace
}  // namespace tui
