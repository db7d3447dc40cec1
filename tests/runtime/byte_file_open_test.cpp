// Opening a saved game: what is refused and how, and the Retry/Cancel prompt
// for critical disk errors while opening or reading.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/byte_file.h"
#include "runtime/file_ops.h"
#include "runtime/io_error.h"
#include "tests/support/temp_dir.h"

namespace {

using rt::TByteFile;
using testing_support::TTempDir;

// GoogleTest runs suites whose names end in DeathTest before the others. The directory belongs to
// the parent process, while the body of each EXPECT_EXIT runs in a child that ends there.
class ByteFileOpenDeathTest : public ::testing::Test {
  protected:
    TTempDir dir;
};

// Opens PATH and reads its first byte; exits 0 when that works.
void OpenAndRead(const std::string& path) {
    TByteFile file;
    file.Assign(path);
    file.Reset();
    file.Read();
    // EXPECT_EXIT needs the body to end the process, so returning from here would fail the test.
    // Local objects are not destroyed by exit, so the child leaves the parent's temporary
    // directory in place.
    std::exit(0);
}

TEST_F(ByteFileOpenDeathTest, FifoIsRefusedWithError5AtOnce) {
    const std::string path = dir.PathOf("pipe.dbs");
    // Nothing opens this pipe for writing, so a blocking open for reading would hang. Death by
    // SIGALRM is not an exit with a code, so ExitedWithCode(5) would then fail.
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    // A wait for a writer would end by the alarm instead.
    EXPECT_EXIT(
        {
            ::alarm(1);
            OpenAndRead(path);
        },
        ::testing::ExitedWithCode(5), "Runtime error 5 at opening " + path + "\\.\n$");
}

TEST_F(ByteFileOpenDeathTest, FileOf2GiBOrMoreIsRefusedAsTooLarge) {
    const std::string path = dir.PathOf("big.dbs");
    // Starts over from one real byte and extends the file with a hole, so a size near 2 GiB takes
    // almost no disk space and the first byte can still be read. Removing a path that does not
    // exist yet is no error.
    const auto make = [&](std::int64_t size) {
        std::filesystem::remove(path);
        dir.WriteFile("big.dbs", {1});
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));  // sparse
    };
    // The limit itself is already refused, during opening; one byte less opens, reads and exits
    // with 0.
    make(TByteFile::kMaxSize);
    EXPECT_EXIT(OpenAndRead(path), ::testing::ExitedWithCode(5),
                "Runtime error 5 at opening " + path + " \\(too large: 2 GiB or more\\)\\.\n$");
    make(TByteFile::kMaxSize - 1);
    EXPECT_EXIT(OpenAndRead(path), ::testing::ExitedWithCode(0), "");
}

// The real calls, except that opening or reading fails with ERROR for the
// first TIMES calls.
class TFlakyOps : public rt::TSystemFileOps {
  public:
    TFlakyOps(bool opening, int error, int times)
        : opening_(opening), error_(error), left_(times) {}
    // A failure is returned as a negated errno value, such as -EIO. The kind of call is tested
    // before Fails(), so calls of the other kind do not use up the count.
    int Open(const std::string& path, int flags, mode_t mode) override {
        if (opening_ && Fails()) return -error_;
        return TSystemFileOps::Open(path, flags, mode);
    }
    ssize_t Pread(int fd, void* buf, std::size_t count, std::int64_t offset) override {
        if (!opening_ && Fails()) return -error_;
        return TSystemFileOps::Pread(fd, buf, count, offset);
    }

  private:
    // Stays at zero once used up: with 2 left, two calls fail and the third reaches the real one.
    bool Fails() {
        if (left_ == 0) return false;
        --left_;
        return true;
    }
    bool opening_;
    int error_;
    int left_;
};

struct TPromptCase {
    const char* name;
    bool opening;
    int error;
    const char* problem;  // what the prompt shows; null: no prompt
    int code;             // the run-time error after Cancel
};

// GoogleTest finds this by argument-dependent lookup and shows the name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const TPromptCase& c, std::ostream* out) { *out << c.name; }

class ByteFilePromptTest : public ::testing::TestWithParam<TPromptCase> {
  protected:
    // The handler outlives the test body, and the lambdas set there refer to its local variables,
    // so it must be cleared before another test runs.
    void TearDown() override { rt::SetSystemErrorHandler({}); }
    TTempDir dir;
};

TEST_P(ByteFilePromptTest, RetryRepeatsTheFailedCallAndCancelEndsWithItsError) {
    const TPromptCase& c = GetParam();
    const std::string path = dir.WriteFile("game.dbs", {7, 8, 9});
    // Shared by the prompt and the final message: "Drive not ready opening" and "Runtime error 152
    // at opening" are both followed by the path.
    const std::string place = std::string(c.opening ? "opening " : "reading ") + path;

    // Retry twice: the third call works and the file reads as it is.
    if (c.problem != nullptr) {
        std::vector<std::string> asked;
        rt::SetSystemErrorHandler([&](const std::string& problem) {
            asked.push_back(problem);
            return true;
        });
        // Declared before the file, so it is destroyed after it. Two failures must bring two
        // prompts with the same words before the byte 7 is read.
        TFlakyOps ops(c.opening, c.error, 2);
        TByteFile file;
        file.SetFileOps(ops);
        file.Assign(path);
        file.Reset();
        EXPECT_EQ(file.Read(), 7);
        EXPECT_EQ(asked, std::vector<std::string>(2, std::string(c.problem) + " " + place));
    }

    // Cancel (or no prompt at all): the run-time error of today.
    rt::SetSystemErrorHandler([&](const std::string&) {
        // No case expects status 77, so an unwanted prompt in the child shows up in the parent as
        // a wrong exit code.
        if (c.problem == nullptr) ::_exit(77);  // a non-critical error must not ask
        return false;
    });
    TFlakyOps ops(c.opening, c.error, 1000);
    TByteFile file;
    file.SetFileOps(ops);
    file.Assign(path);
    EXPECT_EXIT(
        {
            file.Reset();
            file.Read();
        },
        ::testing::ExitedWithCode(c.code),
        "Runtime error " + std::to_string(c.code) + " at " + place + "\\.\n$");
}

// Whether a prompt appears does not follow from the final code: ETXTBSY asks and ends with 5 after
// Cancel, while EACCES ends with 5 without asking.
INSTANTIATE_TEST_SUITE_P(
    Errors, ByteFilePromptTest,
    ::testing::Values(TPromptCase{"OpenDriveNotReady", true, ENXIO, "Drive not ready", 152},
                      TPromptCase{"OpenHardwareFailure", true, EIO, "Hardware failure", 162},
                      TPromptCase{"ReadHardwareFailure", false, EIO, "Hardware failure", 162},
                      TPromptCase{"ReadDriveNotReady", false, ENODEV, "Drive not ready", 152},
                      TPromptCase{"OpenAccessDenied", true, EACCES, nullptr, 5},
                      TPromptCase{"OpenInUse", true, ETXTBSY, "In use by another program", 5},
                      TPromptCase{"ReadInUse", false, ETXTBSY, "In use by another program", 5},
                      TPromptCase{"ReadUnknownError", false, EINVAL, nullptr, 100}),
    [](const auto& test) { return std::string(test.param.name); });

// Maps a stand-in for the saved game that holds only its first page, as a
// disk that cannot deliver the rest would; Fill() then gives it the rest.
class TUnreadablePagesOps : public rt::TSystemFileOps {
  public:
    TUnreadablePagesOps(std::string real, std::string standIn)
        : real_(std::move(real)), standIn_(std::move(standIn)) {
        std::filesystem::copy_file(real_, standIn_);
        std::filesystem::resize_file(standIn_, 4096);
    }
    int Map(int, std::size_t size, const void*& address) override {
        const int fd = ::open(standIn_.c_str(), O_RDONLY | O_CLOEXEC);
        // A mapping stays valid after its descriptor is closed, so the descriptor is needed for
        // this call only.
        const int result = TSystemFileOps::Map(fd, size, address);
        ::close(fd);
        return result;
    }
    void Fill() const {
        std::filesystem::copy_file(real_, standIn_,
                                   std::filesystem::copy_options::overwrite_existing);
    }

  private:
    std::string real_;
    std::string standIn_;
};

class MappedReadPromptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<std::uint8_t> bytes(64 * 1024, 0);
        // Offset 40000 lies in the tenth page of 4096 bytes, so a search from 0 meets missing
        // pages before it reaches the name.
        std::copy_n("PARTYNAME", 9, bytes.begin() + 40000);
        path_ = dir.WriteFile("game.dbs", bytes);
    }
    void TearDown() override { rt::SetSystemErrorHandler({}); }
    TTempDir dir;
    std::string path_;
};

TEST_F(MappedReadPromptTest, PageTheDiskCannotReadAsksAndRetrySearchesOn) {
    TUnreadablePagesOps ops(path_, dir.PathOf("stand-in"));
    std::vector<std::string> asked;
    rt::SetSystemErrorHandler([&](const std::string& problem) {
        asked.push_back(problem);
        // Must happen before true is returned, because that answer resumes the search; a page
        // still missing would bring a second prompt and break the expected count of one.
        ops.Fill();  // the disk delivers on the second try
        return true;
    });
    TByteFile file;
    file.SetFileOps(ops);
    file.Assign(path_);
    file.Reset();
    EXPECT_EQ(file.FindFrom(0, "PARTYNAME"), 40000);
    EXPECT_EQ(asked, std::vector<std::string>{"Hardware failure reading " + path_});
}

using MappedReadPromptDeathTest = MappedReadPromptTest;

TEST_F(MappedReadPromptDeathTest, CancelEndsWithHardwareFailure) {
    TUnreadablePagesOps ops(path_, dir.PathOf("stand-in"));
    rt::SetSystemErrorHandler([](const std::string&) { return false; });
    TByteFile file;
    file.SetFileOps(ops);
    file.Assign(path_);
    file.Reset();
    EXPECT_EXIT(file.FindFrom(0, "PARTYNAME"), ::testing::ExitedWithCode(162),
                "Runtime error 162 at reading " + path_ + "\\.\n$");
}

}  // namespace
