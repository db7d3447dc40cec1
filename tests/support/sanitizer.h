// What the sanitizer build changes in how a process ends.
#pragma once

#include <csignal>

namespace test_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// The address sanitizer has handlers of its own for these signals: a
// program's handler that hands the signal on (as the terminal backend does)
// lets it report, and it then ends the process with exit status 1 instead
// of the signal.
inline bool SanitizerEndsOn(int signal) {
    return kAddressSanitizer && (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE);
}

}  // namespace test_support
