// A system call interrupted by signals is made again, but not for ever.
#include <gtest/gtest.h>

#include <cerrno>

#include "runtime/file_ops.h"

namespace {

// Each row gives how many EINTR failures come first, how many calls that must cost and what comes
// back. The bound is on repeats, so the total is kMaxInterruptions + 1 calls.
TEST(RetryOnInterrupt, CallsAgainAfterEintrUpToABound) {
    const struct {
        const char* name;
        int interruptions;  // before the call succeeds; -1: never
        int calls;
        int result;
    } cases[] = {
        {"succeeds at once", 0, 1, 7},
        {"a few interruptions", 3, 4, 7},
        {"the most it waits through", rt::kMaxInterruptions, rt::kMaxInterruptions + 1, 7},
        {"a stream of signals", -1, rt::kMaxInterruptions + 1, -EINTR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        const int result = rt::RetryOnInterrupt([&] {
            // With 3 interruptions, calls++ compares 0, 1 and 2 and fails; the fourth call
            // compares 3, leaves calls at 4 and returns 7. For -1 the test short-circuits before
            // calls++, so the next line counts instead.
            if (c.interruptions < 0 || calls++ < c.interruptions) {
                if (c.interruptions < 0) ++calls;
                errno = EINTR;
                return -1;
            }
            return 7;
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(RetryOnInterrupt, OtherFailuresAreNotRetried) {
    int calls = 0;
    EXPECT_EQ(rt::RetryOnInterrupt([&] {
                  ++calls;
                  errno = ENOSPC;
                  return -1;
              }),
              -ENOSPC);
    // One call shows that ENOSPC ended the loop at once.
    EXPECT_EQ(calls, 1);
}

}  // namespace
