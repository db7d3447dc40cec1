/*
 * Checks how a failure becomes an error number and how the program ends with it. The first tests
 * map errno values to numbers; the rest let RunError or a failed allocation end a child process,
 * and compare its exit code and what it wrote to stderr. Hooks and handlers are installed inside
 * the EXPECT_EXIT statement, so they exist only in that child and do not leak into other tests.
 */
#include "runtime/run_error.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "runtime/io_error.h"

namespace {

struct ErrnoCase {
    int err;
    int code;
};

TEST(ErrorCodeFromErrno, MapsErrnoToClassicNumbers) {
    // Plain numbers instead of the named constants, so a changed constant shows up here too.
    const ErrnoCase cases[] = {
        {ENOENT, 2},  {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {ELOOP, 3},    {EMFILE, 4},   {ENFILE, 4},
        {EACCES, 5},  {EPERM, 5},   {EISDIR, 5},       {ENOSPC, 101}, {EDQUOT, 101}, {EFBIG, 101},
        {EROFS, 150}, {EIO, 162},   {ENXIO, 152},      {ENODEV, 152}, {EBUSY, 152},  {ETXTBSY, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::ErrorCodeFromErrno(c.err), c.code) << "errno " << c.err;
    }
}

TEST(ErrorCodeFromErrno, UnknownErrnoGivesTheCallersFallback) {
    // EINVAL is not in the table, so the fallback decides: access denied unless the caller names
    // another. A known errno such as ENOENT ignores the fallback.
    EXPECT_EQ(rt::ErrorCodeFromErrno(EINVAL), rt::kFileAccessDenied);
    EXPECT_EQ(rt::ErrorCodeFromErrno(EINVAL, rt::kDiskWriteError), rt::kDiskWriteError);
    EXPECT_EQ(rt::ErrorCodeFromErrno(ENOENT, rt::kDiskWriteError), rt::kFileNotFound);
}

void WriteToStderr(const std::string& text) {
    // write() has no buffer, so the text is out before whatever follows. The result goes into a
    // variable because a cast to void alone does not silence GCC's unused-result warning.
    ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
    (void)ignored;
}

TEST(RunErrorDeathTest, ExitsWithTheCodeAndTheExactMessage) {
    EXPECT_EXIT(rt::RunError(42, "reading /tmp/x"), ::testing::ExitedWithCode(42),
                "Runtime error 42 at reading /tmp/x\\.\n$");
}

// The literal is split after \x07 because the letters of caf are hex digits and would be read into
// the escape.
TEST(RunErrorDeathTest, ANameWithControlCharactersOrStrayBytesIsWrittenEscaped) {
    // Raw, these would clear the screen, retitle the window and leave a byte
    // that is not UTF-8 on the terminal.
    const std::string place =
        "opening /tmp/\x1b[2J\x1b]0;pwned\x07"
        "caf\xe9.dbs";
    // A Matcher made from a string asks for equality, not a regular expression, so brackets and
    // backslashes stand for themselves and nothing else may be on stderr.
    EXPECT_EXIT(rt::RunError(5, place), ::testing::ExitedWithCode(5),
                ::testing::Matcher<const std::string&>(
                    "Runtime error 5 at opening /tmp/\\x1b[2J\\x1b]0;pwned\\x07caf\\xe9.dbs.\n"));
}

TEST(RunErrorDeathTest, RestoreHookRunsBeforeTheMessage) {
    EXPECT_EXIT(
        {
            rt::SetRestoreHook([] { WriteToStderr("terminal restored\n"); });
            rt::RunError(7, "here");
        },
        ::testing::ExitedWithCode(7), "terminal restored\nRuntime error 7 at here\\.\n$");
}

TEST(RunErrorDeathTest, AFailureInsideTheHookDoesNotRunItAgain) {
    EXPECT_EXIT(
        {
            static int calls = 0;
            rt::SetRestoreHook([] {
                // The counter would show hook 2 if the inner error ran the hook again. The inner
                // error also decides the exit code, 9, and the message for 8 is not written.
                WriteToStderr("hook " + std::to_string(++calls) + "\n");
                rt::RunError(9, "inner");
            });
            rt::RunError(8, "outer");
        },
        ::testing::ExitedWithCode(9), "hook 1\nRuntime error 9 at inner\\.\n$");
}

#if defined(__SANITIZE_ADDRESS__)
// The __has_feature test is nested because a preprocessor that lacks it cannot parse the call,
// even behind a false condition.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST(RunErrorDeathTest, FailedAllocationIsError203) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's allocator ends a failed allocation itself";
    // No address space can hold 2^62 bytes, so the first attempt fails. The volatile size keeps
    // the compiler from judging or dropping the allocation.
    EXPECT_EXIT(
        {
            rt::InstallHeapHandler();
            volatile std::size_t huge = std::size_t{1} << 62;
            void* p = ::operator new(huge);
            ::operator delete(p);
        },
        ::testing::ExitedWithCode(203), "Runtime error 203 at memory allocation\\.");
}

// The address space the process holds now, in bytes.
rlim_t AddressSpaceInUse() {
    // The first field of statm is the total size in pages: 2000 pages of 4096 bytes make 8192000.
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// Real exhaustion: small blocks until the address space is used up. The
// report itself must not need the heap that has just run out.
TEST(RunErrorDeathTest, ExhaustedAddressSpaceIsError203WithTheHookRun) {
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer needs an unlimited address space";
    // The limit is 8 MiB above present use, so the loop ends soon. A string of 1000 characters is
    // too long for the string's internal buffer, so the hook really allocates.
    EXPECT_EXIT(
        {
            rt::InstallHeapHandler();
            // The hook may allocate: the reserve is freed for it.
            rt::SetRestoreHook([] { WriteToStderr(std::string(1000, 'h').substr(0, 5) + "\n"); });
            rlimit limit{};
            limit.rlim_cur = AddressSpaceInUse() + (rlim_t(8) << 20);
            limit.rlim_max = RLIM_INFINITY;
            ::setrlimit(RLIMIT_AS, &limit);
            for (;;) {
                // The blocks are never freed.
                volatile char* block = new char[48];
                block[0] = 1;
            }
        },
        ::testing::ExitedWithCode(203), "^hhhhh\nRuntime error 203 at memory allocation\\.\n$");
}

}  // namespace
