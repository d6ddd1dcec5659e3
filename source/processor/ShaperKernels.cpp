#include "processor/ShaperKernels.h"

#if PULVEX_HAS_AVX2_KERNELS
    #if defined(_MSC_VER)
        #include <immintrin.h>
        #include <intrin.h>
    #else
        #include <cpuid.h>
    #endif
#endif

namespace
{
#if PULVEX_HAS_AVX2_KERNELS
struct CpuidRegisters
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
};

CpuidRegisters cpuid(unsigned leaf) noexcept
{
    CpuidRegisters r;
    #if defined(_MSC_VER)
    int values[4];
    __cpuidex(values, static_cast<int>(leaf), 0);
    r = { static_cast<unsigned>(values[0]), static_cast<unsigned>(values[1]), static_cast<unsigned>(values[2]),
          static_cast<unsigned>(values[3]) };
    #else
    __cpuid_count(leaf, 0, r.eax, r.ebx, r.ecx, r.edx);
    #endif
    return r;
}

// Which register states the operating system saves on a task switch (XCR0).
unsigned long long savedRegisterStates() noexcept
{
    #if defined(_MSC_VER)
    return _xgetbv(0);
    #else
    unsigned eax = 0, edx = 0;
    __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
    return (static_cast<unsigned long long>(edx) << 32) | eax;
    #endif
}

// AVX2 and FMA need the processor to have them and the operating system to save the wide
// registers (OSXSAVE, then the SSE and AVX state bits of XCR0).
bool processorRunsAvx2AndFma() noexcept
{
    if (cpuid(0).eax < 7)
        return false;
    const auto features = cpuid(1);
    const bool fma = (features.ecx & (1u << 12)) != 0;
    const bool osSavesWideRegisters = (features.ecx & (1u << 27)) != 0;
    const bool avx = (features.ecx & (1u << 28)) != 0;
    if (! (fma && osSavesWideRegisters && avx) || (savedRegisterStates() & 0x6) != 0x6)
        return false;
    return (cpuid(7).ebx & (1u << 5)) != 0;
}
#endif
} // namespace

const ShaperKernels& ShaperKernels::best() noexcept
{
    static const ShaperKernels& chosen = []() -> const ShaperKernels& {
        const ShaperKernels* sets[2];
        return *sets[available(sets, 2) - 1];
    }();
    return chosen;
}

int ShaperKernels::available(const ShaperKernels* sets[], int capacity) noexcept
{
    int count = 0;
    const auto add = [&](const ShaperKernels& set) {
        if (count < capacity)
            sets[count++] = &set;
    };
    add(baselineShaperKernels());
#if PULVEX_HAS_AVX2_KERNELS
    if (processorRunsAvx2AndFma())
        add(avx2ShaperKernels());
#endif
    return count;
}

GainLaw GainLaw::make(float attack, float sustain, float smoothingCoeff) noexcept
{
    const float a = 1.0f - smoothingCoeff;
    const float c = 1.0f - a; // so that a + c is exactly 1: a steady target is reached exactly

    // The powers of a in double, each rounded once.
    GainLaw law { attack, sustain, c, {} };
    double power = 1.0;
    for (int k = 0; k < maxWidth; ++k)
    {
        power *= static_cast<double>(a);
        law.carriedWeights[k] = static_cast<float>(power);
    }
    return law;
}
