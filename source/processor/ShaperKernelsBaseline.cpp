// The kernels for any processor of the target, x86-64: SSE2.
#define PULVEX_KERNEL_AVX2 0
#include "processor/ShaperKernelsBody.h"

const ShaperKernels& baselineShaperKernels() noexcept
{
    static constexpr ShaperKernels kernels { "SSE2", &shapeRun };
    return kernels;
}
