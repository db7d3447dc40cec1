#pragma once
// Which vector instructions the processor and the system let the program use,
// asked once, for the searches that pick their widest step at run time.
//
// With the GNU C library the answers it worked out when the program started
// are read (no instruction is asked of the processor again: in a virtual
// machine each such question stops the guest); elsewhere the compiler's own
// test asks the processor.

// (Not with clang: the header is C there, where it uses _Bool.)
#if defined(__has_include) && !defined(__clang__)
#if __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define PARTYEDIT_GLIBC_CPU_FEATURES 1
#endif
#endif

namespace rt {

inline bool HasAvx2() {
#if defined(PARTYEDIT_GLIBC_CPU_FEATURES)
    static const bool has = CPU_FEATURE_ACTIVE(AVX2);
#else
    static const bool has = __builtin_cpu_supports("avx2") != 0;
#endif
    return has;
}

inline bool HasAvx512Bw() {
#if defined(PARTYEDIT_GLIBC_CPU_FEATURES)
    static const bool has = CPU_FEATURE_ACTIVE(AVX512BW);
#else
    static const bool has = __builtin_cpu_supports("avx512bw") != 0;
#endif
    return has;
}

}  // namespace rt
