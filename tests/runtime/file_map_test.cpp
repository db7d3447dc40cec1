// The saved game searched through a mapping: a file shortened while mapped,
// a file the kernel will not map, and the fault guard itself.
#include "runtime/file_map.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/byte_file.h"
#include "tests/support/temp_dir.h"

namespace {

using rt::TByteFile;
using testing_support::TTempDir;

constexpr std::size_t kMiB = std::size_t{1} << 20;

// SIZE bytes of filler with NAME at AT.
std::vector<std::uint8_t> WithName(std::size_t size, std::size_t at, const std::string& name) {
    std::vector<std::uint8_t> bytes(size, 'x');
    std::copy(name.begin(), name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

class FileMapTest : public ::testing::Test {
  protected:
    TTempDir dir;
};

TEST_F(FileMapTest, SearchFindsANameAcrossTheStretchesOfAMappedFile) {
    // The stretches searched between two progress reports overlap by the
    // name's length less one, so a name across their border is found.
    const std::size_t chunk = TByteFile::kScanChunk;
    const std::size_t first = TByteFile::kFirstScanChunk;
    for (const std::size_t at : {first - 3, first, chunk - 3, chunk, 2 * chunk + 100}) {
        TByteFile file;
        file.Assign(dir.WriteFile("big.dbs", WithName(2 * chunk + 200, at, "MIRELDA")));
        file.Reset();
        std::vector<std::int64_t> reported;
        const std::int64_t found =
            file.FindFrom(0, "MIRELDA", [&](std::int64_t done, std::int64_t total) {
                EXPECT_EQ(total, static_cast<std::int64_t>(2 * chunk + 200));
                reported.push_back(done);
            });
        EXPECT_EQ(found, static_cast<std::int64_t>(at));
        // A report after each stretch passed without a match, rising, the
        // last one at most a stretch before the name.
        EXPECT_EQ(reported.empty(), at < first);
        EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
        if (!reported.empty()) {
            EXPECT_LE(reported.back(), static_cast<std::int64_t>(at));
            EXPECT_GT(reported.back() + static_cast<std::int64_t>(chunk),
                      static_cast<std::int64_t>(at));
        }
        file.Close();
    }
}

using FileMapDeathTest = FileMapTest;

TEST_F(FileMapDeathTest, FileShortenedAfterItWasMappedEndsWithError100) {
    // Another program truncates the saved game after it was opened (and
    // mapped): searching it or loading from it reads past its new end.
    const std::string path = dir.WriteFile("game.dbs", WithName(3 * kMiB, 3 * kMiB - 10, "NAME"));
    for (const off_t newSize : {off_t{0}, off_t{1100}, off_t{kMiB}}) {
        TByteFile file;
        file.Assign(path);
        file.Reset();
        ASSERT_EQ(::truncate(path.c_str(), newSize), 0);
        EXPECT_EXIT(file.FindFrom(0, "NAME"), ::testing::ExitedWithCode(100),
                    "Runtime error 100 at reading " + path)
            << "shortened to " << newSize;
        file.Seek(static_cast<std::int32_t>(3 * kMiB - 10));
        EXPECT_EXIT(file.Read(), ::testing::ExitedWithCode(100),
                    "Runtime error 100 at reading " + path)
            << "shortened to " << newSize;
        file.Close();
        dir.WriteFile("game.dbs", WithName(3 * kMiB, 3 * kMiB - 10, "NAME"));
    }
}

TEST_F(FileMapTest, FileTheKernelWillNotMapIsSearchedByReading) {
    // Attribute files of sysfs are regular files that refuse mmap.
    const std::string path = "/sys/kernel/mm/transparent_hugepage/enabled";
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) GTEST_SKIP() << path << " is not there";
    rt::TFileMap map;
    const bool mapped = map.Map(rt::SystemFileOps(), fd, 4096);
    char text[4096] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
    if (mapped) GTEST_SKIP() << path << " can be mapped here";
    ASSERT_GT(got, 0);
    const auto where = std::string(text).find("never");
    ASSERT_NE(where, std::string::npos) << text;
    TByteFile file;
    file.Assign(path);
    file.Reset();
    EXPECT_EQ(file.FindFrom(0, "never"), static_cast<std::int64_t>(where));
    EXPECT_EQ(file.FindFrom(0, "sometimes"), -1);
    file.Close();
}

// The system's calls, except that no file may be mapped.
class NoMappingOps : public rt::TSystemFileOps {
  public:
    int Map(int, std::size_t, const void*&) override { return -ENODEV; }
};

TEST_F(FileMapTest, FileThatMayNotBeMappedIsSearchedByReadingWithTheSameResults) {
    // Across the windows of the plain reads, and a file shortened after opening.
    const std::size_t window = TByteFile::kSearchBlock;
    NoMappingOps ops;
    for (const std::size_t at : {std::size_t{0}, window - 2, window, 3 * window + 5}) {
        TByteFile file;
        file.SetFileOps(ops);
        file.Assign(dir.WriteFile("plain.dbs", WithName(4 * window, at, "MIRELDA")));
        file.Reset();
        EXPECT_EQ(file.FindFrom(0, "MIRELDA"), static_cast<std::int64_t>(at));
        EXPECT_EQ(file.FindFrom(static_cast<std::int32_t>(at + 1), "MIRELDA"), -1);
        file.Close();
    }
}

int busSignalsSeen = 0;

TEST_F(FileMapTest, GuardCatchesFaultsOnTheMappingAndPassesOtherSignalsOn) {
    const std::string path = dir.WriteFile("g.bin", std::vector<std::uint8_t>(3 * 4096, 7));
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    rt::TFileMap map;
    ASSERT_TRUE(map.Map(rt::SystemFileOps(), fd, 3 * 4096));
    ::close(fd);

    // The disposition from before the guard, seen again afterwards.
    struct sigaction counting {};
    counting.sa_handler = [](int) { ++busSignalsSeen; };
    sigemptyset(&counting.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGBUS, &counting, &before), 0);

    volatile std::uint8_t sum = 0;
    EXPECT_TRUE(map.Guarded([&] { sum = static_cast<std::uint8_t>(sum + map.Bytes()[5000]); }));
    EXPECT_EQ(sum, 7);

    // A SIGBUS sent to the process is not a fault on the mapping: it goes on
    // to the earlier handler and the guarded code runs to its end.
    bool ranToTheEnd = false;
    EXPECT_TRUE(map.Guarded([&] {
        ::raise(SIGBUS);
        ranToTheEnd = true;
    }));
    EXPECT_TRUE(ranToTheEnd);
    EXPECT_EQ(busSignalsSeen, 1);

    ASSERT_EQ(::truncate(path.c_str(), 100), 0);
    bool passedTheFault = false;
    EXPECT_FALSE(map.Guarded([&] {
        sum = static_cast<std::uint8_t>(sum + map.Bytes()[2 * 4096]);
        passedTheFault = true;
    }));
    EXPECT_FALSE(passedTheFault);
    EXPECT_EQ(busSignalsSeen, 1);

    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGBUS, &before, &after), 0);
    EXPECT_EQ(after.sa_handler, counting.sa_handler) << "the guard put the old handler back";
}

}  // namespace
