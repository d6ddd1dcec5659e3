/*
 * Tracks the louder channel's power with a fast and a slow envelope and turns their ratio into a
 * smoothed gain for both channels. The state stays in the shaper, so successive blocks continue
 * one another.
 */
#include "ReferenceShaper.h"

#include <algorithm>
#include <cmath>

void referenceProcessSamples(TransientShaper& s, float* left, float* right, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float xl = left[i];
        const float xr = right != nullptr ? right[i] : xl;
        const float p = std::max(xr * xr, xl * xl);

        s.fastEnvelope += (p - s.fastEnvelope) * (p > s.fastEnvelope ? s.fastAttackCoeff : s.fastReleaseCoeff);
        s.slowEnvelope += (p - s.slowEnvelope) * (p > s.slowEnvelope ? s.slowAttackCoeff : s.slowReleaseCoeff);

        const float slowLevel = 10.0f * std::log10(s.slowEnvelope + 1e-10f);
        const float difference = 10.0f * std::log10((s.fastEnvelope + 1e-10f) / (s.slowEnvelope + 1e-10f));
        // Fades the effect out near silence: 0 at -75 dB and below, 0.5 at -65, 1 from -55 up.
        const float weight = std::clamp((slowLevel + 75.0f) * 0.05f, 0.0f, 1.0f);
        float gain = difference > 0.0f ? difference * s.attackAmount : -difference * s.sustainAmount;
        gain = std::clamp(gain, -12.0f, 12.0f);
        const float target = weight * gain;

        s.gainDb += (target - s.gainDb) * s.gainSmoothingCoeff;
        // Decibels to a factor: 12 dB gives exp(1.38), about 3.98.
        const float g = std::exp(s.gainDb * 0.115129255f);
        left[i] = g * xl;
        if (right != nullptr)
            right[i] = g * xr;

        s.fastLevelDb = 10.0f * std::log10(s.fastEnvelope + 1e-10f);
    }
}
