#pragma once

// The shaper's per-sample work from the power on: the two followers (a serial chain), the gain law
// (logarithms, weight, limit), the gain smoothing (a short serial chain), the exponential and the
// multiply. It is written once with a small vector type and compiled for each instruction set an
// x86-64 processor may have (SSE2, and AVX2 with FMA); TransientShaper takes the widest one that
// this processor runs.

// The powers of a run of samples.
struct ShapingRun
{
    static constexpr int maxLength = 128;

    const float* powers; // the louder channel's power of each sample
    int numSamples;      // 1 … maxLength
};

// The fast and the slow power follower: their envelopes, carried from run to run, and coefficients.
struct Followers
{
    float fastEnvelope, slowEnvelope;
    float fastAttack, slowAttack, fastRelease, slowRelease;
};

// One-pole smoothing of the target gain, g[n+1] = a g[n] + c R[n] with a + c = 1, a vector of
// samples at a time: lane k of a vector that starts at sample n is
//     g[n+k+1] = a^(k+1) g[n] + c (a^k R[n] + ... + a R[n+k-1] + R[n+k]),
// the sum worked out as a scan (each lane adds a^s times the lane s below it, for s = 1, 2, 4:
// the carried weights of lanes 0, 1 and 3), so that only a^width g[n] lies on the serial path from
// one vector to the next.
struct GainLaw
{
    static constexpr int maxWidth = 8;

    float attack, sustain;                      // -1 … 1
    float c;                                    // the weight of each target
    alignas(32) float carriedWeights[maxWidth]; // lane k: a^(k+1), the weight of g[n]

    static GainLaw make(float attack, float sustain, float smoothingCoeff) noexcept;
};

struct ShaperKernels
{
    const char* name;

    // Follows the run's powers and shapes its samples in place (right is null for mono), carrying
    // the envelopes and the smoothed gain in gainDb from run to run. The envelopes are the same to
    // the bit on every set.
    void (*shape)(const ShapingRun& run, Followers& followers, const GainLaw& law, float& gainDb, float* left,
                  float* right) noexcept;

    // The kernels for the widest instruction set that this processor runs: worked out once.
    static const ShaperKernels& best() noexcept;

    // Every set this processor runs, the plain one first; the tests hold each to the reference.
    static int available(const ShaperKernels* sets[], int capacity) noexcept;
};

// One definition per instruction set, each in a file of its own compiled for it: the baseline of the
// target (SSE2 on x86-64), and AVX2 with FMA where the build has that file (x86-64 only).
const ShaperKernels& baselineShaperKernels() noexcept;
const ShaperKernels& avx2ShaperKernels() noexcept;
