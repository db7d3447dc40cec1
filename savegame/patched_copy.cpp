#include "savegame/patched_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>

#include "runtime/aligned_buffer.h"
#include "runtime/run_error.h"
#include "savegame/party_table.h"

namespace savegame {

namespace {

constexpr const char* kTarget = "new.dbs";
// Small enough for the processor's cache, large enough for few system calls.
constexpr std::size_t kBlockSize = std::size_t{128} << 10;
constexpr int kTempAttempts = 100;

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
    std::string suffix(6, ' ');
    for (char& c : suffix) {
        c = kAlphabet[x % (sizeof kAlphabet - 1)];
        x /= sizeof kAlphabet - 1;
    }
    return suffix;
}

// Creates DIR/.TARGET.XXXXXX, never reusing an existing file. The mode is that
// of any new file: 0666 less the umask.
int CreateTemp(TFileOps& ops, const std::string& dir, const std::string& target,
               std::string& path) {
    int fd = -EEXIST;
    for (int attempt = 0; attempt < kTempAttempts && fd == -EEXIST; ++attempt) {
        path = JoinPath(dir, "." + target + "." + RandomSuffix());
        fd = ops.Open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    return fd;
}

TCopyOutcome WriteAll(TFileOps& ops, int fd, const unsigned char* data, std::size_t size) {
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

// Streams IN to OUT block by block, patching each block's recorded bytes.
TCopyOutcome Transfer(TFileOps& ops, int in, int out, const std::vector<TChange>& changes) {
    rt::TAlignedBuffer buffer(kBlockSize);
    std::int64_t position = 0;
    std::size_t next = 0;
    for (;;) {
        const ssize_t got = ops.Read(in, buffer.data(), kBlockSize);
        if (got < 0) return Failure(TCopyStep::Read, static_cast<int>(-got));
        if (got == 0) return {};
        const std::int64_t end = position + got;
        for (; next < changes.size() && changes[next].Offset < end; ++next) {
            // Of records for the same offset, the first one counts, as in the list's lookups.
            const bool repeated = next > 0 && changes[next - 1].Offset == changes[next].Offset;
            if (changes[next].Offset >= position && !repeated) {
                buffer[static_cast<std::size_t>(changes[next].Offset - position)] =
                    changes[next].Value;
            }
        }
        const TCopyOutcome written =
            WriteAll(ops, out, buffer.data(), static_cast<std::size_t>(got));
        if (!written.ok) return written;
        position = end;
    }
}

bool IsReadStep(TCopyStep step) { return step == TCopyStep::OpenSource || step == TCopyStep::Read; }

// The run-time error for an errno without a classic number of its own.
int FallbackCode(TCopyStep step) {
    switch (step) {
        case TCopyStep::Read:
            return rt::kDiskReadError;
        case TCopyStep::Write:
        case TCopyStep::SyncFile:
        case TCopyStep::CloseFile:
            return rt::kDiskWriteError;
        default:
            return rt::kFileAccessDenied;
    }
}

bool ByOffset(const TChange& a, const TChange& b) { return a.Offset < b.Offset; }

}  // namespace

TCopyOutcome CopyWithPatches(const std::string& source, const std::vector<TChange>& changes,
                             const std::string& dir, const std::string& target, TFileOps& ops) {
    // The change list keeps its records in order; a caller's vector may not.
    std::vector<TChange> sorted;
    const std::vector<TChange>* ordered = &changes;
    if (!std::is_sorted(changes.begin(), changes.end(), ByOffset)) {
        sorted = changes;
        std::stable_sort(sorted.begin(), sorted.end(), ByOffset);
        ordered = &sorted;
    }

    const int in = ops.Open(source, O_RDONLY | O_CLOEXEC, 0);
    if (in < 0) return Failure(TCopyStep::OpenSource, -in);
    std::string temp;
    const int out = CreateTemp(ops, dir, target, temp);
    if (out < 0) {
        ops.Close(in);
        return Failure(TCopyStep::CreateTemp, -out);
    }

    TCopyOutcome outcome = Transfer(ops, in, out, *ordered);
    ops.Close(in);
    if (outcome.ok) {
        if (const int r = ops.Fsync(out); r < 0) outcome = Failure(TCopyStep::SyncFile, -r);
    }
    if (const int r = ops.Close(out); r < 0 && outcome.ok) {
        outcome = Failure(TCopyStep::CloseFile, -r);
    }
    if (outcome.ok) {
        if (const int r = ops.Rename(temp, JoinPath(dir, target)); r < 0) {
            outcome = Failure(TCopyStep::Rename, -r);
        }
    }
    if (!outcome.ok) {
        ops.Unlink(temp);
        return outcome;
    }
    if (const int r = ops.SyncDir(dir.empty() ? "." : dir); r < 0) {
        return Failure(TCopyStep::SyncDir, -r);
    }
    return outcome;
}

bool IsCriticalDiskError(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
        case EROFS:
        case EIO:
        case ENXIO:
        case ENODEV:
        case EBUSY:
            return true;
        default:
            return false;
    }
}

std::string DescribeCopyProblem(const TCopyOutcome& outcome, const std::string& source,
                                const std::string& target) {
    std::string problem;
    switch (outcome.error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            problem = "Disk is full";
            break;
        case EROFS:
            problem = "Disk is write-protected";
            break;
        case EIO:
            problem = "Hardware failure";
            break;
        case ENXIO:
        case ENODEV:
        case EBUSY:
            problem = "Drive not ready";
            break;
        default:
            problem = std::strerror(outcome.error);
            break;
    }
    return problem + (IsReadStep(outcome.step) ? " reading " + source : " writing " + target);
}

void WritePatchedCopy(const TCopyHooks& hooks) {
    // One walk of the list from its head; retries reuse these records.
    std::vector<TChange> snapshot;
    while (!Changes.AtEnd()) snapshot.push_back(Changes.Next());

    PosixFileOps posix;
    TFileOps& ops = hooks.ops != nullptr ? *hooks.ops : posix;
    for (;;) {
        const TCopyOutcome outcome = CopyWithPatches(SaveFileName, snapshot, ".", kTarget, ops);
        if (outcome.ok) return;
        if (IsCriticalDiskError(outcome.error) && hooks.askRetry &&
            hooks.askRetry(DescribeCopyProblem(outcome, SaveFileName, kTarget))) {
            continue;
        }
        rt::RunError(rt::ErrorCodeFromErrno(outcome.error, FallbackCode(outcome.step)),
                     IsReadStep(outcome.step) ? SaveFileName : std::string(kTarget));
    }
}

}  // namespace savegame
