/*
 * Ranks candidate words by a table of edit distances built afresh for each one, and keeps the
 * smallest distance within a fixed limit.
 */
#include "cli/suggestion.h"

#include <algorithm>

namespace cli {

namespace {

constexpr std::size_t kMostEdits = 2;

}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b) {
    // distance[i][j]: between the first i characters of A and the first j of B.
    std::vector<std::vector<std::size_t>> distance(a.size() + 1,
                                                   std::vector<std::size_t>(b.size() + 1));
    // Against an empty prefix, all i characters must be deleted; the recurrence below reads these
    // edges.
    for (std::size_t i = 0; i <= a.size(); ++i) distance[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) distance[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            std::size_t best = std::min(
                {distance[i - 1][j] + 1, distance[i][j - 1] + 1, distance[i - 1][j - 1] + cost});
            // A swap of neighbours costs one edit, so "ab" to "ba" gives 1, not 2. A swapped pair
            // is not edited again: "ca" to "abc" gives 3.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                best = std::min(best, distance[i - 2][j - 2] + 1);
            }
            distance[i][j] = best;
        }
    }
    return distance[a.size()][b.size()];
}

std::optional<std::string> ClosestWord(std::string_view word,
                                       const std::vector<std::string>& candidates) {
    std::optional<std::string> closest;
    // One past the limit, so the strict comparison below accepts 2 and rejects 3.
    std::size_t closestDistance = kMostEdits + 1;
    for (const std::string& candidate : candidates) {
        const std::size_t d = EditDistance(word, candidate);
        // An exact match also discards a near one found earlier.
        if (d == 0) return std::nullopt;
        if (d < closestDistance) {
            closest = candidate;
            closestDistance = d;
        }
    }
    return closest;
}

}  // namespace cli
