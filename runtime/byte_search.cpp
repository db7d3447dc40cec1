#include "runtime/byte_search.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "runtime/cpu_features.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace rt {

namespace {

// Full comparisons may cost this many bytes plus a few per byte passed
// before the search goes over to the whole-needle test or the linear step.
constexpr std::size_t kCompareSlack = 4096;
constexpr std::size_t kComparePerByte = 4;
// How far ahead of the filter the next bytes are asked for: with it, a scan
// of the page cache runs near the memory's rate instead of a fifth below it.
constexpr std::size_t kPrefetchAhead = 1024;
// The same for the wider filter, which passes two cache lines per step and
// needs them asked for further ahead to keep up.
constexpr std::size_t kWidePrefetchAhead = 4096;

bool OverBudget(std::size_t work, std::size_t passed) {
    return work > kCompareSlack + kComparePerByte * passed;
}

// How common a byte is in saved games and text, lower for rarer: the filter
// wants the bytes least likely to stand anywhere. Zeros, 0xff, small numbers,
// spaces and lower-case letters fill most files; capitals and bytes above
// 127 are seldom.
int Commonness(std::uint8_t c) {
    if (c == 0) return 9;
    if (c == 0xff || c == ' ') return 8;
    if (c < 0x10) return 7;
    if (c >= 'a' && c <= 'z') return 6;
    if (c >= '0' && c <= '9') return 5;
    if (c < 0x20) return 4;
    if (c >= 'A' && c <= 'Z') return std::strchr("EARIONSTL", c) != nullptr ? 3 : 2;
    if (c < 0x80) return 3;
    return 1;
}

// One run of Find: the bytes, the needle, and how far the filters have come.
struct TScan {
    const std::uint8_t* hay;
    const std::uint8_t* pattern;
    std::size_t m;       // the needle's length, at least 2
    std::size_t places;  // where a match may start: [0, places)
    std::size_t first;   // the filter's places in the needle
    std::size_t second;
    std::size_t p = 0;  // the first place not yet filtered
    std::size_t work = 0;
    std::size_t found = TByteSearch::npos;
    bool overBudget = false;

    // Compares the candidates of MASK (bit k: place q + k) in full; true
    // when one matched (at found).
    bool Verify(std::size_t q, std::uint64_t mask) {
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t at = q + static_cast<std::size_t>(__builtin_ctzll(mask));
            if (std::memcmp(hay + at, pattern, m) == 0) {
                found = at;
                return true;
            }
            work += m;
        }
        return false;
    }

    // Whether the needle stands at AT, for the few places too close to the
    // end for a vector.
    bool MatchesAt(std::size_t at) {
        if (std::memcmp(hay + at, pattern, m) != 0) return false;
        found = at;
        return true;
    }
};

// The filters pick candidates by the needle's two chosen bytes together, one
// vector of places at a time, and stop at a match, when the comparing goes
// over budget (the caller then goes over to a test that needs none from p),
// or when too few places are left for their steps. Each returns true when the
// search is over or must change step. A wide step tests four vectors at once
// while no candidate turns up.
//
// The whole-needle tests take a vector of places through every byte of the
// needle in ORDER, until no place of the vector is left; the byte that
// ruled the last one out goes to the front, so bytes that repeat with a
// period (where the filter failed) are ruled out by one or two tests.

#if defined(__SSE2__)

bool FilterSse2(TScan& s) {
    const __m128i wantFirst = _mm_set1_epi8(static_cast<char>(s.pattern[s.first]));
    const __m128i wantSecond = _mm_set1_epi8(static_cast<char>(s.pattern[s.second]));
    const std::uint8_t* const a = s.hay + s.first;
    const std::uint8_t* const b = s.hay + s.second;
    const auto candidates = [&](std::size_t q) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + q));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + q));
        return _mm_and_si128(_mm_cmpeq_epi8(x, wantFirst), _mm_cmpeq_epi8(y, wantSecond));
    };
    const auto mask = [](__m128i c) { return static_cast<std::uint64_t>(_mm_movemask_epi8(c)); };
    for (; s.p + 64 <= s.places; s.p += 64) {
        _mm_prefetch(reinterpret_cast<const char*>(s.hay + s.p) + kPrefetchAhead, _MM_HINT_T0);
        const __m128i c0 = candidates(s.p);
        const __m128i c1 = candidates(s.p + 16);
        const __m128i c2 = candidates(s.p + 32);
        const __m128i c3 = candidates(s.p + 48);
        const __m128i any = _mm_or_si128(_mm_or_si128(c0, c1), _mm_or_si128(c2, c3));
        if (_mm_movemask_epi8(any) == 0) continue;
        const std::uint64_t all = mask(c0) | mask(c1) << 16 | mask(c2) << 32 | mask(c3) << 48;
        if (s.Verify(s.p, all)) return true;
        if (OverBudget(s.work, s.p)) {
            s.p += 64;
            return s.overBudget = true;
        }
    }
    for (; s.p + 16 <= s.places; s.p += 16) {
        if (s.Verify(s.p, mask(candidates(s.p)))) return true;
    }
    return false;
}

// The whole-needle test, for the lanes of one kind of vector (LANES), over
// up to 64 vectors of places at a time: each byte of the needle in ORDER is
// asked of every vector with places left, and a vector none are left in is
// dropped from the next rounds. Asking byte by byte across the vectors, not
// vector by vector, keeps the work free of a branch on each answer, which
// bytes that hold no pattern (two letters at random) would mispredict half
// the time. The byte that ruled out the last places of a round goes first
// in the next, so bytes that repeat with a period (where the filter failed)
// are ruled out by one or two rounds. The vectors' own helpers are inlined
// into each kind's entry point below, which carries the processor's feature
// the helpers need.
template <class Lanes>
bool WholeNeedleWith(TScan& s, std::uint8_t* order) {
    constexpr std::size_t kWidth = Lanes::kWidth;
    constexpr std::size_t kVectors = 64;
    constexpr std::uint64_t kAll =
        kWidth == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << kWidth) - 1;
    // Locals, not the scan's fields: ORDER's bytes could alias them.
    const std::uint8_t* const hay = s.hay;
    const std::uint8_t* const pattern = s.pattern;
    const std::size_t m = s.m;
    const std::size_t places = s.places;
    std::size_t p = s.p;
    std::array<std::uint64_t, kVectors> left{};  // each vector's places left
    std::array<std::uint16_t, kVectors> live{};  // the vectors with places left, in order
    while (p + kWidth <= places) {
        const std::size_t vectors = std::min(kVectors, (places - p) / kWidth);
        for (std::size_t v = 0; v < vectors; ++v) {
            left[v] = kAll;
            live[v] = static_cast<std::uint16_t>(v);
        }
        std::size_t n = vectors;
        std::size_t k = 0;
        for (; k < m && n > 0; ++k) {
            const std::size_t i = order[k];
            const std::uint8_t want = pattern[i];
            const std::uint8_t* const at = hay + p + i;
            std::size_t kept = 0;
            for (std::size_t j = 0; j < n; ++j) {
                const std::size_t v = live[j];
                const std::uint64_t still = left[v] & Lanes::Holding(at + v * kWidth, want);
                left[v] = still;
                live[kept] = static_cast<std::uint16_t>(v);
                kept += still != 0 ? 1 : 0;
            }
            n = kept;
        }
        if (n > 0) {
            s.p = p;
            s.found =
                p + live[0] * kWidth + static_cast<std::size_t>(__builtin_ctzll(left[live[0]]));
            return true;
        }
        std::swap(order[0], order[k - 1]);
        p += vectors * kWidth;
    }
    s.p = p;
    return false;
}

struct TSse2Lanes {
    static constexpr std::size_t kWidth = 16;
    // The places of the 16 from AT where byte B stands, one bit each.
    static std::uint64_t Holding(const std::uint8_t* at, std::uint8_t b) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(b)))));
    }
};

bool WholeNeedleSse2(TScan& s, std::uint8_t* order) {
    return WholeNeedleWith<TSse2Lanes>(s, order);
}

#if defined(__GNUC__)
#define PARTYEDIT_HAS_AVX2_FILTER 1

// The candidates among the 32 places from Q: byte FIRST at A + Q, byte
// SECOND at B + Q.
__attribute__((target("avx2"))) __m256i CandidatesAvx2(const std::uint8_t* a, const std::uint8_t* b,
                                                       std::size_t q, __m256i first,
                                                       __m256i second) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + q));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + q));
    return _mm256_and_si256(_mm256_cmpeq_epi8(x, first), _mm256_cmpeq_epi8(y, second));
}

__attribute__((target("avx2"))) std::uint64_t MaskAvx2(__m256i c) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(c));
}

// The same filter 32 places per vector, for processors that have AVX2, in
// wide steps only: the last places of a step's width go to the SSE2 filter.
// (Helpers, not lambdas: a lambda would not share the function's target.)
__attribute__((target("avx2"))) bool FilterAvx2(TScan& s) {
    const __m256i first = _mm256_set1_epi8(static_cast<char>(s.pattern[s.first]));
    const __m256i second = _mm256_set1_epi8(static_cast<char>(s.pattern[s.second]));
    const std::uint8_t* const a = s.hay + s.first;
    const std::uint8_t* const b = s.hay + s.second;
    for (; s.p + 128 <= s.places; s.p += 128) {
        const char* const ahead = reinterpret_cast<const char*>(s.hay + s.p) + kWidePrefetchAhead;
        _mm_prefetch(ahead, _MM_HINT_T0);
        _mm_prefetch(ahead + 64, _MM_HINT_T0);
        const __m256i c0 = CandidatesAvx2(a, b, s.p, first, second);
        const __m256i c1 = CandidatesAvx2(a, b, s.p + 32, first, second);
        const __m256i c2 = CandidatesAvx2(a, b, s.p + 64, first, second);
        const __m256i c3 = CandidatesAvx2(a, b, s.p + 96, first, second);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(c0, c1), _mm256_or_si256(c2, c3));
        if (_mm256_testz_si256(any, any) != 0) continue;
        if (s.Verify(s.p, MaskAvx2(c0) | MaskAvx2(c1) << 32) ||
            s.Verify(s.p + 64, MaskAvx2(c2) | MaskAvx2(c3) << 32))
            return true;
        if (OverBudget(s.work, s.p)) {
            s.p += 128;
            return s.overBudget = true;
        }
    }
    return false;
}

struct TAvx2Lanes {
    static constexpr std::size_t kWidth = 32;
    __attribute__((target("avx2"))) static std::uint64_t Holding(const std::uint8_t* at,
                                                                 std::uint8_t b) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        return MaskAvx2(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(static_cast<char>(b))));
    }
};

// Flattened: the helpers inline only into a function of their own target.
__attribute__((target("avx2"), flatten)) bool WholeNeedleAvx2(TScan& s, std::uint8_t* order) {
    return WholeNeedleWith<TAvx2Lanes>(s, order);
}

#if !defined(_WIN32)
#define PARTYEDIT_HAS_AVX512_TEST 1

// The whole-needle test 64 places per vector, where the processor has
// AVX-512BW: each byte's comparison masks the places left over by the last,
// in one step. (Not on Windows, whose stack the compiler does not align for
// 64-byte vectors.)
struct TAvx512Lanes {
    static constexpr std::size_t kWidth = 64;
    __attribute__((target("avx512bw"))) static std::uint64_t Holding(const std::uint8_t* at,
                                                                     std::uint8_t b) {
        return _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(at),
                                      _mm512_set1_epi8(static_cast<char>(b)));
    }
};

__attribute__((target("avx512bw"), flatten)) bool WholeNeedleAvx512(TScan& s, std::uint8_t* order) {
    return WholeNeedleWith<TAvx512Lanes>(s, order);
}

#endif  // _WIN32

#endif  // __GNUC__
#endif  // __SSE2__

// The last places, fewer than a vector: memchr for the first chosen byte.
bool FilterByMemchr(TScan& s) {
    const std::uint8_t* const a = s.hay + s.first;
    const std::uint8_t want = s.pattern[s.first];
    while (s.p < s.places) {
        const auto* hit =
            static_cast<const std::uint8_t*>(std::memchr(a + s.p, want, s.places - s.p));
        if (hit == nullptr) {
            s.p = s.places;
            return false;
        }
        const auto at = static_cast<std::size_t>(hit - a);
        s.p = at + 1;
        if (s.hay[at + s.second] == s.pattern[s.second] && s.Verify(at, 1)) return true;
        if (OverBudget(s.work, s.p)) return s.overBudget = true;
    }
    return false;
}

// The widest filter the processor has; it leaves the places too few for it
// to the next, down to SSE2's.
bool FilterWide(TScan& s) {
#if defined(PARTYEDIT_HAS_AVX2_FILTER)
    if (HasAvx2() && FilterAvx2(s)) return true;
#endif
#if defined(__SSE2__)
    return FilterSse2(s);
#else
    static_cast<void>(s);
    return false;
#endif
}

// The whole-needle test from p to the end, widest first, the last few
// places one by one. False when the processor has no vectors for it.
bool WholeNeedle(TScan& s, std::uint8_t* order) {
#if defined(__SSE2__)
#if defined(PARTYEDIT_HAS_AVX512_TEST)
    if (HasAvx512Bw() && WholeNeedleAvx512(s, order)) return true;
#endif
#if defined(PARTYEDIT_HAS_AVX2_FILTER)
    if (HasAvx2() && WholeNeedleAvx2(s, order)) return true;
#endif
    if (WholeNeedleSse2(s, order)) return true;
    for (; s.p < s.places; ++s.p) {
        if (s.MatchesAt(s.p)) return true;
    }
    return true;
#else
    static_cast<void>(s);
    static_cast<void>(order);
    return false;
#endif
}

}  // namespace

TByteSearch::TByteSearch(std::string_view needle) : needle_(needle), border_(needle.size(), 0) {
    const std::size_t m = needle_.size();
    for (std::size_t j = 1, k = 0; j < m; ++j) {
        while (k > 0 && needle_[j] != needle_[k]) k = border_[k - 1];
        if (needle_[j] == needle_[k]) ++k;
        border_[j] = k;
    }
    if (m < 2) return;
    // The needle's places, rarest first: by how common the byte is, then by
    // how often it stands in the needle, then by place.
    std::array<std::size_t, 256> count{};
    for (const char c : needle_) ++count[static_cast<std::uint8_t>(c)];
    const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(needle_[i]); };
    const auto rarer = [&](std::size_t i, std::size_t j) {
        const auto key = [&](std::size_t at) {
            return std::pair(Commonness(byteAt(at)), count[byteAt(at)]);
        };
        return key(i) < key(j) || (key(i) == key(j) && i < j);
    };
    std::vector<std::size_t> places(m);
    for (std::size_t i = 0; i < m; ++i) places[i] = i;
    std::stable_sort(places.begin(), places.end(), rarer);
    first_ = places[0];
    // The rarest byte that differs from the first; where there is none, the
    // far end of the needle from it.
    const auto other = std::find_if(places.begin(), places.end(),
                                    [&](std::size_t i) { return byteAt(i) != byteAt(first_); });
    second_ = other != places.end() ? *other : (first_ == m - 1 ? 0 : m - 1);
    if (m > kVectorTestMax) return;
    order_ = {static_cast<std::uint8_t>(first_), static_cast<std::uint8_t>(second_)};
    for (const std::size_t i : places) {
        if (i != first_ && i != second_) order_.push_back(static_cast<std::uint8_t>(i));
    }
}

std::size_t TByteSearch::FindLinear(std::span<const std::uint8_t> hay) const {
    const std::size_t m = needle_.size();
    if (m == 0) return 0;
    if (m > hay.size()) return npos;
    const auto* const pattern = reinterpret_cast<const std::uint8_t*>(needle_.data());
    std::size_t matched = 0;
    for (std::size_t i = 0; i < hay.size(); ++i) {
        while (matched > 0 && hay[i] != pattern[matched]) matched = border_[matched - 1];
        if (hay[i] == pattern[matched]) ++matched;
        if (matched == m) return i + 1 - m;
    }
    return npos;
}

std::size_t TByteSearch::Find(std::span<const std::uint8_t> hay) const {
    const std::size_t m = needle_.size();
    if (m == 0) return 0;
    if (m > hay.size()) return npos;
    if (m == 1) {
        const void* hit = std::memchr(hay.data(), needle_[0], hay.size());
        return hit == nullptr
                   ? npos
                   : static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - hay.data());
    }
    TScan s{.hay = hay.data(),
            .pattern = reinterpret_cast<const std::uint8_t*>(needle_.data()),
            .m = m,
            .places = hay.size() - m + 1,
            .first = first_,
            .second = second_};
    if (!FilterWide(s)) FilterByMemchr(s);
    if (!s.overBudget) return s.found;
    if (!order_.empty()) {
        // This run's own order, which the test rearranges as it goes.
        std::array<std::uint8_t, kVectorTestMax> order{};
        std::copy(order_.begin(), order_.end(), order.begin());
        if (WholeNeedle(s, order.data())) return s.found;
    }
    const std::size_t found = FindLinear(hay.subspan(s.p));
    return found == npos ? npos : s.p + found;
}

}  // namespace rt
