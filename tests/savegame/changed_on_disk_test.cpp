// The copy is made only from the saved game as it was loaded: a file that was
// cut short, emptied or changed in the party's bytes meanwhile gets a box and
// run-time error 100, and new.dbs stays as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "savegame/layout.h"
#include "savegame/party_loader.h"
#include "savegame/party_table.h"
#include "savegame/patched_copy.h"
#include "tests/savegame/patched_copy_fixture.h"

namespace savegame_test {
namespace {

namespace fs = std::filesystem;
using savegame::TChange;
using savegame::TCopyHooks;

constexpr std::int32_t kBase = 1000;
const TBytes kGame = PatternBytes(8192, 11);
const TBytes kPrevious = PatternBytes(1500, 2);

void Overwrite(const std::string& path, std::size_t offset, unsigned char value) {
    // In place, as an editor of the game would: the open file sees it.
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, static_cast<long>(offset), SEEK_SET);
    std::fputc(value, f);
    std::fclose(f);
}

// The notice goes to stderr, where the death test reads it.
TCopyHooks NoticeOnStderr() {
    TCopyHooks hooks;
    hooks.notice = [](const std::string& text) { std::fprintf(stderr, "box: %s\n", text.c_str()); };
    return hooks;
}

struct TChangeCase {
    const char* name;
    std::function<void()> change;
};

class ChangedOnDiskTest : public PatchedCopyTest {
  protected:
    // Loads the party at kBase of save.dbs as the editor does and records CHANGES.
    void LoadAndRecord(const std::vector<TChange>& changes) {
        OpenSaveFile("save.dbs");
        savegame::SetCharOffsets(session, kBase);
        savegame::LoadParty(session);
        session.Changes.Done();
        session.Changes.Init();
        for (const TChange& change : changes) session.Changes.Insert(change);
    }

    // The copy ends with the box and error 100, new.dbs as it was before and
    // no temporary file left.
    void ExpectRefusedAsChanged() {
        EXPECT_EXIT(savegame::WritePatchedCopy(session, NoticeOnStderr()),
                    ::testing::ExitedWithCode(100),
                    "box: The saved game changed on disk since it was loaded; new.dbs was not "
                    "written\nRuntime error 100 at save.dbs\\.");
        EXPECT_EQ(ReadFileBytes("new.dbs"), kPrevious);
        EXPECT_TRUE(TempLeftovers(".").empty());
    }
};

TEST_F(ChangedOnDiskTest, SavedGameChangedSinceLoadingIsNotCopied) {
    const std::size_t thirdBlock = kBase + 2 * savegame::CharBlockSize;
    const TChangeCase cases[] = {
        {"cut to 1100 bytes", [] { fs::resize_file("save.dbs", 1100); }},
        {"emptied", [] { fs::resize_file("save.dbs", 0); }},
        {"grown", [] { fs::resize_file("save.dbs", kGame.size() + 1); }},
        {"a value of the third character",
         [&] {
             const std::size_t at = thirdBlock + savegame::FieldOffset(3, 4);
             Overwrite("save.dbs", at, static_cast<unsigned char>(kGame[at] ^ 1));
         }},
        {"the first name's first byte",
         [] { Overwrite("save.dbs", kBase, static_cast<unsigned char>(kGame[kBase] ^ 1)); }},
    };
    for (const TChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes("save.dbs", kGame);
        WriteFileBytes("new.dbs", kPrevious);
        LoadAndRecord({{kBase + savegame::FieldOffset(2, 1), 18}});
        c.change();

        ExpectRefusedAsChanged();
        session.SaveFile.Close();
    }
}

TEST_F(ChangedOnDiskTest, BytesOutsideTheReadPartyMayChange) {
    // Only the size and the bytes the party was loaded from are checked.
    const std::vector<TChange> changes = {{kBase + savegame::FieldOffset(1, 1), 7}};
    WriteFileBytes("save.dbs", kGame);
    LoadAndRecord(changes);
    Overwrite("save.dbs", 10, 0x42);
    TBytes expected = kGame;
    expected[10] = 0x42;

    savegame::WritePatchedCopy(session, NoticeOnStderr());

    EXPECT_EQ(ReadFileBytes("new.dbs"), PatchByteByByte(expected, changes));
}

// Cuts the saved game to half its size when the copy first writes.
class TruncatingOps : public rt::TSystemFileOps {
  public:
    ssize_t Write(int fd, const void* buf, std::size_t count) override {
        if (!done_) {
            done_ = true;
            fs::resize_file("save.dbs", fs::file_size("save.dbs") / 2);
        }
        return TSystemFileOps::Write(fd, buf, count);
    }

  private:
    bool done_ = false;
};

TEST_F(ChangedOnDiskTest, SavedGameCutShortDuringTheCopyIsNotCopied) {
    WriteFileBytes("save.dbs", PatternBytes(3u << 20, 12));  // several copy blocks
    WriteFileBytes("new.dbs", kPrevious);
    LoadAndRecord({{5, 5}});
    TruncatingOps ops;
    UseFileOps(ops);

    EXPECT_EXIT(savegame::WritePatchedCopy(session, NoticeOnStderr()),
                ::testing::ExitedWithCode(100), "box: The saved game changed on disk");
    EXPECT_EQ(ReadFileBytes("new.dbs"), kPrevious);
    EXPECT_TRUE(TempLeftovers(".").empty());
}

// The real calls; at one moment of the copy, a byte of the last character
// is written into the saved game in place (as `dd conv=notrunc` would).
class TChangeAtOps : public rt::TSystemFileOps {
  public:
    enum class TMoment { CreatingTheTemp, FirstWrite, LastWrite, Syncing };
    explicit TChangeAtOps(TMoment moment) : moment_(moment) {}

    int Open(const std::string& path, int flags, mode_t mode) override {
        if ((flags & O_CREAT) != 0) ChangeAt(TMoment::CreatingTheTemp);
        return TSystemFileOps::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* buf, std::size_t count) override {
        ChangeAt(TMoment::FirstWrite);
        return Moved(TSystemFileOps::Write(fd, buf, count));
    }
    ssize_t ShareRange(int in, std::int64_t offset, int out, std::size_t count) override {
        return Moved(TSystemFileOps::ShareRange(in, offset, out, count));
    }
    int Fsync(int fd) override {
        ChangeAt(TMoment::Syncing);
        return TSystemFileOps::Fsync(fd);
    }

  private:
    // Counts the bytes that reached the copy, written or shared: once all
    // are there, the last stretch is done.
    ssize_t Moved(ssize_t bytes) {
        if (bytes > 0) moved_ += bytes;
        if (moved_ >= static_cast<std::int64_t>(kGame.size())) ChangeAt(TMoment::LastWrite);
        return bytes;
    }

    void ChangeAt(TMoment moment) {
        if (moment != moment_ || done_) return;
        done_ = true;
        const std::size_t at = kBase + 5 * savegame::CharBlockSize + savegame::FieldOffset(2, 3);
        Overwrite("save.dbs", at, static_cast<unsigned char>(kGame[at] ^ 0x40));
    }

    TMoment moment_;
    bool done_ = false;
    std::int64_t moved_ = 0;
};

TEST_F(ChangedOnDiskTest, PartyChangedAtAnyMomentOfTheCopyIsNotCopied) {
    using TMoment = TChangeAtOps::TMoment;
    const struct {
        const char* name;
        TMoment moment;
    } cases[] = {{"as the temporary file is made", TMoment::CreatingTheTemp},
                 {"at the first write", TMoment::FirstWrite},
                 {"after the last stretch", TMoment::LastWrite},
                 {"while the copy is synced", TMoment::Syncing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes("save.dbs", kGame);
        WriteFileBytes("new.dbs", kPrevious);
        LoadAndRecord({{kBase + savegame::FieldOffset(2, 1), 18}});
        TChangeAtOps ops(c.moment);
        UseFileOps(ops);

        ExpectRefusedAsChanged();
        session.SaveFile.Close();
    }
}

}  // namespace
}  // namespace savegame_test
