/*
 * Scales float samples to integer steps of the wanted depth.
 */
#include "render/IntegerSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace IntegerSamples
{
int fromFloat(float sample, int bits) noexcept
{
    const double fullScale = static_cast<double>(std::int64_t { 1 } << (bits - 1));
    // At 16 bits, 1.0 clips to 32767, since 32768 does not fit.
    const double steps = std::clamp(std::nearbyint(static_cast<double>(sample) * fullScale), -fullScale, fullScale - 1.0);
    return static_cast<int>(static_cast<std::int64_t>(steps) * (std::int64_t { 1 } << (32 - bits)));
}
} // namespace IntegerSamples
