#include "savegame/load_record.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/file_ops.h"
#include "tests/support/temp_dir.h"

namespace savegame {
namespace {

using TBytes = std::vector<std::uint8_t>;

// A file of SIZE bytes, each its offset's low byte.
TBytes Counting(std::size_t size) {
    TBytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    return bytes;
}

// A record of the runs (offset, length) as read from BYTES.
TLoadRecord Recorded(const TBytes& bytes,
                     const std::vector<std::pair<std::size_t, std::size_t>>& runs) {
    TLoadRecord record;
    for (const auto& [offset, length] : runs) {
        record.Begin(static_cast<std::int64_t>(offset));
        for (std::size_t i = 0; i < length; ++i) record.Add(bytes[offset + i]);
    }
    return record;
}

TEST(LoadRecord, CompareWithTellsWhetherEveryRunStillReadsTheSame) {
    // Runs close together (read back in one stretch) and far apart (one read
    // each); the file as it was, changed inside a run or only between runs,
    // and shorter than the last run.
    constexpr std::size_t kFar = std::size_t{200} << 10;
    struct TCase {
        const char* what;
        std::vector<std::pair<std::size_t, std::size_t>> runs;
        std::size_t changedAt;  // a byte changed there (or past the file: none)
        std::size_t size;       // the file's size when compared
        int expected;
    };
    const std::size_t none = kFar * 4;
    const TCase cases[] = {
        {"close, unchanged", {{100, 8}, {700, 1}, {3000, 2}}, none, kFar * 2, 1},
        {"close, a run changed", {{100, 8}, {700, 1}, {3000, 2}}, 700, kFar * 2, 0},
        {"close, between runs changed", {{100, 8}, {700, 1}, {3000, 2}}, 701, kFar * 2, 1},
        {"close, file ends inside the last run", {{100, 8}, {3000, 2}}, none, 3001, 0},
        // The byte at 3072 was a zero, as the bytes past a short read are.
        {"close, file ends just before the last run", {{100, 8}, {3072, 1}}, none, 3072, 0},
        {"far, unchanged", {{100, 8}, {kFar, 4}}, none, kFar * 2, 1},
        {"far, the far run changed", {{100, 8}, {kFar, 4}}, kFar + 3, kFar * 2, 0},
        {"far, between runs changed", {{100, 8}, {kFar, 4}}, 5000, kFar * 2, 1},
        {"far, file ends before the far run", {{100, 8}, {kFar, 4}}, none, kFar - 1, 0},
        {"no runs", {}, 5, 10, 1},
    };
    for (const TCase& c : cases) {
        const TBytes loaded = Counting(kFar * 2);
        const TLoadRecord record = Recorded(loaded, c.runs);
        TBytes now(loaded.begin(), loaded.begin() + static_cast<std::ptrdiff_t>(c.size));
        if (c.changedAt < now.size()) now[c.changedAt] ^= 0xff;
        testing_support::TTempDir dir;
        const std::string path = dir.WriteFile("save.dbs", now);
        rt::TFileOps& ops = rt::SystemFileOps();
        const int fd = ops.Open(path, O_RDONLY, 0);
        ASSERT_GE(fd, 0) << c.what;
        EXPECT_EQ(record.CompareWith(ops, fd), c.expected) << c.what;
        ops.Close(fd);
    }
}

}  // namespace
}  // namespace savegame
