/*
 * Checks the writer that copies a saved game to new.dbs with the recorded byte changes applied,
 * both on plain runs and under injected faults. Tests that call Copy get a TCopyOutcome back and
 * can look at the step and errno that failed; tests that call WritePatchedCopy go through the
 * shared session, where the same trouble turns into a Retry question or a run-time error that ends
 * the process. For the latter the order is OpenSaveFile, RecordChanges, then the copy. Contents
 * are compared with PatchByteByByte, the slow reference result, and TempLeftovers shows whether a
 * temporary file stayed behind.
 */
#include "savegame/patched_copy.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "partyedit/platform.h"
#include "runtime/io_error.h"
#include "savegame/change_list.h"
#include "savegame/party_table.h"
#include "tests/savegame/patched_copy_fixture.h"

namespace savegame_test {
namespace {

namespace fs = std::filesystem;
using rt::TSystemFileOps;
using savegame::TChange;
using savegame::TCopyOutcome;
using savegame::TCopyStep;

const TBytes kSource = PatternBytes(1000, 1);
// Being 500 bytes longer than kSource, it exposes a copy written over the old file without cutting
// it: the old bytes 1000 to 1499 would still be there.
const TBytes kPrevious = PatternBytes(1500, 2);  // an older, longer new.dbs

// One row of CopyMatchesTheByteByByteResult: the changes are given as pairs of offset and new
// value, in the order in which they are recorded.
struct TPatchCase {
    const char* name;
    std::vector<TChange> changes;
    bool previousCopy;  // a new.dbs from an earlier run is there
};

// Must stay below kSource: one row reads kSource[10] while the table is being built, and globals
// of one source file are initialized in the order of their definitions. With 1000 source bytes,
// 999 is the last offset that can change anything and 1000 the first that cannot.
const TPatchCase kPatchCases[] = {
    {"no changes give an exact copy", {}, false},
    {"first, middle and last byte", {{0, 0xAB}, {368, 7}, {999, 0x11}}, false},
    {"the last byte alone", {{999, 0}}, false},
    {"entries at the length and beyond change nothing", {{1000, 1}, {5000, 2}}, false},
    {"entries inside and beyond", {{5, 1}, {999, 2}, {1000, 3}, {70000, 4}}, false},
    {"a value equal to the byte already there", {{10, kSource[10]}}, false},
    {"the first of two entries for one offset counts", {{10, 1}, {10, 2}, {11, 3}}, false},
    {"a negative offset changes nothing", {{-1, 1}, {0, 2}}, false},
    {"a second run replaces the earlier copy", {{1, 0xFF}, {500, 0}}, true},
};

TEST_F(PatchedCopyTest, CopyMatchesTheByteByByteResult) {
    for (const TPatchCase& c : kPatchCases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes("save.dbs", kSource);
        if (c.previousCopy) WriteFileBytes("new.dbs", kPrevious);

        const TCopyOutcome outcome = Copy(c.changes);

        EXPECT_TRUE(outcome.ok) << "errno " << outcome.error;
        EXPECT_EQ(ReadFileBytes("new.dbs"), PatchByteByByte(kSource, c.changes));
        EXPECT_EQ(ReadFileBytes("save.dbs"), kSource);
        EXPECT_TRUE(TempLeftovers(".").empty());
        // Clears the result so that the next row starts without a new.dbs unless it asks for one
        // through previousCopy; otherwise every later row would be testing a replacement.
        fs::remove("new.dbs");
    }
}

TEST_F(PatchedCopyTest, PatchesLandAcrossBlockBoundaries) {
    // Several copy blocks, odd-sized pieces: every recorded byte must land.
    const std::size_t mib = std::size_t{1} << 20;
    const TBytes source = PatternBytes(3 * mib + 17, 3);
    const auto at = [](std::size_t offset) { return static_cast<std::int32_t>(offset); };
    // Offsets mib - 1 and mib are neighbours on either side of a 1 MiB boundary, so an off-by-one
    // in choosing the block for a change shows up here. The file is 3 * mib + 17 bytes long, which
    // makes 3 * mib + 16 its last byte and the final entry one past the end, where it must change
    // nothing.
    const std::vector<TChange> changes = {{0, 1},
                                          {at(mib - 1), 2},
                                          {at(mib), 3},
                                          {at(2 * mib + 5), 4},
                                          {at(3 * mib + 16), 5},
                                          {at(3 * mib + 17), 6}};
    const TBytes expected = PatchByteByByte(source, changes);
    WriteFileBytes("save.dbs", source);

    // 4093 is odd and so does not divide a power of two: the pieces end at offsets that drift
    // against the block boundaries, and a writer that assumed full reads, writes or shares would
    // misplace bytes. The row with zeros stands for the plain system calls.
    const struct {
        const char* name;
        std::size_t read;
        std::size_t write;
        std::size_t copy;
    } cases[] = {{"whole blocks", 0, 0, 0},
                 {"short writes", mib, 4093, 0},
                 {"short reads", 4093, mib, 0},
                 {"short shares", mib, mib, 4093}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSystemFileOps posix;
        ChoppyOps choppy(c.read, c.write, c.copy);
        // A read size of 0 picks the unrestricted operations; the cast gives both branches the
        // common base type that the reference binds to.
        rt::TFileOps& ops = c.read == 0 ? static_cast<rt::TFileOps&>(posix) : choppy;
        ASSERT_TRUE(Copy(changes, ops).ok);
        EXPECT_EQ(ReadFileBytes("new.dbs"), expected);
    }
}

TEST_F(PatchedCopyTest, UnchangedStretchesShareBlocksAndOnlyPatchedBlocksAreWritten) {
    // Changes in two 4 KiB blocks of a 3 MiB file, one at a block's last byte.
    const TBytes source = PatternBytes(3u << 20, 5);
    // Offset 4095 is the last byte of block 0. Offsets 100000 and 100001 both lie in block 24,
    // which covers 98304 to 102399, so three changes touch two blocks: 8192 bytes are written and
    // the other 3137536 shared. Taking 4095 as part of block 1, or writing block 24 twice, would
    // upset these totals.
    const std::vector<TChange> changes = {{4095, 1}, {100000, 2}, {100001, 3}};
    WriteFileBytes("save.dbs", source);
    // With 1 << 30 calls allowed before the first refusal, sharing does not give out within this
    // file, and the error value 0 is not reached.
    SharingOps ops(0, 1 << 30);
    ASSERT_TRUE(Copy(changes, ops).ok);
    EXPECT_EQ(ReadFileBytes("new.dbs"), PatchByteByByte(source, changes));
    EXPECT_EQ(ops.written, 2 * 4096);
    EXPECT_EQ(ops.shared, static_cast<std::int64_t>(source.size()) - 2 * 4096);
    EXPECT_TRUE(ops.reserved.empty()) << "room set aside for shared blocks";
}

TEST_F(PatchedCopyTest, OnAFileSystemThatSharesBlocksOnlyThePatchedBlocksAreWritten) {
    std::string why;
    if (!MountSharingDisk("shared", why)) GTEST_SKIP() << why;
    // Both files have to be on the mounted disk, because blocks can be shared only within one file
    // system.
    fs::current_path("shared");
    // Changes in the first block, one past the middle and in the short last
    // block of a file that does not end on a block's edge.
    const std::size_t size = (3u << 20) + 17;
    const TBytes source = PatternBytes(size, 8);
    const std::vector<TChange> changes = {
        {4095, 1}, {(1 << 20) + 5, 2}, {static_cast<std::int32_t>(size - 1), 3}};
    WriteFileBytes("save.dbs", source);
    // The system's calls, counting the bytes each way went.
    struct TCountingOps : TSystemFileOps {
        ssize_t Write(int fd, const void* buf, std::size_t count) override {
            const ssize_t n = TSystemFileOps::Write(fd, buf, count);
            if (n > 0) written += n;
            return n;
        }
        ssize_t ShareRange(int in, std::int64_t offset, int out, std::size_t count) override {
            const ssize_t n = TSystemFileOps::ShareRange(in, offset, out, count);
            if (n > 0) shared += n;
            return n;
        }
        std::int64_t written = 0;
        std::int64_t shared = 0;
    } ops;

    ASSERT_TRUE(Copy(changes, ops).ok);

    EXPECT_EQ(ReadFileBytes("new.dbs"), PatchByteByByte(source, changes));
    // A build without the call writes it all.
    const auto all = static_cast<std::int64_t>(size);
    // The changes fall into block 0, block 256 (1048581 / 4096) and the last block, which holds
    // just 17 bytes. That makes 8209 bytes written and 3137536 shared; without the clone call the
    // shared total has to be 0.
    const std::int64_t written = PARTYEDIT_HAVE_FICLONERANGE ? 4096 + 4096 + 17 : all;
    EXPECT_EQ(ops.written, written);
    EXPECT_EQ(ops.shared, all - written);
    EXPECT_TRUE(TempLeftovers(".").empty());
}

TEST_F(PatchedCopyTest, SharingRefusedAtOnceOrMidwayFallsBackToTheBlockCopyIntoRoomSetAside) {
    // A file system that cannot share (EOPNOTSUPP), another file system
    // (EXDEV), a build without it (ENOSYS), a stretch it will not share
    // (EINVAL), or any other failure: the block copy takes over where sharing
    // stopped, in room set aside for all that is left, and the result is the
    // same (although setting the room aside failed).
    const std::size_t mib = std::size_t{1} << 20;
    const TBytes source = PatternBytes(3 * mib + 17, 6);
    const auto size = static_cast<std::int64_t>(source.size());
    const std::vector<TChange> changes = {
        {0, 1}, {static_cast<std::int32_t>(mib), 2}, {static_cast<std::int32_t>(3 * mib + 16), 3}};
    WriteFileBytes("save.dbs", source);
    for (const int error : {EOPNOTSUPP, EXDEV, ENOSYS, EINVAL, EIO}) {
        // 0 refuses the very first sharing call, 1 and 20 refuse after some blocks went across.
        // The last value relies on the writer sharing in small pieces: if 3 MiB were done in 20
        // calls or fewer, no refusal would come and the count of 1 below would fail.
        for (const int passes : {0, 1, 20}) {
            SCOPED_TRACE("errno " + std::to_string(error) + " after " + std::to_string(passes));
            SharingOps ops(error, passes);
            ASSERT_TRUE(Copy(changes, ops).ok);
            EXPECT_EQ(ReadFileBytes("new.dbs"), PatchByteByByte(source, changes));
            // Equal totals mean that no byte went both ways: the block copy neither repeats what
            // was shared nor starts the file again.
            EXPECT_EQ(ops.shared + ops.written, size);
            // Refused once, not asked again; the room from where it stopped.
            EXPECT_EQ(ops.refusals, 1);
            // The room must reach from the refused offset exactly to the end of the file. A
            // refusal at 4096, for instance, calls for the pair 4096 and 3141649 in this file of
            // 3145745 bytes.
            EXPECT_EQ(ops.reserved,
                      (std::vector<SharingOps::TRoom>{{ops.refusedAt, size - ops.refusedAt}}));
            EXPECT_TRUE(TempLeftovers(".").empty());
        }
    }
}

TEST_F(PatchedCopyTest, ProgressIsHeardUpToTheWholeFileAndWritebackStartsEarly) {
    const TBytes source = PatternBytes(40u << 20, 7);
    WriteFileBytes("save.dbs", source);
    for (const bool sharing : {true, false}) {
        SCOPED_TRACE(sharing ? "shared blocks" : "block copy");
        // The first round never refuses within 40 MiB, the second refuses at once, so progress and
        // early writeback are checked on both ways of copying. StartWriteback of these operations
        // reports a failure every time, and the copy still has to succeed.
        SharingOps ops(EXDEV, sharing ? 1 << 30 : 0);
        std::vector<std::int64_t> heard;
        const auto outcome =
            Copy({{5, 1}}, ops, "new.dbs", [&](std::int64_t done, std::int64_t total) {
                EXPECT_EQ(total, 40 << 20);
                heard.push_back(done);
            });
        ASSERT_TRUE(outcome.ok);
        EXPECT_EQ(ReadFileBytes("new.dbs"), PatchByteByByte(source, {{5, 1}}));
        EXPECT_GT(ops.writebacks, 0) << "a failed writeback hint changes nothing";
        // An assertion rather than an expectation, since back() below must not be called on an
        // empty list. The sorted check allows the same position to be reported twice but never a
        // step back.
        ASSERT_GT(heard.size(), 10u);
        EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
        EXPECT_EQ(heard.back(), 40 << 20);
    }
}

TEST_F(PatchedCopyTest, WritesNewDbsFromTheRecordedChanges) {
    // Recorded out of order; the list keeps them sorted and the copy walks it from the head.
    const std::vector<TChange> changes = {{999, 9}, {0, 1}, {368, 20}};
    WriteFileBytes("party.dbs", kSource);
    OpenSaveFile("party.dbs");
    RecordChanges(changes);

    savegame::WritePatchedCopy(session, {});

    EXPECT_EQ(ReadFileBytes("new.dbs"), PatchByteByByte(kSource, changes));
    EXPECT_EQ(ReadFileBytes("party.dbs"), kSource);
}

TEST_F(PatchedCopyTest, EveryRecordedChangeIsWrittenWhereverTheListsCursorWasLeft) {
    const std::vector<TChange> changes = {{0, 1}, {368, 20}, {999, 9}};
    WriteFileBytes("party.dbs", kSource);
    OpenSaveFile("party.dbs");
    // RecordChanges leaves the cursor at the head, so the test moves it on purpose: one step in,
    // and as many steps as there are records. A copy that started from the cursor without
    // rewinding would miss the change at offset 0.
    for (const int walked : {1, 3}) {
        SCOPED_TRACE(std::to_string(walked) + " records walked before the copy");
        RecordChanges(changes);
        session.Changes.Rewind();
        for (int i = 0; i < walked; ++i) session.Changes.Next();

        savegame::WritePatchedCopy(session, {});

        EXPECT_EQ(ReadFileBytes("new.dbs"), PatchByteByByte(kSource, changes));
    }
}

// Source and target are the same name here, so the replacement must not disturb the bytes still
// being read. The expected result comes from kSource, because the original contents are no longer
// on disk afterwards.
TEST_F(PatchedCopyTest, SavedGameNamedNewDbsIsPatchedInPlace) {
    const std::vector<TChange> changes = {{0, 0x5A}, {999, 0x01}};
    WriteFileBytes("new.dbs", kSource);
    OpenSaveFile("new.dbs");
    RecordChanges(changes);

    savegame::WritePatchedCopy(session, {});

    EXPECT_EQ(ReadFileBytes("new.dbs"), PatchByteByByte(kSource, changes));
    EXPECT_TRUE(TempLeftovers(".").empty());
}

// One fault for FailedStepLeavesThePreviousCopyAndNoTemporary, where the failing step and its
// errno must come back unchanged in the outcome.
struct TFailureCase {
    TCopyStep step;
    int error;
    int passes;  // successful calls of the step before it fails
};

// Covers the steps up to and including the rename, which is the point where new.dbs changes. A
// failure before that must leave the old contents and remove the temporary file; a value of 1 for
// passes makes the fault strike when part of the data has already been handled.
TEST_F(PatchedCopyTest, FailedStepLeavesThePreviousCopyAndNoTemporary) {
    const TFailureCase cases[] = {
        {TCopyStep::CreateTemp, EACCES, 0}, {TCopyStep::Read, EIO, 1},
        {TCopyStep::Write, ENOSPC, 0},      {TCopyStep::Write, ENOSPC, 1},
        {TCopyStep::SyncFile, EIO, 0},      {TCopyStep::CloseFile, EIO, 0},
        {TCopyStep::Rename, EXDEV, 0},
    };
    const TBytes source = PatternBytes(3u << 20, 4);  // big enough for a second block
    WriteFileBytes("save.dbs", source);
    for (const TFailureCase& c : cases) {
        SCOPED_TRACE("step " + std::to_string(static_cast<int>(c.step)) + " after " +
                     std::to_string(c.passes) + " passes");
        WriteFileBytes("new.dbs", kPrevious);
        FailingOps ops(c.step, c.error, c.passes);

        const TCopyOutcome outcome = Copy({{0, 1}}, ops);

        // Proves that the planned fault was really met. Without it a row whose step is never
        // called would not be told apart from one with some other failure.
        EXPECT_EQ(ops.failures(), 1);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.step, c.step);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(ReadFileBytes("new.dbs"), kPrevious);
        EXPECT_EQ(ReadFileBytes("save.dbs"), source);
        EXPECT_TRUE(TempLeftovers(".").empty());
    }
}

TEST_F(PatchedCopyTest, DirectoryIsSyncedOnceTheNewCopyIsInPlace) {
    // The rename is done when the directory sync fails: the new copy stays.
    WriteFileBytes("save.dbs", kSource);
    WriteFileBytes("new.dbs", kPrevious);
    FailingOps ops(TCopyStep::SyncDir, EIO);

    const TCopyOutcome outcome = Copy({{0, 1}}, ops);

    EXPECT_EQ(ops.failures(), 1);
    // In contrast to the earlier steps, this failure comes too late to keep kPrevious: the outcome
    // names the step and the errno, while the file already holds the new contents.
    EXPECT_EQ(outcome.step, TCopyStep::SyncDir);
    EXPECT_EQ(outcome.error, EIO);
    EXPECT_EQ(ReadFileBytes("new.dbs"), PatchByteByByte(kSource, {{0, 1}}));
    EXPECT_TRUE(TempLeftovers(".").empty());
}

TEST_F(PatchedCopyTest, SavedGameRemovedOrReplacedAfterOpeningIsCopiedAsOpened) {
    // The copy reads the file that was loaded, whatever its name points to by now.
    const std::vector<TChange> changes = {{0, 1}, {999, 2}};
    // Has the same length as kSource but another pattern, so a copy that opened save.dbs again by
    // name would differ in its contents even though the size matched.
    const TBytes other = PatternBytes(1000, 9);
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced by another game" : "removed");
        WriteFileBytes("save.dbs", kSource);
        OpenSaveFile("save.dbs");
        RecordChanges(changes);
        // The game must be opened before this: removing a name leaves an already open file
        // readable, and the rename below puts a different file under the old name without touching
        // the opened one.
        fs::remove("save.dbs");
        if (replaced) {
            WriteFileBytes("other.dbs", other);
            fs::rename("other.dbs", "save.dbs");
        }

        savegame::WritePatchedCopy(session, {});

        EXPECT_EQ(ReadFileBytes("new.dbs"), PatchByteByByte(kSource, changes));
        EXPECT_TRUE(TempLeftovers(".").empty());
    }
}

TEST_F(PatchedCopyTest, RetryAfterCriticalErrorWritesTheWholeCopyAgain) {
    const std::vector<TChange> changes = {{0, 1}, {500, 2}, {999, 3}};
    WriteFileBytes("save.dbs", kSource);
    WriteFileBytes("new.dbs", kPrevious);
    OpenSaveFile("save.dbs");
    RecordChanges(changes);
    // Fails the first write only. The handler below answers Retry by returning true, the second
    // attempt meets no fault, and so exactly one question is expected.
    FailingOps ops(TCopyStep::Write, ENOSPC);
    std::vector<std::string> asked;
    UseFileOps(ops);
    rt::SetSystemErrorHandler([&](const std::string& problem) {
        asked.push_back(problem);
        return true;
    });

    savegame::WritePatchedCopy(session, {});

    EXPECT_EQ(asked, std::vector<std::string>{"Disk is full writing new.dbs"});
    EXPECT_EQ(ReadFileBytes("new.dbs"), PatchByteByByte(kSource, changes));
    EXPECT_TRUE(TempLeftovers(".").empty());
}

// One row of CancelOrNoRetryEndsWithTheRunTimeError. Where prompt is true and asks is false, the
// error has to end the run without the question being put, even though a handler is installed.
struct TFatalCase {
    TCopyStep step;
    int error;
    bool prompt;  // whether a Retry/Cancel prompt (answered with Cancel) is there
    bool asks;    // whether the error is one the prompt is asked about
    int code;
};

TEST_F(PatchedCopyTest, CancelOrNoRetryEndsWithTheRunTimeError) {
    const TFatalCase cases[] = {
        {TCopyStep::Write, ENOSPC, true, true, 101},
        {TCopyStep::Write, ENOSPC, false, false, 101},
        {TCopyStep::CreateTemp, EROFS, true, true, 150},
        {TCopyStep::SyncFile, EIO, true, true, 162},
        {TCopyStep::Read, ENXIO, true, true, 152},
        {TCopyStep::CreateTemp, EACCES, true, false, 5},
        // new.dbs held open by the game: asked, and after Cancel still error 5.
        {TCopyStep::Rename, ETXTBSY, true, true, 5},
    };
    WriteFileBytes("save.dbs", kSource);
    OpenSaveFile("save.dbs");
    for (const TFatalCase& c : cases) {
        SCOPED_TRACE("errno " + std::to_string(c.error));
        WriteFileBytes("new.dbs", kPrevious);
        RecordChanges({{0, 1}});
        // A thousand failures in a row keep the fault in place however often the step is tried, so
        // the outcome cannot depend on a second attempt succeeding.
        FailingOps ops(c.step, c.error, 0, 1000);
        UseFileOps(ops);
        // Takes away the handler of the previous round; the row without a prompt would otherwise
        // still be answered by the one before it.
        rt::SetSystemErrorHandler({});
        if (c.prompt) {
            // A prompt that must not be asked ends the child with its own code;
            // one that must is seen on stderr before the run-time error.
            rt::SetSystemErrorHandler([asks = c.asks](const std::string& problem) {
                if (!asks) ::_exit(77);
                std::fprintf(stderr, "asked: %s\n", problem.c_str());
                return false;
            });
        }

        // The copy runs in a child process, since the run-time error ends the process. The
        // handler's output and its exit code 77 therefore appear only in the child, while the
        // parent goes on to check the files. For rows that ask, the pattern has to match the
        // question first and the run-time error after it.
        EXPECT_EXIT(savegame::WritePatchedCopy(session, {}), ::testing::ExitedWithCode(c.code),
                    std::string(c.asks ? "asked: .*" : "") + "Runtime error " +
                        std::to_string(c.code) + " at ");
        EXPECT_EQ(ReadFileBytes("new.dbs"), kPrevious);
        EXPECT_TRUE(TempLeftovers(".").empty());
    }
}

TEST_F(PatchedCopyTest, ProblemTextNamesTheTroubleAndTheFile) {
    // A failed Read is described with the source's name and the other steps listed here with the
    // target's. ENOSPC and EDQUOT share one text, so a used-up quota reads like a full disk, also
    // when it only shows on closing the file.
    const struct {
        TCopyOutcome outcome;
        const char* text;
    } cases[] = {
        {{false, ENOSPC, TCopyStep::Write}, "Disk is full writing new.dbs"},
        {{false, EDQUOT, TCopyStep::CloseFile}, "Disk is full writing new.dbs"},
        {{false, EROFS, TCopyStep::CreateTemp}, "Disk is write-protected writing new.dbs"},
        {{false, EIO, TCopyStep::Read}, "Hardware failure reading party.dbs"},
        {{false, ENXIO, TCopyStep::SyncFile}, "Drive not ready writing new.dbs"},
        {{false, ETXTBSY, TCopyStep::Rename}, "In use by another program writing new.dbs"},
        {{false, ETXTBSY, TCopyStep::Read}, "In use by another program reading party.dbs"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(savegame::DescribeCopyProblem(c.outcome, "party.dbs", "new.dbs"), c.text);
    }
}

// On tmpfs room set aside is memory cleared before the copy's writes fill it
// again: nothing is set aside there.
TEST_F(PatchedCopyTest, NoRoomIsSetAsideOnTmpfs) {
    std::string why;
    if (!MountSmallDisk("disk", why)) GTEST_SKIP() << why;
    TSystemFileOps ops;
    const int fd = ops.Open("disk/new.dbs", O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    // 32 KiB would fit on the empty 64 KiB disk, so a refusal here is not for lack of room. The
    // zero block count below confirms that nothing was allocated before the call gave its answer.
    const int reserved = ops.Reserve(fd, 0, 32 << 10);
    struct stat info {};
    ASSERT_EQ(ops.Fstat(fd, info), 0);
    EXPECT_EQ(ops.Close(fd), 0);
    EXPECT_EQ(reserved, PARTYEDIT_HAVE_FALLOCATE ? -EOPNOTSUPP : -ENOSYS);
    EXPECT_EQ(info.st_blocks, 0);
}

TEST_F(PatchedCopyTest, FullDiskIsReportedAndRetryWorksOnceThereIsRoom) {
    std::string why;
    if (!MountSmallDisk("disk", why)) GTEST_SKIP() << why;
    const TBytes source = PatternBytes(40 << 10, 5);
    const std::vector<TChange> changes = {{7, 0}, {(40 << 10) - 1, 0xEE}};
    WriteFileBytes("save.dbs", source);
    // From here on new.dbs and its temporary file are made on the small disk, while the source
    // stays outside it and takes none of the room.
    fs::current_path("disk");
    WriteFileBytes("new.dbs", kPrevious);
    // With 4 KiB pages the old copy takes 4 KiB and the ballast 40 KiB, leaving 20 KiB of 64: too
    // little for a 40 KiB copy beside the old one. Once the ballast is gone 60 KiB are free and
    // the same copy fits.
    WriteFileBytes("ballast", PatternBytes(40 << 10, 6));

    TSystemFileOps ops;
    const TCopyOutcome outcome = Copy(changes, ops, "new.dbs", {}, "../save.dbs");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, ENOSPC);
    EXPECT_EQ(ReadFileBytes("new.dbs"), kPrevious);
    EXPECT_TRUE(TempLeftovers(".").empty());

    OpenSaveFile("../save.dbs");
    RecordChanges(changes);
    // With no handler installed by this test so far, the full disk ends the child at once with
    // error 101; the parent's session stays usable for the retry below.
    EXPECT_EXIT(savegame::WritePatchedCopy(session, {}), ::testing::ExitedWithCode(101),
                "Runtime error 101");
    EXPECT_EQ(ReadFileBytes("new.dbs"), kPrevious);

    int asked = 0;
    rt::SetSystemErrorHandler([&asked](const std::string&) {
        ++asked;
        fs::remove("ballast");  // the user makes room, then picks Retry
        return true;
    });
    savegame::WritePatchedCopy(session, {});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadFileBytes("new.dbs"), PatchByteByByte(source, changes));
    EXPECT_TRUE(TempLeftovers(".").empty());
}

TEST_F(PatchedCopyTest, SymlinkNewDbsIsReplacedAndItsTargetKept) {
    WriteFileBytes("save.dbs", kSource);
    WriteFileBytes("elsewhere.dbs", kPrevious);
    fs::create_symlink("elsewhere.dbs", "new.dbs");

    ASSERT_TRUE(Copy({{3, 3}}).ok);

    // symlink_status looks at the name itself without following it, so this fails if new.dbs is
    // still a link, even one to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("new.dbs")));
    EXPECT_EQ(ReadFileBytes("new.dbs"), PatchByteByByte(kSource, {{3, 3}}));
    EXPECT_EQ(ReadFileBytes("elsewhere.dbs"), kPrevious);
}

TEST_F(PatchedCopyTest, NewDbsThatIsALinkGoingNowhereIsReplacedByTheCopy) {
    WriteFileBytes("save.dbs", kSource);
    // The link names itself, so any path through it fails with ELOOP. In the cases below the
    // trouble lies behind new.dbs, whose own directory is fine, and so the link can simply be
    // replaced.
    fs::create_directory_symlink("loop", "loop");
    const struct {
        const char* name;
        const char* pointsTo;  // what new.dbs is made a link to
    } cases[] = {
        {"a dangling link", "gone.dbs"},
        {"a link to itself", "new.dbs"},
        {"a link into a looping folder", "loop/x.dbs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_symlink(c.pointsTo, "new.dbs");

        ASSERT_TRUE(Copy({{3, 3}}).ok);

        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("new.dbs")));
        EXPECT_EQ(ReadFileBytes("new.dbs"), PatchByteByByte(kSource, {{3, 3}}));
        EXPECT_TRUE(TempLeftovers(".").empty());
        fs::remove("new.dbs");
    }
}

TEST_F(PatchedCopyTest, LoopingFolderOnTheWayToTheTargetStaysAnError) {
    WriteFileBytes("save.dbs", kSource);
    fs::create_directory_symlink("loop", "loop");

    // Here the loop is in the directory part of the target, so there is no place to put a
    // temporary file or the copy. The error must reach the caller, and the looping link must not
    // be replaced.
    const TCopyOutcome outcome = Copy({{3, 3}}, rt::SystemFileOps(), "loop/new.dbs");

    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, ELOOP);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("loop")));
}

TEST_F(PatchedCopyTest, NewCopyGetsTheModeOfANewFile) {
    WriteFileBytes("save.dbs", kSource);
    ::chmod("save.dbs", 0600);  // the saved game's own mode is not copied
    for (const mode_t mask : {mode_t{022}, mode_t{027}}) {
        // An existing new.dbs would pass its mode on to the copy, as
        // ReplacedCopyKeepsItsModeAndOwner checks; only a missing one shows the effect of the
        // mask.
        fs::remove("new.dbs");
        const mode_t previous = ::umask(mask);
        // The result is kept and asserted only after the mask is restored: the mask belongs to the
        // whole process, and a failed ASSERT_TRUE leaves the test at once, which would carry the
        // mask into later tests.
        const bool ok = Copy({}).ok;
        ::umask(previous);
        ASSERT_TRUE(ok);
        struct stat st {};
        ASSERT_EQ(::stat("new.dbs", &st), 0);
        // The mask 022 gives 0644 and 027 gives 0640, neither of which is the 0600 of save.dbs.
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    }
}

TEST_F(PatchedCopyTest, ReplacedCopyKeepsItsModeAndOwner) {
    WriteFileBytes("save.dbs", kSource);
    // As root the owner and group are kept as well; any user keeps the mode.
    const bool root = ::geteuid() == 0;
    // Other users may not give files away, so they use their own ids, with which the chown below
    // is permitted.
    const uid_t owner = root ? 1234 : ::geteuid();
    const gid_t group = root ? 5678 : ::getegid();
    // None of these modes is the 0644 that a new file gets under the common mask 022. Mode 0444
    // also shows that an old copy without write permission is replaced and stays read-only.
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0604}, mode_t{0444}}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        WriteFileBytes("new.dbs", kPrevious);
        ASSERT_EQ(::chown("new.dbs", owner, group), 0);
        ASSERT_EQ(::chmod("new.dbs", mode), 0);

        ASSERT_TRUE(Copy({{1, 1}}).ok);

        struct stat st {};
        ASSERT_EQ(::stat("new.dbs", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(st.st_uid, owner);
        EXPECT_EQ(st.st_gid, group);
        EXPECT_EQ(ReadFileBytes("new.dbs"), PatchByteByByte(kSource, {{1, 1}}));
    }
}

TEST_F(PatchedCopyTest, TargetThatIsNotARegularFileIsLeftAsItIs) {
    WriteFileBytes("save.dbs", kSource);
    const struct {
        const char* name;
        bool (*make)();
        int error;
    } cases[] = {
        {"a FIFO", [] { return ::mkfifo("new.dbs", 0644) == 0; }, 0},
        {"a link to a device", [] { return ::symlink("/dev/null", "new.dbs") == 0; }, 0},
        {"a device node (as root)",
         [] { return ::mknod("new.dbs", S_IFCHR | 0666, ::makedev(1, 3)) == 0; }, 0},
        {"a directory", [] { return ::mkdir("new.dbs", 0755) == 0; }, EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.make()) continue;  // a device node needs root
        struct stat before {};
        ASSERT_EQ(::lstat("new.dbs", &before), 0);
        // Would fail the first attempt to create a temporary file. Since failures() must be 0, the
        // target has to be recognized and refused before anything is created.
        FailingOps ops(TCopyStep::CreateTemp, EIO);

        const TCopyOutcome outcome = Copy({{1, 1}}, ops);

        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.step, TCopyStep::TargetNotRegular);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(ops.failures(), 0) << "no temporary file may be made";
        struct stat after {};
        ASSERT_EQ(::lstat("new.dbs", &after), 0);
        // The same inode and mode, taken with lstat, mean that the entry itself was left in place;
        // for the link this compares the link, not the device behind it. A rename over it would
        // have brought in another inode.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_TRUE(TempLeftovers(".").empty());
        fs::remove("new.dbs");
    }
}

// Takes the refusal through the session: for a FIFO the outcome carries errno 0, as the test above
// shows, yet the run must still end with a definite run-time error, 5, naming new.dbs.
TEST_F(PatchedCopyTest, EditorRefusesANewDbsThatIsNotARegularFile) {
    WriteFileBytes("save.dbs", kSource);
    OpenSaveFile("save.dbs");
    ASSERT_EQ(::mkfifo("new.dbs", 0644), 0);
    RecordChanges({{0, 1}});

    EXPECT_EXIT(savegame::WritePatchedCopy(session, {}), ::testing::ExitedWithCode(5),
                "Runtime error 5 at new.dbs\\.");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status("new.dbs")));
    EXPECT_TRUE(TempLeftovers(".").empty());
}

TEST_F(PatchedCopyTest, TemporaryNameFitsWhereverTheTargetsNameFits) {
    // 255 bytes is the longest name most file systems take; the usual
    // temporary name adds eight.
    WriteFileBytes("save.dbs", kSource);
    // 247 is the longest name to which eight more bytes can be added, giving 255. From 248 on the
    // usual temporary name would be too long, so the writer needs a shorter one although the
    // target's own name is still valid.
    for (const std::size_t length : {std::size_t{1}, std::size_t{200}, std::size_t{247},
                                     std::size_t{248}, std::size_t{251}, std::size_t{255}}) {
        SCOPED_TRACE("a name of " + std::to_string(length) + " bytes");
        const std::string target(length, 'n');
        // The first pass creates the target and the second replaces what the first one left, so
        // both ways are tried for every length.
        for (const bool earlier : {false, true}) {
            if (earlier) WriteFileBytes(target, kPrevious);
            TSystemFileOps ops;
            const TCopyOutcome outcome = Copy({{2, 2}}, ops, target);
            EXPECT_TRUE(outcome.ok) << "errno " << outcome.error;
            EXPECT_EQ(ReadFileBytes(target), PatchByteByByte(kSource, {{2, 2}}));
        }
        // Counts directory entries because TempLeftovers looks only for names made from new.dbs,
        // which would miss a temporary file of these targets. The two expected are save.dbs and
        // the target.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) ++entries;
        EXPECT_EQ(entries, 2u) << "a temporary file was left";
        fs::remove(target);
    }
}

}  // namespace
}  // namespace savegame_test
