#pragma once

#include <cstdint>
#include <functional>

namespace rt {

// Told how far a long piece of work has come: DONE of TOTAL bytes. Called
// often (every few MiB), from the thread doing the work; empty = nobody asks.
using TProgress = std::function<void(std::int64_t done, std::int64_t total)>;

}  // namespace rt
