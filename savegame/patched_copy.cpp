#include "savegame/patched_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>

#include "runtime/aligned_buffer.h"
#include "runtime/io_error.h"
#include "runtime/run_error.h"
#include "savegame/load_record.h"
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
int CreateTemp(rt::TFileOps& ops, const std::string& dir, const std::string& target,
               std::string& path) {
    int fd = -EEXIST;
    for (int attempt = 0; attempt < kTempAttempts && fd == -EEXIST; ++attempt) {
        path = JoinPath(dir, "." + target + "." + RandomSuffix());
        fd = ops.Open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

// Streams SIZE bytes of IN to OUT block by block, patching each block's
// recorded bytes.
TCopyOutcome Transfer(rt::TFileOps& ops, int in, std::int64_t size, int out,
                      const std::vector<TChange>& changes) {
    rt::TAlignedBuffer buffer(kBlockSize);
    std::int64_t position = 0;
    std::size_t next = 0;
    while (position < size) {
        const auto wanted =
            static_cast<std::size_t>(std::min<std::int64_t>(size - position, kBlockSize));
        const ssize_t got = ops.Pread(in, buffer.data(), wanted, position);
        if (got < 0) return Failure(TCopyStep::Read, static_cast<int>(-got));
        if (got == 0) return Failure(TCopyStep::SourceChanged, 0);  // cut short meanwhile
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
    // A file that grew while it was copied is not the one that was loaded either.
    struct stat info {};
    if (const int r = ops.Fstat(in, info); r < 0) return Failure(TCopyStep::Read, -r);
    if (info.st_size != size) return Failure(TCopyStep::SourceChanged, 0);
    return {};
}

bool IsReadStep(TCopyStep step) { return step == TCopyStep::Read; }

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

[[noreturn]] void SaveFileChanged(const TCopyHooks& hooks) {
    if (hooks.notice) hooks.notice(kSaveFileChangedNotice);
    rt::RunError(rt::kDiskReadError, SaveFileName);
}

}  // namespace

TCopyOutcome CopyWithPatches(const rt::TByteFile& source, const std::vector<TChange>& changes,
                             const std::string& dir, const std::string& target, rt::TFileOps& ops) {
    std::string temp;
    const int out = CreateTemp(ops, dir, target, temp);
    if (out < 0) return Failure(TCopyStep::CreateTemp, -out);

    TCopyOutcome outcome = Transfer(ops, source.Descriptor(), source.FileSize(), out, changes);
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

std::string DescribeCopyProblem(const TCopyOutcome& outcome, const std::string& source,
                                const std::string& target) {
    const std::string problem = rt::DescribeErrno(outcome.error);
    return problem + (IsReadStep(outcome.step) ? " reading " + source : " writing " + target);
}

void WritePatchedCopy(const TCopyHooks& hooks) {
    // One walk of the list from its head; retries reuse these records.
    std::vector<TChange> snapshot;
    while (!Changes.AtEnd()) snapshot.push_back(Changes.Next());

    rt::TFileOps& ops = hooks.ops != nullptr ? *hooks.ops : SaveFile.FileOps();
    if (!SaveFileUnchanged()) SaveFileChanged(hooks);
    for (;;) {
        const TCopyOutcome outcome = CopyWithPatches(SaveFile, snapshot, ".", kTarget, ops);
        if (outcome.ok) return;
        if (outcome.step == TCopyStep::SourceChanged) SaveFileChanged(hooks);
        const auto problem = [&] { return DescribeCopyProblem(outcome, SaveFileName, kTarget); };
        const bool retry = hooks.askRetry
                               ? rt::IsCriticalDiskError(outcome.error) && hooks.askRetry(problem())
                               : rt::AskRetry(outcome.error, problem);
        if (retry) continue;
        rt::RunError(rt::ErrorCodeFromErrno(outcome.error, FallbackCode(outcome.step)),
                     IsReadStep(outcome.step) ? SaveFileName : std::string(kTarget));
    }
}

}  // namespace savegame
