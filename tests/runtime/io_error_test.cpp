#include "runtime/io_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "runtime/run_error.h"

namespace {

// A quota that is used up; Windows has no errno of its own for it.
#ifdef EDQUOT
constexpr int kQuotaExceeded = EDQUOT;
#else
constexpr int kQuotaExceeded = ENOSPC;
#endif

TEST(DescribeErrno, NamesTheRealCauseOfAFailedWrite) {
    // A file-size limit (ulimit -f) or a file system's largest file is not a
    // full disk: "Disk is full" would send the user looking for space there
    // is plenty of.
    const struct {
        int err;
        const char* words;
    } cases[] = {
        {ENOSPC, "Disk is full"},
        {kQuotaExceeded, "Disk is full"},
        {EFBIG, "File too large"},
        {EROFS, "Disk is write-protected"},
        {EIO, "Hardware failure"},
        {ENXIO, "Drive not ready"},
        {ETXTBSY, "In use by another program"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::DescribeErrno(c.err), c.words) << "errno " << c.err;
    }
}

TEST(DescribeErrno, AFileTooLargeStaysAWriteErrorWorthARetry) {
    EXPECT_EQ(rt::ErrorCodeFromErrno(EFBIG), rt::kDiskWriteError);
    EXPECT_TRUE(rt::IsCriticalDiskError(EFBIG));
}

}  // namespace
