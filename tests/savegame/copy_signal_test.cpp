// Signals while new.dbs is being written: one that ends the program removes
// the temporary file first and leaves the previous new.dbs; one that is
// ignored, already blocked or handled lets the copy complete; the file-size
// limit is a write error like a full disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <ostream>
#include <string>

#include "partyedit/platform.h"
#include "runtime/io_error.h"
#include "runtime/run_error.h"
#include "savegame/change_list.h"
#include "savegame/patched_copy.h"
#include "tests/savegame/patched_copy_fixture.h"
#include "tests/support/sanitizer.h"

namespace savegame_test {
namespace {

// The real calls; the first write (or every write) also sends the process SIGNAL.
class TSignalOnWrite : public rt::TSystemFileOps {
  public:
    explicit TSignalOnWrite(int sig, bool everyWrite = false) : sig_(sig), every_(everyWrite) {}
    ssize_t Write(int fd, const void* buf, std::size_t count) override {
        if (!sent_ || every_) {
            sent_ = true;
            ::kill(::getpid(), sig_);
        }
        return TSystemFileOps::Write(fd, buf, count);
    }

  private:
    int sig_;
    bool every_;
    bool sent_ = false;
};

struct TSignalCase {
    std::string name;
    int sig;
};

void PrintTo(const TSignalCase& c, std::ostream* out) { *out << c.name; }

class CopySignalTest : public PatchedCopyTest {
  protected:
    void SetUp() override {
        PatchedCopyTest::SetUp();
        WriteFileBytes("save.dbs", source_);  // several copy blocks
        WriteFileBytes("new.dbs", previous_);
        OpenSaveFile("save.dbs");
        session.Changes.Done();
        session.Changes.Insert({5, 5});
    }

    // In a death test's child: no core file for the signals that dump one.
    static void NoCoreFile() {
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
    }

    void ExpectThePreviousCopyOnly() {
        EXPECT_TRUE(TempLeftovers(".").empty());
        EXPECT_EQ(ReadFileBytes("new.dbs"), previous_);
    }
    void ExpectTheNewCopy() {
        EXPECT_TRUE(TempLeftovers(".").empty());
        EXPECT_EQ(ReadFileBytes("new.dbs"), PatchByteByByte(source_, {{5, 5}}));
    }

    const TBytes source_ = PatternBytes(3u << 20, 3);
    const TBytes previous_ = PatternBytes(1500, 2);
};

// The process ended as SIG ends one in this build.
std::function<bool(int)> EndedBy(int sig) {
    return [sig](int status) {
        if (test_support::SanitizerEndsOn(sig))
            return WIFEXITED(status) && WEXITSTATUS(status) == 1;
        return WIFSIGNALED(status) && WTERMSIG(status) == sig;
    };
}

class FatalSignalDuringTheCopy : public CopySignalTest,
                                 public ::testing::WithParamInterface<TSignalCase> {};

TEST_P(FatalSignalDuringTheCopy, RemovesTheTemporaryFileBeforeTheSignalEndsTheProgram) {
    EXPECT_EXIT(
        {
            NoCoreFile();
            TSignalOnWrite ops(GetParam().sig);
            UseFileOps(ops);
            savegame::WritePatchedCopy(session, {});
            std::exit(0);
        },
        EndedBy(GetParam().sig), "");
    ExpectThePreviousCopyOnly();
}

// Every signal whose default action ends the process, written out here
// rather than taken from the program's own list, and the crash signals as
// another process sends them.
INSTANTIATE_TEST_SUITE_P(
    Signals, FatalSignalDuringTheCopy,
    ::testing::Values(
        TSignalCase{"HUP", SIGHUP}, TSignalCase{"INT", SIGINT}, TSignalCase{"QUIT", SIGQUIT},
        TSignalCase{"TERM", SIGTERM}, TSignalCase{"ALRM", SIGALRM}, TSignalCase{"USR1", SIGUSR1},
        TSignalCase{"USR2", SIGUSR2}, TSignalCase{"PIPE", SIGPIPE}, TSignalCase{"PROF", SIGPROF},
        TSignalCase{"VTALRM", SIGVTALRM}, TSignalCase{"XCPU", SIGXCPU},
        TSignalCase{"XFSZ", SIGXFSZ}, TSignalCase{"IO", SIGIO}, TSignalCase{"PWR", SIGPWR},
        TSignalCase{"STKFLT", SIGSTKFLT}, TSignalCase{"SEGV", SIGSEGV}, TSignalCase{"BUS", SIGBUS},
        TSignalCase{"ABRT", SIGABRT}, TSignalCase{"ILL", SIGILL}, TSignalCase{"FPE", SIGFPE},
        TSignalCase{"TRAP", SIGTRAP}, TSignalCase{"SYS", SIGSYS}),
    [](const auto& test) { return test.param.name; });

#if PARTYEDIT_HAVE_REALTIME_SIGNALS
INSTANTIATE_TEST_SUITE_P(RealTimeSignals, FatalSignalDuringTheCopy,
                         ::testing::Values(TSignalCase{"RTMIN", SIGRTMIN},
                                           TSignalCase{"RTMIN1", SIGRTMIN + 1},
                                           TSignalCase{"RTMAX1", SIGRTMAX - 1},
                                           TSignalCase{"RTMAX", SIGRTMAX}),
                         [](const auto& test) { return test.param.name; });
#endif

TEST_F(CopySignalTest, CrashDuringTheCopyRemovesTheTemporaryFile) {
    // A fault of the program itself, not a signal sent to it.
    class TCrashOnWrite : public rt::TSystemFileOps {
      public:
        ssize_t Write(int fd, const void* buf, std::size_t count) override {
            std::abort();
            return TSystemFileOps::Write(fd, buf, count);
        }
    };
    EXPECT_EXIT(
        {
            NoCoreFile();
            TCrashOnWrite ops;
            UseFileOps(ops);
            savegame::WritePatchedCopy(session, {});
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    ExpectThePreviousCopyOnly();
}

TEST_F(CopySignalTest, MemoryRunningOutDuringTheCopyRemovesTheTemporaryFile) {
    // An allocation that fails while the temporary file exists: the program's
    // own out-of-memory exit (error 203) takes the file with it.
    class TMemoryOutOnWrite : public rt::TSystemFileOps {
      public:
        ssize_t Write(int fd, const void* buf, std::size_t count) override {
            std::get_new_handler()();
            return TSystemFileOps::Write(fd, buf, count);
        }
    };
    EXPECT_EXIT(
        {
            rt::InstallHeapHandler();
            TMemoryOutOnWrite ops;
            UseFileOps(ops);
            savegame::WritePatchedCopy(session, {});
            std::exit(0);
        },
        ::testing::ExitedWithCode(rt::kHeapOverflow), "Runtime error 203 at memory allocation");
    ExpectThePreviousCopyOnly();
}

TEST_F(CopySignalTest, SignalIgnoredWhenTheCopyBeginsStaysIgnored) {
    // nohup, or a background job's SIGINT: the copy completes.
    for (const int sig : {SIGHUP, SIGINT, SIGPROF, SIGRTMIN}) {
        SCOPED_TRACE("signal " + std::to_string(sig));
        WriteFileBytes("new.dbs", previous_);
        session.Changes.Done();
        session.Changes.Insert({5, 5});
        EXPECT_EXIT(
            {
                ::signal(sig, SIG_IGN);
                TSignalOnWrite ops(sig, true);
                UseFileOps(ops);
                savegame::WritePatchedCopy(session, {});
                std::exit(::signal(sig, SIG_DFL) == SIG_IGN ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), "");
        ExpectTheNewCopy();
    }
}

TEST_F(CopySignalTest, SignalBlockedWhenTheCopyBeginsStaysBlockedAndPending) {
    EXPECT_EXIT(
        {
            sigset_t usr1;
            sigemptyset(&usr1);
            sigaddset(&usr1, SIGUSR1);
            sigprocmask(SIG_BLOCK, &usr1, nullptr);
            TSignalOnWrite ops(SIGUSR1);
            UseFileOps(ops);
            savegame::WritePatchedCopy(session, {});
            sigset_t blocked;
            sigset_t pending;
            sigprocmask(SIG_BLOCK, nullptr, &blocked);
            sigpending(&pending);
            std::exit(
                sigismember(&blocked, SIGUSR1) == 1 && sigismember(&pending, SIGUSR1) == 1 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    ExpectTheNewCopy();
}

volatile sig_atomic_t gHandled = 0;

TEST_F(CopySignalTest, HandledSignalMakesTheCopyBeginAgainAFewTimesAtMost) {
    // A handler that returns: the copy is begun again, and a stream of such
    // signals does not keep it going for ever.
    for (const bool stream : {false, true}) {
        SCOPED_TRACE(stream ? "a signal at every write" : "one signal");
        WriteFileBytes("new.dbs", previous_);
        session.Changes.Done();
        session.Changes.Insert({5, 5});
        EXPECT_EXIT(
            {
                ::signal(SIGUSR1, [](int) { gHandled = gHandled + 1; });
                TSignalOnWrite ops(SIGUSR1, stream);
                UseFileOps(ops);
                savegame::WritePatchedCopy(session, {});
                std::fprintf(stderr, "handled %d\n", static_cast<int>(gHandled));
                std::exit(0);
            },
            ::testing::ExitedWithCode(stream ? 5 : 0),
            stream ? "Runtime error 5 at new.dbs" : "handled 1");
        if (stream) {
            ExpectThePreviousCopyOnly();
        } else {
            ExpectTheNewCopy();
        }
    }
}

TEST_F(CopySignalTest, FileSizeLimitIsAWriteErrorWithRetryOrCancel) {
    // ulimit -f: SIGXFSZ must not end the program; Cancel gives 101.
    const rlimit limit = {1u << 20, 1u << 20};  // a third of the copy
    EXPECT_EXIT(
        {
            ::setrlimit(RLIMIT_FSIZE, &limit);
            rt::SetSystemErrorHandler([](const std::string& problem) {
                std::fprintf(stderr, "asked: %s\n", problem.c_str());
                return false;
            });
            savegame::WritePatchedCopy(session, {});
            std::exit(0);
        },
        ::testing::ExitedWithCode(101),
        "asked: File too large writing new.dbs\nRuntime error 101 at new.dbs");
    ExpectThePreviousCopyOnly();
}

}  // namespace
}  // namespace savegame_test
