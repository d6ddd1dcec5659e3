// The kernels for processors with AVX2 and FMA: this file alone is compiled for them, and nothing
// in it runs before the check in ShaperKernels.cpp has found both.
#define PULVEX_KERNEL_AVX2 1
#include "processor/ShaperKernelsBody.h"

const ShaperKernels& avx2ShaperKernels() noexcept
{
    static constexpr ShaperKernels kernels { "AVX2+FMA", &shapeRun };
    return kernels;
}
