#pragma once

#include <vector>

// Deterministic test material shared by the tests and the benchmarks.
namespace TestSignals
{
// Decaying noise bursts of varied level, length and spacing with a little background noise: a
// drum-like signal that exercises attacks, tails and the quiet floor of the detector.
std::vector<float> drumLike(int numSamples, double sampleRate, unsigned seed = 1);

// numSamples of silence, then a burst of a constant-amplitude tone.
std::vector<float> burstAfterSilence(int silence, int burst, float amplitude, double sampleRate);

// A single hit that decays exponentially into the denormal range.
std::vector<float> decayIntoDenormals(int numSamples, double sampleRate);
} // namespace TestSignals
