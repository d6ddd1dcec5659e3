#pragma once

#include <cstdint>
#include <cstring>

// Branch-free logarithm and exponential in single precision, written so that the compiler can
// vectorise loops of them. Both are accurate to a few units in the last place over the ranges the
// shaper uses, which keeps the applied gain within 1e-5 dB of the library functions.
//
// Each file that includes this gets its own copies (an unnamed namespace): the files compiled for
// wider instruction sets must never lend theirs to code that runs on any processor.
namespace FastMath
{
namespace
{
inline float bitsToFloat(std::int32_t bits) noexcept
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline std::int32_t floatToBits(float value) noexcept
{
    std::int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Natural logarithm of a positive normal number.
inline float log(float x) noexcept
{
    // Split x = m * 2^e with m in [sqrt(0.5), sqrt(2)), so that t below stays small.
    const std::int32_t bits = floatToBits(x) - 0x3f3504f3; // 0x3f3504f3 is sqrt(0.5)
    const std::int32_t exponent = bits >> 23;
    const float m = bitsToFloat((bits & 0x007fffff) + 0x3f3504f3);

    // ln(m) = 2 atanh(t) with t = (m - 1) / (m + 1), |t| < 0.172: the odd series to t^9 is exact
    // to about 1e-9.
    const float t = (m - 1.0f) / (m + 1.0f);
    const float t2 = t * t;
    const float series = 2.0f + t2 * (0.6666666667f + t2 * (0.4f + t2 * (0.2857142857f + t2 * 0.2222222222f)));
    constexpr float ln2 = 0.6931471806f;
    return static_cast<float>(exponent) * ln2 + t * series;
}

// e^x for |x| well inside the float range (the shaper needs |x| < 1.4).
inline float exp(float x) noexcept
{
    constexpr float log2e = 1.4426950409f;
    constexpr float roundingMagic = 12582912.0f; // 1.5 * 2^23: adding it rounds to an integer
    const float y = x * log2e;
    const float n = (y + roundingMagic) - roundingMagic;
    const float f = y - n; // in [-0.5, 0.5]

    // 2^f by its Taylor series in f ln 2, to the 7th power: relative error below 2e-8.
    constexpr float c1 = 0.6931471806f, c2 = 0.2402265070f, c3 = 0.0555041087f, c4 = 0.0096181291f,
                    c5 = 0.0013333558f, c6 = 0.0001540353f, c7 = 0.0000152528f;
    const float p = 1.0f + f * (c1 + f * (c2 + f * (c3 + f * (c4 + f * (c5 + f * (c6 + f * c7))))));
    const std::int32_t scale = (static_cast<std::int32_t>(n) + 127) << 23;
    return p * bitsToFloat(scale);
}
} // namespace
} // namespace FastMath
