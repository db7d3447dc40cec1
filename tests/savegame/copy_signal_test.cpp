// A signal that ends the program while new.dbs is being written: the
// temporary file goes first, the previous new.dbs stays, and the program ends
// by that signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "savegame/change_list.h"
#include "savegame/patched_copy.h"
#include "tests/savegame/patched_copy_fixture.h"

namespace savegame_test {
namespace {

// The real calls; the first write also sends the process SIGNAL.
class TSignalOnWrite : public rt::PosixFileOps {
  public:
    explicit TSignalOnWrite(int sig) : sig_(sig) {}
    ssize_t Write(int fd, const void* buf, std::size_t count) override {
        if (!sent_) {
            sent_ = true;
            ::kill(::getpid(), sig_);
        }
        return PosixFileOps::Write(fd, buf, count);
    }

  private:
    int sig_;
    bool sent_ = false;
};

struct TSignalCase {
    const char* name;
    int sig;
};

void PrintTo(const TSignalCase& c, std::ostream* out) { *out << c.name; }

class CopySignalTest : public PatchedCopyTest, public ::testing::WithParamInterface<TSignalCase> {};

TEST_P(CopySignalTest, TemporaryFileIsRemovedBeforeTheSignalEndsTheProgram) {
    const TBytes previous = PatternBytes(1500, 2);
    WriteFileBytes("save.dbs", PatternBytes(3u << 20, 3));  // several copy blocks
    WriteFileBytes("new.dbs", previous);
    OpenSaveFile("save.dbs");
    session.Changes.Done();
    session.Changes.Insert({5, 5});

    EXPECT_EXIT(
        {
            TSignalOnWrite ops(GetParam().sig);
            savegame::TCopyHooks hooks;
            hooks.ops = &ops;
            savegame::WritePatchedCopy(session, hooks);
            std::exit(0);
        },
        ::testing::KilledBySignal(GetParam().sig), "");
    EXPECT_TRUE(TempLeftovers(".").empty());
    EXPECT_EQ(ReadFileBytes("new.dbs"), previous);
}

INSTANTIATE_TEST_SUITE_P(Signals, CopySignalTest,
                         ::testing::Values(TSignalCase{"INT", SIGINT}, TSignalCase{"TERM", SIGTERM},
                                           TSignalCase{"HUP", SIGHUP},
                                           TSignalCase{"QUIT", SIGQUIT}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace savegame_test
