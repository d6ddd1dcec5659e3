#pragma once

// The few vector operations that the shaper's kernels need, for the two instruction sets they are
// compiled for: SSE2 (four floats) and AVX2 with FMA (eight). A file includes this after choosing
// its set with PULVEX_KERNEL_AVX2; everything here has internal linkage (see ShaperKernelsBody.h).

#include <immintrin.h>

namespace
{
#if PULVEX_KERNEL_AVX2
struct Vec
{
    static constexpr int width = 8;
    __m256 v;

    static Vec load(const float* p) noexcept { return { _mm256_loadu_ps(p) }; }
    static Vec broadcast(float x) noexcept { return { _mm256_set1_ps(x) }; }
    void store(float* p) const noexcept { _mm256_storeu_ps(p, v); }

    // Eight (fast, slow) pairs side by side, split into the fast and the slow values.
    static void loadPairs(const float* p, Vec& first, Vec& second) noexcept
    {
        const __m256 a = _mm256_loadu_ps(p);     // f0 s0 f1 s1 f2 s2 f3 s3
        const __m256 b = _mm256_loadu_ps(p + 8); // f4 s4 f5 s5 f6 s6 f7 s7
        const __m256 evens = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)); // f0 f1 f4 f5 f2 f3 f6 f7
        const __m256 odds = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
        first = { _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(evens), _MM_SHUFFLE(3, 1, 2, 0))) };
        second = { _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(odds), _MM_SHUFFLE(3, 1, 2, 0))) };
    }
};

inline Vec operator+(Vec a, Vec b) noexcept { return { _mm256_add_ps(a.v, b.v) }; }
inline Vec operator-(Vec a, Vec b) noexcept { return { _mm256_sub_ps(a.v, b.v) }; }
inline Vec operator*(Vec a, Vec b) noexcept { return { _mm256_mul_ps(a.v, b.v) }; }
inline Vec operator/(Vec a, Vec b) noexcept { return { _mm256_div_ps(a.v, b.v) }; }
inline Vec mulAdd(Vec a, Vec b, Vec c) noexcept { return { _mm256_fmadd_ps(a.v, b.v, c.v) }; }
inline Vec lesser(Vec a, Vec b) noexcept { return { _mm256_min_ps(a.v, b.v) }; }
inline Vec greater(Vec a, Vec b) noexcept { return { _mm256_max_ps(a.v, b.v) }; }
inline Vec select(Vec mask, Vec yes, Vec no) noexcept { return { _mm256_blendv_ps(no.v, yes.v, mask.v) }; }
inline Vec isAbove(Vec a, Vec b) noexcept { return { _mm256_cmp_ps(a.v, b.v, _CMP_GT_OQ) }; }
inline bool allAtLeast(Vec a, Vec b) noexcept { return _mm256_movemask_ps(_mm256_cmp_ps(a.v, b.v, _CMP_GE_OQ)) == 0xff; }
inline bool allAtMost(Vec a, Vec b) noexcept { return _mm256_movemask_ps(_mm256_cmp_ps(a.v, b.v, _CMP_LE_OQ)) == 0xff; }

// Every lane moved up by the given number of lanes, zeros coming in at lane 0.
template <int lanes>
inline Vec shiftedUp(Vec a) noexcept
{
    static_assert(lanes == 1 || lanes == 2 || lanes == 4);
    const __m256 lowerHalfUp = _mm256_permute2f128_ps(a.v, a.v, 0x08); // zeros, then the lower half
    if constexpr (lanes == 4)
        return { lowerHalfUp };
    else
        return { _mm256_castsi256_ps(_mm256_alignr_epi8(_mm256_castps_si256(a.v), _mm256_castps_si256(lowerHalfUp),
                                                        16 - 4 * lanes)) };
}
inline Vec lastLaneInEvery(Vec a) noexcept
{
    const __m256 upperHalves = _mm256_permute2f128_ps(a.v, a.v, 0x11);
    return { _mm256_shuffle_ps(upperHalves, upperHalves, _MM_SHUFFLE(3, 3, 3, 3)) };
}

struct VecInt
{
    __m256i v;
};
inline VecInt bitsOf(Vec a) noexcept { return { _mm256_castps_si256(a.v) }; }
inline Vec floatFromBits(VecInt a) noexcept { return { _mm256_castsi256_ps(a.v) }; }
inline VecInt operator+(VecInt a, int b) noexcept { return { _mm256_add_epi32(a.v, _mm256_set1_epi32(b)) }; }
inline VecInt operator-(VecInt a, int b) noexcept { return { _mm256_sub_epi32(a.v, _mm256_set1_epi32(b)) }; }
inline VecInt operator&(VecInt a, int b) noexcept { return { _mm256_and_si256(a.v, _mm256_set1_epi32(b)) }; }
inline VecInt shiftRightArithmetic23(VecInt a) noexcept { return { _mm256_srai_epi32(a.v, 23) }; }
inline VecInt shiftLeft23(VecInt a) noexcept { return { _mm256_slli_epi32(a.v, 23) }; }
inline Vec toFloat(VecInt a) noexcept { return { _mm256_cvtepi32_ps(a.v) }; }
inline VecInt truncateToInt(Vec a) noexcept { return { _mm256_cvttps_epi32(a.v) }; }
#else
struct Vec
{
    static constexpr int width = 4;
    __m128 v;

    static Vec load(const float* p) noexcept { return { _mm_loadu_ps(p) }; }
    static Vec broadcast(float x) noexcept { return { _mm_set1_ps(x) }; }
    void store(float* p) const noexcept { _mm_storeu_ps(p, v); }

    // Four (fast, slow) pairs side by side, split into the fast and the slow values.
    static void loadPairs(const float* p, Vec& first, Vec& second) noexcept
    {
        const __m128 a = _mm_loadu_ps(p);
        const __m128 b = _mm_loadu_ps(p + 4);
        first = { _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)) };
        second = { _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)) };
    }
};

inline Vec operator+(Vec a, Vec b) noexcept { return { _mm_add_ps(a.v, b.v) }; }
inline Vec operator-(Vec a, Vec b) noexcept { return { _mm_sub_ps(a.v, b.v) }; }
inline Vec operator*(Vec a, Vec b) noexcept { return { _mm_mul_ps(a.v, b.v) }; }
inline Vec operator/(Vec a, Vec b) noexcept { return { _mm_div_ps(a.v, b.v) }; }
inline Vec mulAdd(Vec a, Vec b, Vec c) noexcept { return { _mm_add_ps(_mm_mul_ps(a.v, b.v), c.v) }; }
inline Vec lesser(Vec a, Vec b) noexcept { return { _mm_min_ps(a.v, b.v) }; }
inline Vec greater(Vec a, Vec b) noexcept { return { _mm_max_ps(a.v, b.v) }; }
inline Vec select(Vec mask, Vec yes, Vec no) noexcept
{
    return { _mm_or_ps(_mm_and_ps(mask.v, yes.v), _mm_andnot_ps(mask.v, no.v)) };
}
inline Vec isAbove(Vec a, Vec b) noexcept { return { _mm_cmpgt_ps(a.v, b.v) }; }
inline bool allAtLeast(Vec a, Vec b) noexcept { return _mm_movemask_ps(_mm_cmpge_ps(a.v, b.v)) == 0xf; }
inline bool allAtMost(Vec a, Vec b) noexcept { return _mm_movemask_ps(_mm_cmple_ps(a.v, b.v)) == 0xf; }

// Every lane moved up by the given number of lanes, zeros coming in at lane 0.
template <int lanes>
inline Vec shiftedUp(Vec a) noexcept
{
    static_assert(lanes == 1 || lanes == 2);
    return { _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(a.v), 4 * lanes)) };
}
inline Vec lastLaneInEvery(Vec a) noexcept { return { _mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(3, 3, 3, 3)) }; }

struct VecInt
{
    __m128i v;
};
inline VecInt bitsOf(Vec a) noexcept { return { _mm_castps_si128(a.v) }; }
inline Vec floatFromBits(VecInt a) noexcept { return { _mm_castsi128_ps(a.v) }; }
inline VecInt operator+(VecInt a, int b) noexcept { return { _mm_add_epi32(a.v, _mm_set1_epi32(b)) }; }
inline VecInt operator-(VecInt a, int b) noexcept { return { _mm_sub_epi32(a.v, _mm_set1_epi32(b)) }; }
inline VecInt operator&(VecInt a, int b) noexcept { return { _mm_and_si128(a.v, _mm_set1_epi32(b)) }; }
inline VecInt shiftRightArithmetic23(VecInt a) noexcept { return { _mm_srai_epi32(a.v, 23) }; }
inline VecInt shiftLeft23(VecInt a) noexcept { return { _mm_slli_epi32(a.v, 23) }; }
inline Vec toFloat(VecInt a) noexcept { return { _mm_cvtepi32_ps(a.v) }; }
inline VecInt truncateToInt(Vec a) noexcept { return { _mm_cvttps_epi32(a.v) }; }
#endif

// Natural logarithm of positive normal numbers, branch-free. Split x = m * 2^e with m in
// [sqrt(0.5), sqrt(2)); then ln(m) = 2 atanh(t) with t = (m - 1) / (m + 1), |t| < 0.172, whose odd
// series to t^9 is exact to about 1e-9.
inline Vec logOf(Vec x) noexcept
{
    const VecInt bits = bitsOf(x) - 0x3f3504f3; // 0x3f3504f3 is sqrt(0.5)
    const Vec exponent = toFloat(shiftRightArithmetic23(bits));
    const Vec m = floatFromBits((bits & 0x007fffff) + 0x3f3504f3);
    const Vec one = Vec::broadcast(1.0f);
    const Vec t = (m - one) / (m + one);
    const Vec t2 = t * t;
    Vec series = Vec::broadcast(0.2222222222f);
    series = mulAdd(series, t2, Vec::broadcast(0.2857142857f));
    series = mulAdd(series, t2, Vec::broadcast(0.4f));
    series = mulAdd(series, t2, Vec::broadcast(0.6666666667f));
    series = mulAdd(series, t2, Vec::broadcast(2.0f));
    return mulAdd(exponent, Vec::broadcast(0.6931471806f), t * series);
}

// e^x for |x| well inside the float range (the shaper needs |x| < 1.4): 2^n 2^f with n whole and
// |f| <= 0.5, 2^f by its Taylor series in f ln 2 to the 7th power (relative error below 2e-8).
inline Vec expOf(Vec x) noexcept
{
    const Vec roundingMagic = Vec::broadcast(12582912.0f); // 1.5 * 2^23: adding it rounds to an integer
    const Vec y = x * Vec::broadcast(1.4426950409f);
    const Vec n = (y + roundingMagic) - roundingMagic;
    const Vec f = y - n;
    Vec p = Vec::broadcast(0.0000152528f);
    p = mulAdd(p, f, Vec::broadcast(0.0001540353f));
    p = mulAdd(p, f, Vec::broadcast(0.0013333558f));
    p = mulAdd(p, f, Vec::broadcast(0.0096181291f));
    p = mulAdd(p, f, Vec::broadcast(0.0555041087f));
    p = mulAdd(p, f, Vec::broadcast(0.2402265070f));
    p = mulAdd(p, f, Vec::broadcast(0.6931471806f));
    p = mulAdd(p, f, Vec::broadcast(1.0f));
    return p * floatFromBits(shiftLeft23(truncateToInt(n) + 127));
}
} // namespace
