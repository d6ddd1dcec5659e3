#pragma once

#include <algorithm>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
    #include <emmintrin.h>
    #define PULVEX_ENVELOPES_SSE2 1
#else
    #define PULVEX_ENVELOPES_SSE2 0
#endif

// The fast and the slow power follower, stepped together one sample at a time:
//     envelope += (power - envelope) * (power > envelope ? attack : release)
// On x86 both run in one vector register, and the coefficient is chosen with a mask rather than a
// branch, which noisy audio would mispredict at nearly every sample. Either way the arithmetic, and
// so every result, is the same to the bit. The pair also keeps the range of the slow envelope over
// the samples it has followed since the range last started.
class EnvelopePair
{
public:
    EnvelopePair(float fast, float slow, float fastAttack, float slowAttack, float fastRelease, float slowRelease) noexcept
#if PULVEX_ENVELOPES_SSE2
        : envelopes(_mm_setr_ps(fast, slow, 0.0f, 0.0f)),
          lowest(_mm_set1_ps(slow)),
          highest(_mm_set1_ps(slow)),
          attack(_mm_setr_ps(fastAttack, slowAttack, 0.0f, 0.0f)),
          release(_mm_setr_ps(fastRelease, slowRelease, 0.0f, 0.0f))
#else
        : fastEnvelope(fast), slowEnvelope(slow), lowest(slow), highest(slow), fastAttackCoeff(fastAttack), slowAttackCoeff(slowAttack),
          fastReleaseCoeff(fastRelease), slowReleaseCoeff(slowRelease)
#endif
    {
    }

    void follow(float power, float& fastOut, float& slowOut) noexcept
    {
#if PULVEX_ENVELOPES_SSE2
        const __m128 p = _mm_set1_ps(power);
        const __m128 rising = _mm_cmpgt_ps(p, envelopes);
        const __m128 coefficient = _mm_or_ps(_mm_and_ps(rising, attack), _mm_andnot_ps(rising, release));
        envelopes = _mm_add_ps(envelopes, _mm_mul_ps(_mm_sub_ps(p, envelopes), coefficient));
        lowest = _mm_min_ps(lowest, envelopes);
        highest = _mm_max_ps(highest, envelopes);
        fastOut = _mm_cvtss_f32(envelopes);
        slowOut = secondLane(envelopes);
#else
        fastEnvelope += (power - fastEnvelope) * (power > fastEnvelope ? fastAttackCoeff : fastReleaseCoeff);
        slowEnvelope += (power - slowEnvelope) * (power > slowEnvelope ? slowAttackCoeff : slowReleaseCoeff);
        lowest = std::min(lowest, slowEnvelope);
        highest = std::max(highest, slowEnvelope);
        fastOut = fastEnvelope;
        slowOut = slowEnvelope;
#endif
    }

    // The range starts again from the present slow envelope.
    void startRange() noexcept
    {
#if PULVEX_ENVELOPES_SSE2
        lowest = envelopes;
        highest = envelopes;
#else
        lowest = slowEnvelope;
        highest = slowEnvelope;
#endif
    }

    void store(float& fast, float& slow) const noexcept
    {
#if PULVEX_ENVELOPES_SSE2
        fast = _mm_cvtss_f32(envelopes);
        slow = secondLane(envelopes);
#else
        fast = fastEnvelope;
        slow = slowEnvelope;
#endif
    }

    float lowestSlow() const noexcept { return secondLane(lowest); }
    float highestSlow() const noexcept { return secondLane(highest); }

private:
#if PULVEX_ENVELOPES_SSE2
    static float secondLane(__m128 v) noexcept { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1))); }

    __m128 envelopes, lowest, highest, attack, release;
#else
    static float secondLane(float v) noexcept { return v; }

    float fastEnvelope, slowEnvelope, lowest, highest, fastAttackCoeff, slowAttackCoeff, fastReleaseCoeff, slowReleaseCoeff;
#endif
};
