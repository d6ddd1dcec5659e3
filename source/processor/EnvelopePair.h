#pragma once

#include "processor/ShaperKernels.h"

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
    #include <immintrin.h>
    #define PULVEX_ENVELOPES_SSE2 1
#else
    #define PULVEX_ENVELOPES_SSE2 0
#endif

// The fast and the slow power follower, stepped together one sample at a time:
//     envelope += (power - envelope) * (power > envelope ? attack : release)
// On x86 both run in one vector register, and the coefficient is chosen with a mask rather than a
// branch, which noisy audio would mispredict at nearly every sample. Either way the arithmetic, and
// so every result, is the same to the bit. Each step writes the two envelopes side by side (fast,
// then slow) with one store: the fewer operations a step takes besides its serial chain, the more
// of the processor is left for other work at the same time.
//
// It has internal linkage: the kernel files compile it for wider instruction sets (without fused
// multiply-adds, which would change the results), and no such copy may stand in for another file's.
namespace
{
class EnvelopePair
{
public:
    explicit EnvelopePair(const Followers& f) noexcept
#if PULVEX_ENVELOPES_SSE2
        : envelopes(_mm_setr_ps(f.fastEnvelope, f.slowEnvelope, 0.0f, 0.0f)),
          attack(_mm_setr_ps(f.fastAttack, f.slowAttack, 0.0f, 0.0f)),
          release(_mm_setr_ps(f.fastRelease, f.slowRelease, 0.0f, 0.0f))
#else
        : fastEnvelope(f.fastEnvelope), slowEnvelope(f.slowEnvelope), fastAttackCoeff(f.fastAttack),
          slowAttackCoeff(f.slowAttack), fastReleaseCoeff(f.fastRelease), slowReleaseCoeff(f.slowRelease)
#endif
    {
    }

    // Steps both followers with one sample's power; fastAndSlow receives the two new envelopes.
    void follow(float power, float* fastAndSlow) noexcept
    {
#if PULVEX_ENVELOPES_SSE2
        const __m128 p = _mm_set1_ps(power);
        const __m128 rising = _mm_cmpgt_ps(p, envelopes);
    #if defined(__SSE4_1__)
        const __m128 coefficient = _mm_blendv_ps(release, attack, rising);
    #else
        const __m128 coefficient = _mm_or_ps(_mm_and_ps(rising, attack), _mm_andnot_ps(rising, release));
    #endif
        envelopes = _mm_add_ps(envelopes, _mm_mul_ps(_mm_sub_ps(p, envelopes), coefficient));
        _mm_storel_pi(reinterpret_cast<__m64*>(fastAndSlow), envelopes);
#else
        fastEnvelope += (power - fastEnvelope) * (power > fastEnvelope ? fastAttackCoeff : fastReleaseCoeff);
        slowEnvelope += (power - slowEnvelope) * (power > slowEnvelope ? slowAttackCoeff : slowReleaseCoeff);
        fastAndSlow[0] = fastEnvelope;
        fastAndSlow[1] = slowEnvelope;
#endif
    }

    // The envelopes reached, back into f.
    void store(Followers& f) const noexcept
    {
#if PULVEX_ENVELOPES_SSE2
        f.fastEnvelope = _mm_cvtss_f32(envelopes);
        f.slowEnvelope = _mm_cvtss_f32(_mm_shuffle_ps(envelopes, envelopes, _MM_SHUFFLE(1, 1, 1, 1)));
#else
        f.fastEnvelope = fastEnvelope;
        f.slowEnvelope = slowEnvelope;
#endif
    }

private:
#if PULVEX_ENVELOPES_SSE2
    __m128 envelopes, attack, release;
#else
    float fastEnvelope, slowEnvelope, fastAttackCoeff, slowAttackCoeff, fastReleaseCoeff, slowReleaseCoeff;
#endif
};
} // namespace
