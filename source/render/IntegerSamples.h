#pragma once

// Integer samples as the framework's writers take them: 32-bit integers with the file's bits at the
// top (a 16-bit sample k is k << 16).
namespace IntegerSamples
{
// A shaped sample as a `bits`-bit integer, held as above: rounded to the nearest step (the
// framework's writers truncate, a step low for every positive sample above half scale) and clipped
// to full scale. Bits: 8 to 24. Every integer sample of such a depth, read as the framework reads
// it, comes back as itself.
int fromFloat(float sample, int bits) noexcept;
} // namespace IntegerSamples
