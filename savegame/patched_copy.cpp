#include "savegame/patched_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>

#include "runtime/aligned_buffer.h"
#include "runtime/file_system.h"
#include "runtime/io_error.h"
#include "runtime/run_error.h"
#include "runtime/signal_deferral.h"
#include "savegame/copy_read_back.h"

namespace savegame {

namespace {

// Within the processor's cache, and large enough for few system calls: a
// copy of 1 GiB through blocks of this size took 0.8 times as long as
// through 128 KiB ones. No larger than the read-back's two buffers together,
// which set the copy's peak memory.
constexpr std::size_t kBlockSize = std::size_t{512} << 10;
constexpr int kTempAttempts = 100;
constexpr std::size_t kSuffixLength = 6;
// How often a copy stopped by a signal the program then handled (without
// ending) is begun again before the interruption counts as its failure.
constexpr int kMaxInterruptedCopies = 8;

TCopyOutcome Failure(TCopyStep step, int error) { return {false, error, step}; }

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Six characters for a temporary name; different on each call and per process.
std::string RandomSuffix() {
    static std::uint64_t counter = 0;
    std::uint64_t x =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15ULL);
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 29;
    static constexpr char kAlphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix(kSuffixLength, ' ');
    for (char& c : suffix) {
        c = kAlphabet[x % (sizeof kAlphabet - 1)];
        x /= sizeof kAlphabet - 1;
    }
    return suffix;
}

// ".TARGET.XXXXXX"; SHORT: no longer than TARGET itself (the end of its name
// makes room for the rest), for a name at the file system's limit.
std::string TempName(const std::string& target, bool shortName) {
    constexpr std::size_t kAdded = 2 + kSuffixLength;
    const std::size_t keep =
        shortName ? std::max<std::size_t>(target.size(), kAdded + 1) - kAdded : target.size();
    return "." + target.substr(0, keep) + "." + RandomSuffix();
}

// Creates DIR/.TARGET.XXXXXX, never reusing an existing file, open for writing
// and for reading back. The mode is that of any new file: 0666 less the umask.
int CreateTemp(rt::TFileOps& ops, const std::string& dir, const std::string& target,
               std::string& path) {
    int fd = -EEXIST;
    bool shortName = false;
    for (int attempt = 0; attempt < kTempAttempts && (fd == -EEXIST || fd == -ENAMETOOLONG);
         ++attempt) {
        if (fd == -ENAMETOOLONG) {
            if (shortName) break;
            shortName = true;
        }
        path = JoinPath(dir, TempName(target, shortName));
        fd = ops.Open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    return fd;
}

TCopyOutcome WriteAll(rt::TFileOps& ops, int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ops.Write(fd, data, size);
        if (written < 0) return Failure(TCopyStep::Write, static_cast<int>(-written));
        // A write that makes no progress is a full disk in all but name.
        if (written == 0) return Failure(TCopyStep::Write, ENOSPC);
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return {};
}

// The stretches of the saved game the copy may share as they are lie between
// the patched blocks: the aligned blocks of this size that hold a change. On
// a file system that shares blocks between files, the copy of an unchanged
// stretch then costs next to nothing.
constexpr std::int64_t kPatchBlock = 4096;
// The most one sharing is asked for, so progress is heard of in between.
constexpr std::size_t kSharedPiece = std::size_t{16} << 20;
// How much is written before the disk is asked to start on it (of 2 to 64
// MiB, 8 was quickest for 64 MiB to 1 GiB on ext4).
constexpr std::int64_t kWritebackStretch = std::int64_t{8} << 20;

// [begin, end) of the saved game.
struct TStretch {
    std::int64_t begin;
    std::int64_t end;
};

// The patched blocks of a file of SIZE bytes, in order, touching ones merged.
std::vector<TStretch> PatchedBlocks(const std::vector<TChange>& changes, std::int64_t size) {
    std::vector<TStretch> blocks;
    for (const TChange& change : changes) {
        if (change.Offset < 0 || change.Offset >= size) continue;
        const std::int64_t begin = change.Offset - change.Offset % kPatchBlock;
        const std::int64_t end = std::min(begin + kPatchBlock, size);
        if (!blocks.empty() && begin <= blocks.back().end) {
            blocks.back().end = std::max(blocks.back().end, end);
        } else {
            blocks.push_back({begin, end});
        }
    }
    return blocks;
}

// One copy of the saved game (descriptor IN, SIZE bytes) to OUT, written in
// order at OUT's position.
class TTransfer {
  public:
    TTransfer(rt::TFileOps& ops, int in, std::int64_t size, int out,
              const std::vector<TChange>& changes, const rt::TProgress& progress,
              const rt::TSignalDeferral& signals)
        : ops_(ops),
          in_(in),
          size_(size),
          out_(out),
          changes_(changes),
          progress_(progress),
          signals_(signals) {}

    TCopyOutcome Run() {
        for (const TStretch& block : PatchedBlocks(changes_, size_)) {
            if (const TCopyOutcome o = CopyAsIs(block.begin); !o.ok) return o;
            if (const TCopyOutcome o = CopyThroughBuffer(block.end); !o.ok) return o;
        }
        return CopyAsIs(size_);
    }

  private:
    // Copies up to END, which holds no change, by sharing the saved game's
    // blocks while the file system agrees to. When it will not (it cannot
    // share, another file system, an old kernel) or fails, the rest goes
    // through the buffer, where a real failure shows again and is reported
    // as such; the room for all that is left is set aside first, which spares
    // the file system finding it a block at a time (a fifth of the copy's
    // time, measured on ext4). Sharing is not tried again: a file system
    // that refused once would keep refusing.
    TCopyOutcome CopyAsIs(std::int64_t end) {
        while (sharing_ && position_ < end) {
            if (signals_.Pending()) return Failure(TCopyStep::Interrupted, EINTR);
            const auto wanted =
                static_cast<std::size_t>(std::min<std::int64_t>(end - position_, kSharedPiece));
            const ssize_t shared = ops_.ShareRange(in_, position_, out_, wanted);
            if (shared <= 0) {
                sharing_ = false;
                ops_.Reserve(out_, position_, size_ - position_);
                break;
            }
            Advance(position_ + shared);
        }
        return CopyThroughBuffer(end);
    }

    // Reads, patches and writes block by block up to END.
    TCopyOutcome CopyThroughBuffer(std::int64_t end) {
        while (position_ < end) {
            if (signals_.Pending()) return Failure(TCopyStep::Interrupted, EINTR);
            if (buffer_.size() == 0) buffer_.resize(kBlockSize);
            const auto wanted =
                static_cast<std::size_t>(std::min<std::int64_t>(end - position_, kBlockSize));
            const ssize_t got = ops_.Pread(in_, buffer_.data(), wanted, position_);
            if (got < 0) return Failure(TCopyStep::Read, static_cast<int>(-got));
            if (got == 0) return Failure(TCopyStep::SourceChanged, 0);  // cut short meanwhile
            const std::int64_t reached = position_ + got;
            Patch(reached);
            const TCopyOutcome written =
                WriteAll(ops_, out_, buffer_.data(), static_cast<std::size_t>(got));
            if (!written.ok) return written;
            Advance(reached);
        }
        return {};
    }

    // Puts the recorded values of [position_, end) into the buffer.
    void Patch(std::int64_t end) { PatchStretch(buffer_.data(), position_, end, changes_, next_); }

    void Advance(std::int64_t to) {
        position_ = to;
        // The disk starts on what is written while the rest is copied, so the
        // final sync has only the last stretch to wait for.
        if (position_ - writtenBack_ >= kWritebackStretch) {
            ops_.StartWriteback(out_, writtenBack_, position_ - writtenBack_);
            writtenBack_ = position_;
        }
        if (progress_) progress_(position_, size_);
    }

    rt::TFileOps& ops_;
    const int in_;
    const std::int64_t size_;
    const int out_;
    const std::vector<TChange>& changes_;
    const rt::TProgress& progress_;
    const rt::TSignalDeferral& signals_;
    rt::TAlignedBuffer buffer_;
    std::int64_t position_ = 0;
    std::size_t next_ = 0;          // the first change not yet passed
    std::int64_t writtenBack_ = 0;  // the disk was asked to write up to here
    bool sharing_ = true;
};

// Whether the saved game, read through IN, still is what was copied: the
// SIZE it had when opened (one that grew or shrank meanwhile is not the one
// that was loaded) and the bytes LOADED recorded. Asked once the copy is
// made, so a change at any moment before it shows.
TCopyOutcome CheckSourceUnchanged(rt::TFileOps& ops, int in, std::int64_t size,
                                  const TLoadRecord& loaded) {
    struct stat info {};
    if (const int r = ops.Fstat(in, info); r < 0) return Failure(TCopyStep::Read, -r);
    if (info.st_size != size) return Failure(TCopyStep::SourceChanged, 0);
    const int same = loaded.CompareWith(ops, in);
    if (same < 0) return Failure(TCopyStep::Read, -same);
    if (same == 0) return Failure(TCopyStep::SourceChanged, 0);
    return {};
}

// FILE is where the program's standard input, output or error goes: a name
// such as /dev/stdout, a link to the stream's descriptor. It is no file of
// ours to replace, whatever the stream was sent to.
bool IsStandardStream(rt::TFileOps& ops, const struct stat& file) {
    if (file.st_ino == 0) return false;  // a system without inode numbers
    for (int fd = 0; fd <= 2; ++fd) {
        struct stat stream {};
        if (ops.Fstat(fd, stream) == 0 && stream.st_dev == file.st_dev &&
            stream.st_ino == file.st_ino) {
            return true;
        }
    }
    return false;
}

// Stat of the target PATH in DIR, with a link of the target's own whose
// resolution loops taken as a dangling link (-ENOENT): it is replaced as one.
// A loop in DIR stays the error it is.
int TargetStat(rt::TFileOps& ops, const std::string& dir, const std::string& path,
               struct stat& info) {
    const int found = ops.Stat(path, info);
    if (found != -ELOOP) return found;
    struct stat folder {};
    return ops.Stat(dir.empty() ? "." : dir, folder) == 0 ? -ENOENT : found;
}

// One copy of SOURCE to DIR/TARGET, up to and with the rename, while the
// signals are held.
TCopyOutcome ReplaceTarget(const rt::TByteFile& source, const TLoadRecord& loaded,
                           const std::vector<TChange>& changes, const std::string& dir,
                           const std::string& target, const rt::TProgress& progress, bool digest) {
    rt::TFileOps& ops = source.FileOps();
    // A signal that would end the program waits until the temporary file is
    // renamed or gone; the copy stops early for it and leaves the target alone.
    rt::TSignalDeferral signals;
    const std::string path = JoinPath(dir, target);
    struct stat existing {};
    const int found = TargetStat(ops, dir, path, existing);
    if (found == 0 && !S_ISREG(existing.st_mode)) {
        return Failure(TCopyStep::TargetNotRegular, S_ISDIR(existing.st_mode) ? EISDIR : 0);
    }
    if (found == 0 && IsStandardStream(ops, existing)) {
        return Failure(TCopyStep::TargetNotRegular, 0);
    }
    if (found < 0 && found != -ENOENT) return Failure(TCopyStep::CreateTemp, -found);

    std::string temp;
    const int out = CreateTemp(ops, dir, target, temp);
    if (out < 0) return Failure(TCopyStep::CreateTemp, -out);
    signals.RemoveOnCrash(temp);

    TCopyOutcome outcome;
    if (found == 0) {
        if (const int r = ops.TakeModeAndOwner(out, existing); r < 0) {
            outcome = Failure(TCopyStep::CreateTemp, -r);
        }
    }
    if (outcome.ok) {
        outcome =
            TTransfer(ops, source.Descriptor(), source.FileSize(), out, changes, progress, signals)
                .Run();
    }
    if (outcome.ok) {
        if (const int r = ops.Fsync(out); r < 0) outcome = Failure(TCopyStep::SyncFile, -r);
    }
    if (outcome.ok) {
        outcome = CheckSourceUnchanged(ops, source.Descriptor(), source.FileSize(), loaded);
    }
    rt::TSha256 hash;
    if (outcome.ok) {
        outcome = ReadBackCopy(ops, source.Descriptor(), out, source.FileSize(), changes,
                               digest ? &hash : nullptr);
    }
    if (outcome.ok && signals.Pending()) outcome = Failure(TCopyStep::Interrupted, EINTR);
    if (const int r = ops.Close(out); r < 0 && outcome.ok) {
        outcome = Failure(TCopyStep::CloseFile, -r);
    }
    if (outcome.ok) {
        if (const int r = ops.Rename(temp, path); r < 0) outcome = Failure(TCopyStep::Rename, -r);
    }
    if (outcome.ok && digest) outcome.sha256 = hash.HexDigest();
    if (!outcome.ok) ops.Unlink(temp);
    return outcome;
}

bool IsReadStep(TCopyStep step) { return step == TCopyStep::Read; }

// The run-time error for an errno without a classic number of its own.
int FallbackCode(TCopyStep step) {
    switch (step) {
        case TCopyStep::Read:
            return rt::kDiskReadError;
        case TCopyStep::Write:
        case TCopyStep::SyncFile:
        case TCopyStep::ReadBack:
        case TCopyStep::CloseFile:
            return rt::kDiskWriteError;
        default:
            return rt::kFileAccessDenied;
    }
}

}  // namespace

std::string DescribeCopyProblem(const TCopyOutcome& outcome, const std::string& source,
                                const std::string& target) {
    if (outcome.step == TCopyStep::SourceChanged) {
        return "The saved game changed on disk since it was loaded; " + target + " was not written";
    }
    if (outcome.step == TCopyStep::CopyMismatch) {
        return "The written copy did not match the saved game; " + target + " was not written";
    }
    if (outcome.step == TCopyStep::ReadBack) {
        return rt::DescribeErrno(outcome.error) + " reading back " + target;
    }
    if (outcome.step == TCopyStep::TargetNotRegular && outcome.error == 0) {
        return target + " is not a regular file; it was left as it is";
    }
    return rt::DescribeErrno(outcome.error) +
           (IsReadStep(outcome.step) ? " reading " + source : " writing " + target);
}

TCopyOutcome WritePatchedCopyTo(TSession& session, const std::string& target,
                                const rt::TProgress& progress, bool digest) {
    // One walk of the list; each attempt uses these records.
    const std::vector<TChange> snapshot = CountedChanges(session.Changes);

    const rt::TNameParts parts = rt::SplitName(target);
    const std::string& dir = parts.folder;
    const std::string& name = parts.last;
    rt::TFileOps& ops = session.SaveFile.FileOps();
    for (int interrupted = 0;;) {
        TCopyOutcome outcome = ReplaceTarget(session.SaveFile, session.LoadedParty, snapshot, dir,
                                             name, progress, digest);
        if (outcome.ok) {
            const int r = ops.SyncDir(dir.empty() ? "." : dir);
            if (r == 0) return outcome;
            outcome = Failure(TCopyStep::SyncDir, -r);
        }
        // The signal has been handled without ending the program: copy again.
        if (outcome.step == TCopyStep::Interrupted && ++interrupted <= kMaxInterruptedCopies) {
            continue;
        }
        const auto problem = [&] {
            return DescribeCopyProblem(outcome, session.SaveFileName, target);
        };
        if (!rt::AskRetry(outcome.error, problem)) return outcome;
    }
}

void WritePatchedCopy(TSession& session, const TCopyHooks& hooks) {
    const TCopyOutcome outcome = WritePatchedCopyTo(session, kCopyName, hooks.progress);
    if (outcome.ok) return;
    if (outcome.step == TCopyStep::SourceChanged) {
        if (hooks.notice)
            hooks.notice(DescribeCopyProblem(outcome, session.SaveFileName, kCopyName));
        rt::RunError(rt::kDiskReadError, session.SaveFileName);
    }
    // A copy that read back wrong was written wrong, whatever the read said.
    const int code = outcome.step == TCopyStep::CopyMismatch
                         ? rt::kDiskWriteError
                         : rt::ErrorCodeFromErrno(outcome.error, FallbackCode(outcome.step));
    rt::RunError(code, IsReadStep(outcome.step) ? session.SaveFileName : std::string(kCopyName));
}

}  // namespace savegame
