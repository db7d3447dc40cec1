#pragma once
// What every fuzz target shares: a check that counts as a finding, and where
// a target that needs files makes them.

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace fuzz_support {

// A broken expectation ends the run as a crash, which libFuzzer reports with
// the input that caused it.
inline void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// A folder for scratch files: memory-backed where there is one.
inline std::string ScratchBase() {
    if (::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') return tmp;
    return "/tmp";
}

}  // namespace fuzz_support
