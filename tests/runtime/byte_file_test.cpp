/*
 * Checks reading, seeking, block reads, searching and moving of a byte file against temporary
 * files whose contents are known in memory. A test names a path with Assign, opens it with Reset
 * and then compares what it reads, along with the position, which reads advance and a search must
 * leave alone. Errors end the whole process, so the failing calls run in child processes, where
 * the exit code and the message on stderr are checked.
 */
#include "runtime/byte_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using rt::TByteFile;
using testing_support::TTempDir;

std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The term i / 251 keeps the bytes from repeating every 256 places, which i * 7 alone
        // would do: byte 0 is 0, byte 256 is 1 and byte 4096 is 16. Data taken from a wrong block
        // therefore does not pass as the right one.
        bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    TByteFile file;
    file.Assign(path);
    file.Reset();
    std::vector<std::uint8_t> bytes;
    // Relies on Eof() alone, not on the size. An empty file gives an empty vector, and an Eof()
    // that turned true too late would end the process with error 100.
    while (!file.Eof()) {
        bytes.push_back(file.Read());
    }
    file.Close();
    return bytes;
}

class ByteFileTest : public ::testing::Test {
  protected:
    TTempDir dir;
};

TEST_F(ByteFileTest, ReadsBackAFileOfSeveralBlocks) {
    // Two full blocks and a partial one, so the reads cross two block borders and finish in a
    // block that is not full.
    const auto expected = Pattern(2 * TByteFile::kBlockSize + 3000);
    EXPECT_EQ(ReadAll(dir.WriteFile("round.bin", expected)), expected);
}

TEST_F(ByteFileTest, PositionSizeAndBlockReadFollowTheFile) {
    const auto bytes = Pattern(5000);
    TByteFile file;
    file.Assign(dir.WriteFile("data.bin", bytes));
    file.Reset();
    EXPECT_EQ(file.FileSize(), 5000);
    file.Seek(4990);
    EXPECT_EQ(file.Read(), bytes[4990]);
    EXPECT_EQ(file.FilePos(), 4991);
    std::vector<std::uint8_t> tail(100);
    // After the read at 4990 the position is 4991, which leaves 9 of the 5000 bytes. A block read
    // that meets the end returns the smaller count and is not an error.
    EXPECT_EQ(file.BlockRead(tail), 9u);
    EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 9, bytes.begin() + 4991));
    EXPECT_TRUE(file.Eof());
    file.Seek(3);  // back before the cached block
    EXPECT_EQ(file.Read(), bytes[3]);
    EXPECT_FALSE(file.Eof());
}

TEST_F(ByteFileTest, LargeBlockReadsGiveTheFileFromAnyPositionCachedOrNot) {
    // Reads of every kind: shorter than a direct read, just as long, longer
    // than the cache, starting inside the cached block (its rest from the
    // cache, then straight from the file), and running into the end.
    const auto bytes = Pattern(3 * TByteFile::kBlockSize + 777);
    TByteFile file;
    file.Assign(dir.WriteFile("large.bin", bytes));
    file.Reset();
    const std::size_t direct = TByteFile::kDirectRead;
    struct TCase {
        std::int32_t from;
        bool cacheFirst;  // one byte read there first, so the cache holds the block
        std::size_t length;
    };
    const TCase cases[] = {
        {0, false, direct - 1},
        {5, false, direct},
        {100, false, TByteFile::kBlockSize + 3},
        {4096 * 3 + 1, true, 2 * TByteFile::kBlockSize},
        {static_cast<std::int32_t>(bytes.size()) - 5000, false, direct * 2},
        {static_cast<std::int32_t>(bytes.size()) - 5000, true, direct * 2},
    };
    // One file object serves all the cases, so what its cache holds carries over from one case to
    // the next.
    for (const TCase& c : cases) {
        const std::string what = std::to_string(c.from) + " + " + std::to_string(c.length);
        std::int32_t at = c.from;
        if (c.cacheFirst) {
            file.Seek(at);
            EXPECT_EQ(file.Read(), bytes[static_cast<std::size_t>(at)]) << what;
            // The byte read to fill the cache has moved the position, so the block read starts one
            // further on: from 12289 it starts at 12290.
            ++at;
        }
        file.Seek(at);
        std::vector<std::uint8_t> got(c.length);
        const std::size_t count = file.BlockRead(got);
        // Near the end the file sets the count: starting 5000 bytes before it with one byte
        // already read, at most 4999 can come back.
        const std::size_t want = std::min(c.length, bytes.size() - static_cast<std::size_t>(at));
        EXPECT_EQ(count, want) << what;
        EXPECT_EQ(file.FilePos(), at + static_cast<std::int32_t>(want)) << what;
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(want),
                               bytes.begin() + at))
            << what;
        // The cache still answers for what it held.
        file.Seek(c.from);
        EXPECT_EQ(file.Read(), bytes[static_cast<std::size_t>(c.from)]) << what;
    }
}

TEST_F(ByteFileTest, ReadOnlyFileOpensForReading) {
    const std::string path = dir.WriteFile("ro.bin", {1, 2, 3});
    // With no write permission, an ordinary user can open this file for reading only, so Reset
    // must not depend on write access.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    TByteFile file;
    file.Assign(path);
    file.Reset();
    EXPECT_EQ(file.Read(), 1);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(ByteFileTest, MovedFileKeepsItsStateAndSourceIsClosed) {
    TByteFile source;
    source.Assign(dir.WriteFile("m.bin", {4, 5, 6}));
    source.Reset();
    source.Seek(1);
    TByteFile target = std::move(source);
    // The moved-from object must no longer count as open, so that two objects never hold the same
    // file. The target reads 5, the byte at position 1, which shows that the position moved too.
    EXPECT_FALSE(source.IsOpen());
    EXPECT_EQ(target.Read(), 5);
}

struct FindCase {
    const char* what;
    // Offsets and the texts written there; the rest of the file is zero bytes.
    std::vector<std::pair<std::size_t, std::string>> placed;
    std::size_t fileSize;
    std::int32_t from;
    std::string needle;
    // The offset from the start of the file, not from the start of the search, or -1 when there is
    // no whole occurrence.
    std::int64_t expected;
};

TEST_F(ByteFileTest, FindFromFindsTheFirstWholeOccurrence) {
    const std::size_t block = TByteFile::kBlockSize;
    // With "NAME" at block - 2, two letters fall in each block, so the search must join them
    // across the border. "WXY" at 97 fills the last three of 100 bytes, so "WXYZ" is not found. An
    // empty needle is found where the search starts, at 7.
    const FindCase cases[] = {
        {"at the start", {{0, "ABC"}}, 100, 0, "ABC", 0},
        {"overlapping start", {{0, "AAB"}}, 100, 0, "AB", 1},
        {"first of two", {{10, "XY"}, {50, "XY"}}, 100, 0, "XY", 10},
        {"from after the first", {{10, "XY"}, {50, "XY"}}, 100, 11, "XY", 50},
        {"straddling a block",
         {{block - 2, "NAME"}},
         block + 10,
         0,
         "NAME",
         std::int64_t(block - 2)},
        {"in the second block",
         {{block + 3, "NAME"}},
         block + 10,
         0,
         "NAME",
         std::int64_t(block + 3)},
        {"ending at the last byte", {{96, "WXYZ"}}, 100, 0, "WXYZ", 96},
        {"cut off by the end", {{97, "WXY"}}, 100, 0, "WXYZ", -1},
        {"absent", {}, 100, 0, "Q", -1},
        {"empty needle", {}, 100, 7, "", 7},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes(c.fileSize, 0);
        for (const auto& [offset, text] : c.placed) {
            std::copy(text.begin(), text.end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        }
        TByteFile file;
        file.Assign(dir.WriteFile("find.bin", bytes));
        file.Reset();
        // A position unrelated to the searches, to show that FindFrom puts it back or never moves
        // it.
        file.Seek(5);
        EXPECT_EQ(file.FindFrom(c.from, c.needle), c.expected) << c.what;
        EXPECT_EQ(file.FilePos(), 5) << c.what;
        file.Close();
    }
}

using ByteFileDeathTest = ByteFileTest;

TEST_F(ByteFileDeathTest, ReadingPastTheEndIsError100) {
    const std::string path = dir.WriteFile("short.bin", {1, 2, 3});
    TByteFile file;
    file.Assign(path);
    file.Reset();
    // Seeking beyond the end is allowed, and the error comes with the read. Since that read ends
    // only the child, the parent's file is still open for the second check, at position 3, exactly
    // the end.
    file.Seek(1000);  // accepted
    EXPECT_EXIT(file.Read(), ::testing::ExitedWithCode(100),
                "Runtime error 100 at reading " + path);
    file.Seek(3);
    EXPECT_EXIT(file.Read(), ::testing::ExitedWithCode(100), "Runtime error 100 at reading");
}

struct FailureCase {
    const char* what;
    // Runs in the child with an unopened file, so each action does its own setup, and the last
    // call in it is the one that must fail.
    std::function<void(TByteFile&, const TTempDir&)> action;
    int code;
};

TEST_F(ByteFileDeathTest, FailuresEndWithTheClassicCode) {
    const FailureCase cases[] = {
        {"missing file",
         [](TByteFile& f, const TTempDir& d) {
             f.Assign(d.PathOf("none"));
             f.Reset();
         },
         2},
        {"through a plain file",
         [](TByteFile& f, const TTempDir& d) {
             // A plain file stands where the path needs a directory, which gives 3 and not the 2
             // of a missing file.
             f.Assign(d.WriteFile("plain", {1}) + "/x");
             f.Reset();
         },
         3},
        {"directory",
         [](TByteFile& f, const TTempDir& d) {
             // Linux lets a directory be opened for reading, so the open succeeding is not enough
             // to accept a path.
             f.Assign(d.PathOf("."));
             f.Reset();
         },
         5},
        {"never assigned", [](TByteFile& f, const TTempDir&) { f.Reset(); }, 102},
        {"read when closed", [](TByteFile& f, const TTempDir&) { f.Read(); }, 103},
        {"close when closed", [](TByteFile& f, const TTempDir&) { f.Close(); }, 103},
        {"negative seek",
         [](TByteFile& f, const TTempDir& d) {
             f.Assign(d.WriteFile("r", {1}));
             f.Reset();
             // Unlike a position beyond the end, a negative one is refused by Seek itself, without
             // waiting for a read.
             f.Seek(-1);
         },
         201},
    };
    for (const auto& c : cases) {
        TByteFile file;
        // The pattern accepts any number, because the exit status already checks the code.
        EXPECT_EXIT(c.action(file, dir), ::testing::ExitedWithCode(c.code),
                    "Runtime error [0-9]+ at ")
            << c.what;
    }
}

TEST_F(ByteFileDeathTest, MessageNamesTheOperationAndTheFile) {
    const std::string path = dir.PathOf("absent.dat");
    TByteFile file;
    file.Assign(path);
    // Assign accepts a path that does not exist; the failure comes from Reset. The pattern ends
    // with the full stop, the line break and the end of the output, so nothing may follow the
    // message.
    EXPECT_EXIT(file.Reset(), ::testing::ExitedWithCode(2),
                "Runtime error 2 at opening " + path + "\\.\n$");
}

}  // namespace
