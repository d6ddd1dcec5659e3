#pragma once

// The numbers of the shaper's gain law, shared by its serial part and its kernels.
namespace GainLawConstants
{
constexpr float logGuard = 1e-10f;      // keeps every logarithm finite; silence reads as -100 dB
constexpr float weightFloorDb = -75.0f; // slow level at which the shaper starts to act
constexpr float weightPerDb = 0.05f;    // full effect 20 dB above the floor
constexpr float weightFullDb = weightFloorDb + 1.0f / weightPerDb;
constexpr float maxGainDb = 12.0f;

// Guarded slow power at which the level weight reaches 0 and 1: 10^(dB / 10) of the two levels.
constexpr float weightZeroPower = 3.16227766e-8f;
constexpr float weightOnePower = 3.16227766e-6f;

constexpr float dbToNaturalExponent = 0.115129255f; // ln(10) / 20: 10^(dB/20) = e^(dB * this)
constexpr float tenOverLn10 = 4.342944819f;         // 10 log10(x) = this * ln(x)

namespace Check
{
// 10^n for a whole n, worked out while compiling, to check the two powers against their levels:
// squared, each is 10 to a whole power (the levels are multiples of 5 dB).
constexpr double tenToThe(int n)
{
    double result = 1.0;
    for (int i = 0; i < (n < 0 ? -n : n); ++i)
        result = n < 0 ? result / 10.0 : result * 10.0;
    return result;
}

constexpr bool squareIsTenToThe(float power, float levelDb)
{
    const double squared = static_cast<double>(power) * static_cast<double>(power);
    const double expected = tenToThe(static_cast<int>(levelDb / 5.0f));
    return squared > expected * (1.0 - 1e-6) && squared < expected * (1.0 + 1e-6);
}

static_assert(static_cast<int>(weightFloorDb) % 5 == 0 && static_cast<int>(weightFullDb) % 5 == 0);
static_assert(squareIsTenToThe(weightZeroPower, weightFloorDb), "weightZeroPower is not the floor level's power");
static_assert(squareIsTenToThe(weightOnePower, weightFullDb), "weightOnePower is not the full level's power");
} // namespace Check
} // namespace GainLawConstants
