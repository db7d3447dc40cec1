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
// How many of the needle's places the whole-needle test asks of each vector
// of places together, without a branch: over two letters at random a place
// passes them all once in 2^kFilterPlaces.
constexpr std::size_t kFilterPlaces = 12;
// The same for its bitmap step, which asks them of 512 places at a time
// (256 with AVX2) at little cost, over stretches of up to kBitmapChunk places
// (bitmaps of kBitmapWords words each, the needle's length and the widest
// load past the stretch, kBitmapSlack, included).
constexpr std::size_t kBitmapPlaces = 16;
constexpr std::size_t kBitmapChunk = 32768;
constexpr std::size_t kBitmapSlack = 5 * 64;
constexpr std::size_t kBitmapWords = (kBitmapChunk + kBitmapSlack) / 64;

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

// Asks the places of LEFT (bit t: place Q + t) for the needle's bytes in
// ORDER from FROM on, until none is left; returns the places left (a match at
// the lowest, if any) and sets RULED to the index in ORDER of the byte that
// ruled out the last.
template <class Lanes>
std::uint64_t RestOfNeedle(const TScan& s, const std::uint8_t* order, std::size_t from,
                           std::size_t q, std::uint64_t left, std::size_t& ruled) {
    std::size_t k = from;
    for (; k < s.m && left != 0; ++k) {
        const std::size_t i = order[k];
        left &= Lanes::Holding(s.hay + q + i, s.pattern[i]);
    }
    ruled = k - 1;
    return left;
}

// The whole-needle test, for the lanes of one kind of vector (LANES): each
// vector of places is asked for the needle's first kFilterPlaces places in
// ORDER together, without a branch between them after the first two, so
// where the needle's bytes stand everywhere (two letters at random) a vector
// passes only once in several; one that does then goes through the needle's
// other places one at a time until no place of it is left. The place that
// ruled out its last ones goes to the front, and so, once in 64 vectors the
// first two left places in, does the first of the others that ruled them all
// out: bytes that repeat with a period (where the filter failed) are soon
// ruled out by the first two alone. A vector costs at most one question per
// byte of the needle. The vectors' own helpers are inlined into each kind's
// entry point below, which carries the processor's feature the helpers need.
template <class Lanes>
bool WholeNeedleWith(TScan& s, std::uint8_t* order) {
    constexpr std::size_t kWidth = Lanes::kWidth;
    const std::uint8_t* const hay = s.hay;
    const std::uint8_t* const pattern = s.pattern;
    const std::size_t places = s.places;
    const std::size_t asked = std::min(s.m, kFilterPlaces);
    std::size_t p = s.p;
    std::size_t passedTwo = 0;  // vectors the first two places left places in
    while (p + kWidth <= places) {
        // The places asked together, the last one repeated for a short needle.
        std::array<const std::uint8_t*, kFilterPlaces> at{};
        std::array<std::uint8_t, kFilterPlaces> want{};
        for (std::size_t j = 0; j < kFilterPlaces; ++j) {
            const std::size_t i = order[std::min(j, asked - 1)];
            at[j] = hay + i;
            want[j] = pattern[i];
        }
        for (; p + kWidth <= places; p += kWidth) {
            std::uint64_t left =
                Lanes::Holding(at[0] + p, want[0]) & Lanes::Holding(at[1] + p, want[1]);
            if (left == 0) continue;
            for (std::size_t j = 2; j < kFilterPlaces; ++j)
                left &= Lanes::Holding(at[j] + p, want[j]);
            if (left == 0) {
                // Once in a while, the place that ruled out such a vector
                // first goes to the front, so that bytes with a period are
                // soon ruled out by the first two.
                if (++passedTwo % 64 != 0) continue;
                std::size_t k = 2;
                left = Lanes::Holding(at[0] + p, want[0]) & Lanes::Holding(at[1] + p, want[1]);
                while ((left &= Lanes::Holding(at[k] + p, want[k])) != 0) ++k;
                std::swap(order[0], order[std::min(k, asked - 1)]);
                p += kWidth;
                break;
            }
            std::size_t ruled = 0;
            left = RestOfNeedle<Lanes>(s, order, asked, p, left, ruled);
            if (left != 0) {
                s.p = p;
                s.found = p + static_cast<std::size_t>(__builtin_ctzll(left));
                return true;
            }
            std::swap(order[0], order[ruled]);
            p += kWidth;
            break;
        }
    }
    s.p = p;
    return false;
}

#if defined(__GNUC__) && !defined(_WIN32)
#define PARTYEDIT_HAS_BITMAP_STEP 1

// The bitmap step of the whole-needle test, and its helpers. (Not on
// Windows, whose stack the compiler does not align for the vectors it would
// keep there.)

// How far a place asked of the bitmaps shifts them: down by the bits it
// stands past a whole byte, and up by 8 less those (the bitmap a byte on).
struct TBitShift {
    __m128i down;
    __m128i up;
};

// The filter's places as the bitmap step asks them: for each, where its
// byte's bitmap stands at a stretch's first place (to the byte) and by how
// many bits to shift it there; the first WHOLE need no shift (they stand a
// whole number of bytes from where the bitmaps start) and cost one load of a
// vector instead of two.
struct TBitPlaces {
    std::array<const std::uint8_t*, kBitmapPlaces> map;
    std::array<TBitShift, kBitmapPlaces> shift;
    std::size_t whole;
};

// Points the filter's places at the first ASKED places of the needle in
// ORDER (the last repeated for a short needle), with the bitmaps BITS of
// the bytes BYTES (HELD of them) that start LEAD places before a stretch.
// False when a place's byte has no bitmap.
bool AimBitPlaces(TBitPlaces& to, const std::uint8_t* order, std::size_t asked,
                  const std::uint8_t* pattern, const std::uint8_t* bytes, std::size_t held,
                  const std::uint64_t* bits, std::size_t lead) {
    to.whole = 0;
    std::size_t j = 0;
    for (const bool whole : {true, false}) {
        for (std::size_t k = 0; k < kBitmapPlaces; ++k) {
            const std::size_t i = order[std::min(k, asked - 1)];
            const std::size_t at = lead + i;
            if (((at & 7) == 0) != whole) continue;
            const std::size_t t =
                static_cast<std::size_t>(std::find(bytes, bytes + held, pattern[i]) - bytes);
            if (t == held) return false;
            to.map[j] = reinterpret_cast<const std::uint8_t*>(bits + t * kBitmapWords) + at / 8;
            to.shift[j] = {_mm_cvtsi32_si128(static_cast<int>(at & 7)),
                           _mm_cvtsi32_si128(static_cast<int>(8 - (at & 7)))};
            ++j;
        }
        if (whole) to.whole = j;
    }
    return true;
}

// The bitmap step of the whole-needle test, for the vectors of BITS (their
// bitmaps' places) and LANES (the bytes' questions): of a stretch of
// kBitmapChunk places (and the needle's length past it), each byte that the
// first kBitmapPlaces places in ORDER hold is asked once, a vector of bytes
// a question, the answers kept as a bitmap of one bit a byte; each of those
// places is then asked of a whole vector of places at once, by its byte's
// bitmap shifted by its distance, so over two letters a byte costs two
// questions however many places are asked. The bitmaps start a whole number
// of bytes before the first place in ORDER, so that the places that stand a
// multiple of 8 from it need no shift. The 64 places of a word that passes
// go through the rest of the needle as in the test of a vector at a time,
// and the place that ruled them out takes the place of the oldest asked
// together (the bitmaps are made again when its byte has none). It stops
// where a stretch's bitmaps would reach past the bytes.
template <class Bits, class Lanes>
bool BitmapWholeNeedleWith(TScan& s, std::uint8_t* order) {
    constexpr std::size_t kStep = Bits::kPlaces;
    constexpr std::size_t kWidth = Lanes::kWidth;
    constexpr std::uint64_t kAll =
        kWidth == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << kWidth) - 1;
    const std::uint8_t* const hay = s.hay;
    const std::uint8_t* const pattern = s.pattern;
    const std::size_t size = s.places + s.m - 1;
    const std::size_t asked = std::min(s.m, kBitmapPlaces);
    std::size_t p = s.p;
    std::size_t oldest = 0;
    // The places a whole number of bytes from the first go first, the
    // rarest first among them and among the others.
    std::stable_partition(order + 1, order + s.m,
                          [&](std::uint8_t i) { return (i - order[0]) % 8 == 0; });
    std::array<std::array<std::uint64_t, kBitmapWords>, kBitmapPlaces> bits{};
    // A stretch is twice as long as the last, up to kBitmapChunk, or two
    // steps after one that had to make its bitmaps again: so bytes that keep
    // bringing in new bytes cost no more than twice a stretch's bitmaps for
    // the places passed.
    std::size_t reach = 2 * kStep;
    while (p >= 8) {
        // This stretch: whole steps, and bitmaps that reach past it by the
        // needle's length and the widest load (5 words) without passing the bytes.
        const std::size_t lead = 8 - order[0] % 8;
        const std::size_t room =
            p + kBitmapSlack <= size + lead ? size + lead - p - kBitmapSlack : 0;
        const std::size_t stretch = std::min({reach, s.places - p, room}) / kStep * kStep;
        if (stretch == 0) break;
        const std::size_t words = stretch / 64 + kBitmapSlack / 64;
        // The bytes asked, each once.
        std::array<std::uint8_t, kBitmapPlaces> bytes{};
        std::size_t held = 0;
        for (std::size_t k = 0; k < asked; ++k) {
            const std::uint8_t b = pattern[order[k]];
            if (std::find(bytes.begin(), bytes.begin() + held, b) == bytes.begin() + held)
                bytes[held++] = b;
        }
        for (std::size_t w = 0; w < words; ++w) {
            const std::uint8_t* const at = hay + p - lead + 64 * w;
            _mm_prefetch(reinterpret_cast<const char*>(at) + kWidePrefetchAhead, _MM_HINT_T0);
            for (std::size_t t = 0; t < held; ++t) {
                std::uint64_t word = 0;
                for (std::size_t k = 0; k < 64; k += kWidth)
                    word |= Lanes::Holding(at + k, bytes[t]) << k;
                bits[t][w] = word;
            }
        }
        TBitPlaces asking;
        bool remade =
            !AimBitPlaces(asking, order, asked, pattern, bytes.data(), held, bits[0].data(), lead);
        std::size_t q = p;
        for (; !remade && q < p + stretch; q += kStep) {
            // The next stretch's bytes are asked for meanwhile, or the memory
            // would stand idle while the bitmaps are asked.
            for (std::size_t k = 0; k < kStep; k += 64)
                _mm_prefetch(reinterpret_cast<const char*>(hay + q + stretch + k), _MM_HINT_T0);
            std::array<std::uint64_t, kStep / 64> passed;
            if (!Bits::Asked(asking, (q - p) / 8, passed.data())) continue;
            std::size_t ruled = 0;
            for (std::size_t v = 0; v < kStep; v += kWidth) {
                const std::uint64_t candidates = passed[v / 64] >> (v % 64) & kAll;
                if (candidates == 0) continue;
                const std::uint64_t found =
                    RestOfNeedle<Lanes>(s, order, asked, q + v, candidates, ruled);
                if (found != 0) {
                    s.p = q;
                    s.found = q + v + static_cast<std::size_t>(__builtin_ctzll(found));
                    return true;
                }
            }
            // Once the whole step is asked: the place that ruled out the last
            // candidates is asked together with the first from the next.
            std::swap(order[oldest], order[ruled]);
            oldest = oldest + 1 == asked ? 0 : oldest + 1;
            remade = !AimBitPlaces(asking, order, asked, pattern, bytes.data(), held,
                                   bits[0].data(), lead);
        }
        reach = remade ? 2 * kStep : std::min(2 * reach, kBitmapChunk);
        p = q;
    }
    s.p = p;
    return false;
}

#endif  // PARTYEDIT_HAS_BITMAP_STEP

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

#if defined(PARTYEDIT_HAS_BITMAP_STEP)

// The bitmap step 256 places per vector, for processors that have AVX2; as
// the one of AVX-512BW below.
struct TAvx2Bits {
    static constexpr std::size_t kPlaces = 256;
    __attribute__((target("avx2"))) static bool Asked(const TBitPlaces& asking, std::size_t from,
                                                      std::uint64_t* words) {
        __m256i left = _mm256_set1_epi8(-1);
        std::size_t j = 0;
        for (const std::size_t end : {kBitmapPlaces / 2, kBitmapPlaces}) {
            for (; j < std::min(asking.whole, end); ++j)
                left = _mm256_and_si256(
                    left,
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(asking.map[j] + from)));
            for (; j < end; ++j) {
                const auto* const at = reinterpret_cast<const __m256i*>(asking.map[j] + from);
                const TBitShift& shift = asking.shift[j];
                const __m256i down = _mm256_srl_epi64(_mm256_loadu_si256(at), shift.down);
                const __m256i up = _mm256_sll_epi64(
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(asking.map[j] + from + 1)),
                    shift.up);
                left = _mm256_and_si256(left, _mm256_or_si256(down, up));
            }
            if (_mm256_testz_si256(left, left) != 0) return false;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(words), left);
        return true;
    }
};

#endif  // PARTYEDIT_HAS_BITMAP_STEP

// Flattened: the helpers inline only into a function of their own target.
__attribute__((target("avx2"), flatten)) bool WholeNeedleAvx2(TScan& s, std::uint8_t* order) {
#if defined(PARTYEDIT_HAS_BITMAP_STEP)
    if (BitmapWholeNeedleWith<TAvx2Bits, TAvx2Lanes>(s, order)) return true;
#endif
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

// The bitmap step 512 places per vector, where the processor has AVX-512BW.
struct TAvx512Bits {
    static constexpr std::size_t kPlaces = 512;
    // Asks the filter's places (ASKING) of the 512 places FROM bytes into
    // the bitmaps; stores those that passed in WORDS, a bit each, and tells
    // whether there are any. Steps over bytes with a period are mostly ruled
    // out by the first half of the places, and end there.
    // (The masked shifts: the others' undefined lanes trip GCC's warning.)
    __attribute__((target("avx512bw"))) static bool Asked(const TBitPlaces& asking,
                                                          std::size_t from, std::uint64_t* words) {
        __m512i left = _mm512_set1_epi8(-1);
        for (std::size_t j = 0; j < kBitmapPlaces; ++j) {
            if (j == kBitmapPlaces / 2 && _mm512_test_epi64_mask(left, left) == 0) return false;
            const std::uint8_t* const at = asking.map[j] + from;
            if (j < asking.whole) {
                left = _mm512_and_si512(left, _mm512_loadu_si512(at));
                continue;
            }
            const TBitShift& shift = asking.shift[j];
            const __m512i down = _mm512_maskz_srl_epi64(0xff, _mm512_loadu_si512(at), shift.down);
            const __m512i up = _mm512_maskz_sll_epi64(0xff, _mm512_loadu_si512(at + 1), shift.up);
            left = _mm512_ternarylogic_epi64(left, down, up, 0xe0);  // left & (down | up)
        }
        if (_mm512_test_epi64_mask(left, left) == 0) return false;
        _mm512_storeu_si512(words, left);
        return true;
    }
};

__attribute__((target("avx512bw"), flatten)) bool WholeNeedleAvx512(TScan& s, std::uint8_t* order) {
    return BitmapWholeNeedleWith<TAvx512Bits, TAvx512Lanes>(s, order) ||
           WholeNeedleWith<TAvx512Lanes>(s, order);
}

// The filter 64 places per vector where the processor has AVX-512BW: the
// second byte's comparison masks the first's, so a vector of places costs
// two loads and two comparisons, half the instructions of AVX2's for as many
// places. The places too few for its step go to the narrower filters.
__attribute__((target("avx512bw"))) bool FilterAvx512(TScan& s) {
    const __m512i first = _mm512_set1_epi8(static_cast<char>(s.pattern[s.first]));
    const __m512i second = _mm512_set1_epi8(static_cast<char>(s.pattern[s.second]));
    const std::uint8_t* const a = s.hay + s.first;
    const std::uint8_t* const b = s.hay + s.second;
    const auto candidates = [&](std::size_t q) __attribute__((target("avx512bw"))) {
        return _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(_mm512_loadu_si512(a + q), first),
                                           _mm512_loadu_si512(b + q), second);
    };
    // The first letter's bytes read a cache line at a time: a vector that
    // spans two lines costs one more load each time.
    const std::size_t head = (64 - (reinterpret_cast<std::uintptr_t>(a + s.p) & 63)) & 63;
    if (head != 0 && s.p + head + 256 <= s.places) {
        if (s.Verify(s.p, candidates(s.p) & ((std::uint64_t{1} << head) - 1))) return true;
        s.p += head;
    }
    for (; s.p + 256 <= s.places; s.p += 256) {
        const char* const ahead = reinterpret_cast<const char*>(s.hay + s.p) + kWidePrefetchAhead;
        _mm_prefetch(ahead, _MM_HINT_T0);
        _mm_prefetch(ahead + 64, _MM_HINT_T0);
        _mm_prefetch(ahead + 128, _MM_HINT_T0);
        _mm_prefetch(ahead + 192, _MM_HINT_T0);
        const std::uint64_t c0 = candidates(s.p);
        const std::uint64_t c1 = candidates(s.p + 64);
        const std::uint64_t c2 = candidates(s.p + 128);
        const std::uint64_t c3 = candidates(s.p + 192);
        if ((c0 | c1 | c2 | c3) == 0) continue;
        if (s.Verify(s.p, c0) || s.Verify(s.p + 64, c1) || s.Verify(s.p + 128, c2) ||
            s.Verify(s.p + 192, c3))
            return true;
        if (OverBudget(s.work, s.p)) {
            s.p += 256;
            return s.overBudget = true;
        }
    }
    return false;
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
#if defined(PARTYEDIT_HAS_AVX512_TEST)
    if (HasAvx512Bw() && FilterAvx512(s)) return true;
#endif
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
