#pragma once

// The shaper's per-sample work after the followers: the gain law (logarithms, weight, limit), the
// gain smoothing (a short serial chain), the exponential and the multiply. It is written once with
// a small vector type and compiled for each instruction set an x86-64 processor may have (SSE2,
// and AVX2 with FMA); TransientShaper takes the widest one that this processor runs.

// The envelopes of a run of samples.
struct ShapingRun
{
    static constexpr int maxLength = 128;

    const float* envelopes; // fast and slow power envelope of each sample, side by side
    int numSamples;         // 1 … maxLength
};

// One-pole smoothing of the target gain, g[n+1] = a g[n] + c R[n] with a + c = 1, taken four
// samples at a time: g[n+k] = a^k g[n] + c (a^(k-1) R[n] + ... + R[n+k-1]).
struct GainLaw
{
    float attack, sustain;        // -1 … 1
    float a, a2, a3, a4;          // powers of a
    float c, c1, c2, c3;          // c, c a, c a^2, c a^3

    static GainLaw make(float attack, float sustain, float smoothingCoeff) noexcept;
};

struct ShaperKernels
{
    const char* name;

    // Shapes the run's samples in place (right is null for mono), carrying the smoothed gain in
    // gainDb from run to run.
    void (*shape)(const ShapingRun& run, const GainLaw& law, float& gainDb, float* left, float* right) noexcept;

    // The kernels for the widest instruction set that this processor runs: worked out once.
    static const ShaperKernels& best() noexcept;

    // Every set this processor runs, the plain one first; the tests hold each to the reference.
    static int available(const ShaperKernels* sets[], int capacity) noexcept;
};

// One definition per instruction set, each in a file of its own compiled for it: the baseline of the
// target (SSE2 on x86-64), and AVX2 with FMA where the build has that file (x86-64 only).
const ShaperKernels& baselineShaperKernels() noexcept;
const ShaperKernels& avx2ShaperKernels() noexcept;
