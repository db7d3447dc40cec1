#include "savegame/copy_read_back.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/aligned_buffer.h"

namespace savegame {

namespace {

// Large blocks: few system calls, and each compare runs over a long stretch;
// no larger, since both buffers count in the program's peak memory (4 times
// this size fewer calls would save about 1 per cent of the copy's time).
constexpr std::size_t kReadBackBlock = std::size_t{256} << 10;

TCopyOutcome Failure(TCopyStep step, int error) { return {false, error, step}; }

}  // namespace

void PatchStretch(std::uint8_t* block, std::int64_t begin, std::int64_t end,
                  const std::vector<TChange>& changes, std::size_t& next) {
    for (; next < changes.size() && changes[next].Offset < end; ++next) {
        if (changes[next].Offset >= begin)
            block[changes[next].Offset - begin] = changes[next].Value;
    }
}

TCopyOutcome ReadBackCopy(rt::TFileOps& ops, int in, int out, std::int64_t size,
                          const std::vector<TChange>& changes, rt::TSha256* digest) {
    const TCopyOutcome mismatch = Failure(TCopyStep::CopyMismatch, EIO);
    struct stat info {};
    if (const int r = ops.Fstat(out, info); r < 0) return Failure(TCopyStep::ReadBack, -r);
    if (info.st_size != size) return mismatch;

    rt::TAlignedBuffer expected(kReadBackBlock);
    rt::TAlignedBuffer copy(kReadBackBlock);
    std::size_t next = 0;
    for (std::int64_t position = 0; position < size;) {
        const auto wanted =
            static_cast<std::size_t>(std::min<std::int64_t>(size - position, kReadBackBlock));
        const ssize_t source = ops.PreadFully(in, expected.data(), wanted, position);
        if (source < 0) return Failure(TCopyStep::Read, static_cast<int>(-source));
        if (static_cast<std::size_t>(source) < wanted) return Failure(TCopyStep::SourceChanged, 0);
        const ssize_t got = ops.PreadFully(out, copy.data(), wanted, position);
        if (got < 0) return Failure(TCopyStep::ReadBack, static_cast<int>(-got));
        if (static_cast<std::size_t>(got) < wanted) return mismatch;
        const std::int64_t end = position + static_cast<std::int64_t>(wanted);
        PatchStretch(expected.data(), position, end, changes, next);
        if (std::memcmp(expected.data(), copy.data(), wanted) != 0) return mismatch;
        if (digest != nullptr) digest->Update(copy.data(), wanted);
        position = end;
    }
    // Nothing past the end, whatever the size said.
    std::uint8_t past = 0;
    const ssize_t beyond = ops.Pread(out, &past, 1, size);
    if (beyond < 0) return Failure(TCopyStep::ReadBack, static_cast<int>(-beyond));
    if (beyond > 0) return mismatch;
    return {};
}

}  // namespace savegame
