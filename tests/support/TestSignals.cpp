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

    double nextHit = 0.0;
    double amplitude = 0.0, decayPerSample = 1.0;
    for (int i = 0; i < numSamples; ++i)
    {
        if (i >= nextHit)
        {
            amplitude = std::pow(10.0, levelDb(rng) / 20.0);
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
    double amplitude = 1.0;
    for (int i = 0; i < numSamples; ++i)
    {
        out[static_cast<size_t>(i)] = static_cast<float>(amplitude * ((i & 1) != 0 ? 1.0 : -1.0));
        amplitude *= decay;
    }
    return out;
}
} // namespace TestSignals
