/*
 * Builds test signals sample by sample from the arguments alone, with no state kept between calls.
 * The noisy ones draw from a generator seeded by the caller, so the same seed repeats the same
 * signal with the same standard library.
 */
#include "TestSignals.h"

#include <cmath>
#include <random>

namespace TestSignals
{
std::vector<float> drumLike(int numSamples, double sampleRate, unsigned seed)
{
    std::vector<float> out(static_cast<size_t>(numSamples));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<double> spacingSeconds(0.05, 0.4);
    std::uniform_real_distribution<double> levelDb(-60.0, 0.0);
    std::uniform_real_distribution<double> decaySeconds(0.01, 0.3);

    // Zero makes the very first sample start a hit, so the signal never opens with a gap.
    double nextHit = 0.0;
    double amplitude = 0.0, decayPerSample = 1.0;
    for (int i = 0; i < numSamples; ++i)
    {
        if (i >= nextHit)
        {
            // Decibels to amplitude: -20 gives 0.1 and -60 gives 0.001.
            amplitude = std::pow(10.0, levelDb(rng) / 20.0);
            // The drawn time is how long the hit takes to fall to 1/e, about 37 %, of its level.
            decayPerSample = std::exp(-1.0 / (decaySeconds(rng) * sampleRate));
            nextHit = i + spacingSeconds(rng) * sampleRate;
        }
        out[static_cast<size_t>(i)] = static_cast<float>(amplitude) * unit(rng) + 1e-4f * unit(rng);
        amplitude *= decayPerSample;
    }
    return out;
}

std::vector<float> burstAfterSilence(int silence, int burst, float amplitude, double sampleRate)
{
    std::vector<float> out(static_cast<size_t>(silence + burst), 0.0f);
    for (int i = 0; i < burst; ++i)
        out[static_cast<size_t>(silence + i)] =
            amplitude * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 220.0 * i / sampleRate));
    return out;
}

std::vector<float> decayIntoDenormals(int numSamples, double sampleRate)
{
    std::vector<float> out(static_cast<size_t>(numSamples));
    // Falls by about 1500 dB per second: below the smallest normal float well within a second.
    const double decay = std::exp(-175.0 / sampleRate);
    // Kept in double, which is still a normal number where the float output is not. The output
    // turns denormal after about 0.5 s and reaches zero near 0.59 s.
    double amplitude = 1.0;
    for (int i = 0; i < numSamples; ++i)
    {
        out[static_cast<size_t>(i)] = static_cast<float>(amplitude * ((i & 1) != 0 ? 1.0 : -1.0));
        amplitude *= decay;
    }
    return out;
}

std::vector<float> instrument(Instrument kind, int numSamples, double sampleRate, unsigned seed)
{
    constexpr double pi = 3.14159265358979;
    std::vector<float> out(static_cast<size_t>(numSamples), 0.0f);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const int beat = static_cast<int>(sampleRate * 0.5);
    const bool everyBeat = kind == Instrument::kick || kind == Instrument::bass;

    // Adds the hit or note of this kind that starts at sample start; t is in seconds from its start.
    const auto addHit = [&](int start, int index) {
        // A fixed pattern rather than a random one: index 0 gives 0.7, index 1 gives 0.7 + 0.3 *
        // 0.7 = 0.91, and the largest is 0.97.
        const double gain = 0.7 + 0.3 * ((index * 37) % 10) / 10.0; // some hits softer than others
        // A hit lasts at most two beats. Kick and bass start one on every beat, so their tails
        // overlap, which is why samples are added and not assigned.
        for (int i = start; i < numSamples && i < start + 2 * beat; ++i)
        {
            const double t = (i - start) / sampleRate;
            double v = 0.0;
            switch (kind)
            {
            case Instrument::kick:
                // The phase is the integral of a falling pitch, 50 + 60 * exp(-40 t) Hz: it starts
                // at 110 Hz and settles at 50.
                v = 0.9 * std::sin(2 * pi * (50 * t + 60 * (1 - std::exp(-t * 40)) / 40)) * std::exp(-t * 6);
                break;
            case Instrument::snare:
                v = 0.35 * std::sin(2 * pi * 190 * t) * std::exp(-t * 6) + 0.5 * unit(rng) * std::exp(-t * 12);
                break;
            case Instrument::overheads:
                // Even hits carry a 60 Hz thump and odd ones a noise burst, both over the same
                // slower wash.
                v = 0.25 * unit(rng) * std::exp(-t * 3) + (index % 2 == 0 ? 0.6 * std::sin(2 * pi * 60 * t) * std::exp(-t * 10)
                                                                          : 0.5 * unit(rng) * std::exp(-t * 16));
                break;
            case Instrument::drumRoom:
                v = 0.6 * unit(rng) * std::exp(-t * 30) + 0.12 * unit(rng) * std::exp(-t * 2.5);
                break;
            case Instrument::bass:
            {
                const double f = index % 2 == 0 ? 55.0 : 82.4;
                // The last factor ramps up over the first millisecond.
                v = (0.6 * std::sin(2 * pi * f * t) + 0.25 * std::sin(4 * pi * f * t)) * std::exp(-t * 2.5)
                    * std::min(1.0, t * 1000.0);
                break;
            }
            case Instrument::guitar:
                for (int string = 0; string < 6; ++string)
                {
                    // The strum: string 0 sounds at once and string 5 follows 60 ms later.
                    const double offset = string * 0.012;
                    if (t < offset)
                        continue;
                    // Strings lie five semitones apart, less one from string 4 on: string 4 is 19
                    // semitones up and string 5 is 24, which is 82.4 * 4 = 329.6 Hz.
                    const double u = t - offset, f = 82.4 * std::pow(2.0, (string * 5 - (string > 3 ? 1 : 0)) / 12.0);
                    v += 0.12 * std::sin(2 * pi * f * u) * std::exp(-u * 3) + 0.15 * unit(rng) * std::exp(-u * 400);
                }
                break;
            }
            out[static_cast<size_t>(i)] += static_cast<float>(gain * v);
        }
    };

    const int step = everyBeat ? beat : 2 * beat;
    for (int start = 0, index = 0; start < numSamples; start += step, ++index)
        addHit(start, index);
    return out;
}
} // namespace TestSignals
