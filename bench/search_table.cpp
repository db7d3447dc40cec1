// search_table [MIB]: the byte search over the hardest fillers, in memory,
// against the floor: one pass of memchr over as many bytes holding none of
// the byte it looks for. For each filler (one letter, two letters in turn,
// two letters at random, every byte at random) and each name of the table,
// prints one line: filler, name, median seconds of the search, median
// seconds of the floor, median ratio of the pairs, and the offset found (-1:
// none). A name found in the first nine tenths of the bytes is not timed
// (ratio 0): the search would stop early; nor is one longer than the
// whole-needle test takes (TByteSearch::kVectorTestMax, the longest name a
// saved game holds), which goes through the linear step.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/byte_search.h"
#include "tests/support/search_cases.h"

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point since) {
    return std::chrono::duration<double>(TClock::now() - since).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256;
    const std::size_t size = std::max<std::size_t>(mib, 1) << 20;
    std::vector<std::uint8_t> floorBytes(size, 'A');
    constexpr int kPairs = 7;
    for (const auto& f : testing_support::kSearchFillers) {
        const std::vector<std::uint8_t> hay = testing_support::Filled(f, size);
        for (const std::string& name : testing_support::kSearchNames) {
            // Longer than any name a saved game holds: the linear step's, not timed.
            if (name.size() > rt::TByteSearch::kVectorTestMax) continue;
            const rt::TByteSearch search(name);
            std::size_t found = search.Find(hay);
            const bool timed = found == rt::TByteSearch::npos || found >= size / 10 * 9;
            std::vector<double> ours, floor, ratio;
            for (int run = 0; timed && run < kPairs; ++run) {
                auto start = TClock::now();
                found = search.Find(hay);
                ours.push_back(Seconds(start));
                start = TClock::now();
                const void* volatile hit = std::memchr(floorBytes.data(), 0, size);
                static_cast<void>(hit);
                floor.push_back(Seconds(start));
                ratio.push_back(ours.back() / floor.back());
            }
            std::printf("%s\t%s\t%.6f\t%.6f\t%.3f\t%lld\n", f.what, name.c_str(),
                        timed ? Median(ours) : 0.0, timed ? Median(floor) : 0.0,
                        timed ? Median(ratio) : 0.0,
                        found == rt::TByteSearch::npos ? -1LL : static_cast<long long>(found));
        }
    }
    return 0;
}
