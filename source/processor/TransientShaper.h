#pragma once

#include "processor/ShaperKernels.h"

// Level-independent transient shaper: two one-pole followers of the louder channel's power, one
// fast and one slow. Where the fast one is above the slow one the signal is in an attack, where it
// is below, in a tail; their difference in dB, scaled by the attack or sustain amount, becomes the
// gain. A plain structure: the processor writes the inputs directly and reads the outputs.
struct TransientShaper
{
    double sampleRate = 48000.0;

    // Time constants in ms; speedFactor divides all five.
    float fastAttackMs = 0.5f;
    float fastReleaseMs = 16.0f;
    float slowAttackMs = 25.0f;
    float slowReleaseMs = 180.0f;
    float gainSmoothingMs = 0.8f;

    // Inputs.
    float attackAmount = 0.0f;  // -1 … 1
    float sustainAmount = 0.0f; // -1 … 1
    float speedFactor = 1.0f;   // 0.5 … 2

    // One-pole coefficients; placeholders until prepare() computes them.
    float fastAttackCoeff = 0.1f;
    float fastReleaseCoeff = 0.01f;
    float slowAttackCoeff = 0.01f;
    float slowReleaseCoeff = 0.001f;
    float gainSmoothingCoeff = 0.1f;

    // State (power envelopes, full scale = 1) and outputs.
    float fastEnvelope = 0.0f;
    float slowEnvelope = 0.0f;
    float gainDb = 0.0f;
    float fastLevelDb = -120.0f;

    // The per-sample work from the powers on (the followers and the gain), for the widest
    // instruction set this processor runs; the tests set each set in turn.
    const ShaperKernels* kernels = &ShaperKernels::best();

    // Samples shaped per internal run; the block processing never hands over more at once.
    static constexpr int maxRunLength = ShapingRun::maxLength;

    void prepare(double newSampleRate) noexcept;
    void updateCoefficients() noexcept;

    // Shapes numSamples samples in place; right is null for mono.
    void processSamples(float* left, float* right, int numSamples) noexcept;

private:
    void processRun(float* left, float* right, int numSamples) noexcept;
    void clearState() noexcept;
};
