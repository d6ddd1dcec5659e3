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

// Material of the kinds the factory presets are made for, at 120 beats per minute, one part each:
// hits or notes on every beat (the kick and the bass) or every other beat (the rest).
enum class Instrument
{
    kick,        // a pitched-down sine thump with a long boom
    snare,       // a tone and noise, ringing on
    overheads,   // cymbal-like noise washes over kick and snare hits, as a pair of microphones hears a kit
    drumRoom,    // snare hits in a room: a long, dense tail after each
    bass,        // plucked low notes with a firm start
    guitar,      // strummed chords: six strings a few milliseconds apart, each with a pick click
};
std::vector<float> instrument(Instrument kind, int numSamples, double sampleRate, unsigned seed = 1);
} // namespace TestSignals
