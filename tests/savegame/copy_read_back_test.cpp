// Every copy is read back before it replaces anything: one that differs from
// the saved game with the changes in place, anywhere or in length, is not
// used; the temporary file goes and an earlier copy stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/io_error.h"
#include "runtime/sha256.h"
#include "savegame/patched_copy.h"
#include "tests/savegame/save_file_fixture.h"
#include "tests/support/tampering_ops.h"

namespace savegame_test {
namespace {

namespace fs = std::filesystem;
using savegame::TChange;
using savegame::TCopyStep;
using testing_support::TTamperingOps;
using TBytes = std::vector<std::uint8_t>;

// Over a read-back block (1 MiB), so the compare goes on past one.
constexpr std::size_t kGameSize = (std::size_t{3} << 19) + 77;
// 1200000 - 1048576 = 151424 bytes into the second block, and below the game size of 1572941.
constexpr std::int64_t kFar = 1200000;  // in the second block, far from the change
constexpr std::int32_t kChanged = 1368;
constexpr std::uint8_t kNewValue = 18;
const TBytes kPrevious(1500, 0x5A);

// The same bytes on each call, so Expected can rebuild them instead of reading the file. The i /
// 251 term keeps the pattern from repeating every 256 bytes. The byte to be changed is set to 5,
// so that it surely differs from the new value 18.
TBytes Game() {
    TBytes bytes(kGameSize);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 131 + i / 251) & 0xFF);
    }
    bytes[kChanged] = 5;
    return bytes;
}

// A file that cannot be opened reads as empty, so a missing new.dbs fails the comparison in
// ExpectOnly rather than throwing.
TBytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The test's folder holds save.dbs and an earlier new.dbs, and is the
// current one while the test runs (the editor writes new.dbs there).
class CopyReadBackTest : public testing_support::SaveGameTest {
  protected:
    // The old folder is noted before the switch, for TearDown to go back to. The tests name
    // new.dbs by a relative path, so the switch has to come before any of them runs.
    void SetUp() override {
        home_ = fs::current_path();
        fs::current_path(dir.Path());
        dir.WriteFile("save.dbs", Game());
        dir.WriteFile("new.dbs", kPrevious);
        OpenSaveFile("save.dbs");
        session.Changes.Insert(TChange{kChanged, kNewValue});
    }
    // The file operations and whatever the error handler captured were locals of the test and are
    // gone by now. Both are replaced first, before Close can make a call through them.
    void TearDown() override {
        session.SaveFile.SetFileOps(rt::SystemFileOps());
        rt::SetSystemErrorHandler({});
        if (session.SaveFile.IsOpen()) session.SaveFile.Close();
        fs::current_path(home_);
    }

    TBytes Expected() const {
        TBytes bytes = Game();
        bytes[kChanged] = kNewValue;
        return bytes;
    }
    // Nothing but save.dbs and new.dbs, and new.dbs holding NEWDBS.
    void ExpectOnly(const TBytes& newDbs) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"new.dbs", "save.dbs"}))
            << "a temporary file was left";
        EXPECT_EQ(ReadBytes("new.dbs"), newDbs);
    }

    fs::path home_;
};

// The first function spoils the file on disk, the second the bytes a read hands back. Each case
// fills in one and leaves the other empty.
struct TSpoiledCase {
    const char* name;
    TTamperingOps::TTamper tamper;
    TTamperingOps::TReadTamper readTamper = {};
};

// The flips at 0, kFar and the last byte show that the compare covers both ends and goes on past
// the first block. The cut and the added byte check the length in both directions.
const TSpoiledCase kSpoiled[] = {
    {"a byte flipped after the copy",
     [](const std::string& copy) { testing_support::FlipByte(copy, kFar); }},
    {"the first byte flipped", [](const std::string& copy) { testing_support::FlipByte(copy, 0); }},
    {"the last byte flipped",
     [](const std::string& copy) { testing_support::FlipByte(copy, kGameSize - 1); }},
    {"a short copy", [](const std::string& copy) { testing_support::CutLastByte(copy); }},
    {"a byte too many", [](const std::string& copy) { testing_support::AddByte(copy); }},
    {"the change dropped",
     [](const std::string& copy) { testing_support::PutByte(copy, kChanged, 5); }},
    {"the change written next to its place",
     [](const std::string& copy) {
         // Puts the old 5 back and writes 18 at 1369: the right value is in the copy, one byte
         // off.
         testing_support::PutByte(copy, kChanged, 5);
         testing_support::PutByte(copy, kChanged + 1, kNewValue);
     }},
    {"the copy right, but read back wrong",
     {},
     [](std::uint8_t* buf, std::size_t count, std::int64_t offset) {
         // Only the read that covers kFar is altered. The buffer starts at offset, so a read from
         // 1048576 has the byte at buf[151424]. The file on disk stays right.
         if (offset <= kFar && kFar < offset + static_cast<std::int64_t>(count)) {
             buf[kFar - offset] ^= 1;
         }
     }},
};

TEST_F(CopyReadBackTest, ASpoiledCopyIsNotUsed) {
    for (const TSpoiledCase& c : kSpoiled) {
        SCOPED_TRACE(c.name);
        TTamperingOps ops(c.tamper, c.readTamper);
        session.SaveFile.SetFileOps(ops);

        const savegame::TCopyOutcome outcome = savegame::WritePatchedCopyTo(session, "new.dbs");

        EXPECT_FALSE(outcome.ok);
        // A mismatch has a step of its own, apart from ReadBack, which stands for a read that
        // failed.
        EXPECT_EQ(outcome.step, TCopyStep::CopyMismatch);
        EXPECT_EQ(outcome.error, EIO);
        EXPECT_EQ(savegame::DescribeCopyProblem(outcome, "save.dbs", "new.dbs"),
                  "The written copy did not match the saved game; new.dbs was not written");
        ExpectOnly(kPrevious);
        // The next case uses the same list of changes, so its cursor is put back to the head.
        session.Changes.Rewind();
    }
}

TEST_F(CopyReadBackTest, AFailedReadOfTheCopyIsNotUsedEither) {
    // Fails reads of the copy alone. Open remembers the descriptor of the file opened with
    // O_CREAT, and Pread compares against it, so reading save.dbs still works.
    struct TFailingReadBack : TTamperingOps {
        TFailingReadBack() : TTamperingOps({}) {}
        int Open(const std::string& path, int flags, mode_t mode) override {
            const int fd = TTamperingOps::Open(path, flags, mode);
            if ((flags & O_CREAT) != 0) copy = fd;
            return fd;
        }
        ssize_t Pread(int fd, void* buf, std::size_t count, std::int64_t offset) override {
            // The error is returned as a negative errno value, not left in errno.
            if (fd == copy) return -EIO;
            return TTamperingOps::Pread(fd, buf, count, offset);
        }
        // -1 is never an open descriptor, so no read fails before the copy has been created.
        int copy = -1;
    } ops;
    session.SaveFile.SetFileOps(ops);

    const savegame::TCopyOutcome outcome = savegame::WritePatchedCopyTo(session, "new.dbs");

    EXPECT_EQ(outcome.step, TCopyStep::ReadBack);
    EXPECT_EQ(savegame::DescribeCopyProblem(outcome, "save.dbs", "new.dbs"),
              "Hardware failure reading back new.dbs");
    ExpectOnly(kPrevious);
}

// The counterpart of the spoiled cases: with nothing tampered the same operations must succeed,
// which shows that those refusals come from the damage.
TEST_F(CopyReadBackTest, ACopyThatReadsBackRightReplacesTheEarlierOne) {
    TTamperingOps ops({});
    session.SaveFile.SetFileOps(ops);

    const savegame::TCopyOutcome outcome = savegame::WritePatchedCopyTo(session, "new.dbs");

    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.sha256, "") << "hashed though not asked to";
    ExpectOnly(Expected());
}

// The handler answers Retry, so the spoiled first copy is followed by a good one. The last
// argument asks for the hash. A hash of the first copy, or one that ran on over both, would differ
// from that of the expected bytes.
TEST_F(CopyReadBackTest, AskedForItTheHashIsThatOfTheCopyAsReadBack) {
    // A retried copy's hash is that of the copy that was used.
    TTamperingOps ops([](const std::string& copy) { testing_support::FlipByte(copy, kFar); });
    session.SaveFile.SetFileOps(ops);
    rt::SetSystemErrorHandler([](const std::string&) { return true; });

    const savegame::TCopyOutcome outcome =
        savegame::WritePatchedCopyTo(session, "new.dbs", {}, true);

    ASSERT_TRUE(outcome.ok);
    const TBytes expected = Expected();
    rt::TSha256 hash;
    hash.Update(expected.data(), expected.size());
    EXPECT_EQ(outcome.sha256, hash.HexDigest());
    ExpectOnly(expected);
}

TEST_F(CopyReadBackTest, RetryAtThePromptCopiesAgain) {
    TTamperingOps ops([](const std::string& copy) { testing_support::FlipByte(copy, kFar); });
    session.SaveFile.SetFileOps(ops);
    std::vector<std::string> asked;
    rt::SetSystemErrorHandler([&](const std::string& problem) {
        asked.push_back(problem);
        // True means Retry, false Cancel. Questions one and two would be answered with Retry and
        // the third with Cancel, so copies that kept failing would end the test instead of
        // looping. Exactly one question is expected: the second copy has to pass.
        return asked.size() < 3;  // Retry (the second copy is left alone), but not forever
    });

    savegame::WritePatchedCopy(session, {});

    EXPECT_EQ(asked,
              (std::vector<std::string>{
                  "The written copy did not match the saved game; new.dbs was not written"}));
    ExpectOnly(Expected());
}

using CopyReadBackDeathTest = CopyReadBackTest;

// The copy and the exit happen in the death test's child process. What it did to the folder
// remains on disk, so the parent can check afterwards that the earlier new.dbs is intact and no
// temporary file is left.
TEST_F(CopyReadBackDeathTest, CancelAtThePromptIsRunTimeError101) {
    TTamperingOps ops([](const std::string& copy) { testing_support::CutLastByte(copy); });
    session.SaveFile.SetFileOps(ops);
    rt::SetSystemErrorHandler([](const std::string&) { return false; });

    EXPECT_EXIT(savegame::WritePatchedCopy(session, {}), ::testing::ExitedWithCode(101),
                "Runtime error 101 at new.dbs\\.");
    ExpectOnly(kPrevious);
}

}  // namespace
}  // namespace savegame_test
