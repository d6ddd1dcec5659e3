// The kernels for any processor of the target: on x86-64, SSE2.
#include "processor/ShaperKernelsBody.h"

const ShaperKernels& baselineShaperKernels() noexcept
{
#if defined(__x86_64__) || defined(_M_X64)
    static constexpr ShaperKernels kernels { "SSE2", &shapeChunk };
#else
    static constexpr ShaperKernels kernels { "baseline", &shapeChunk };
#endif
    return kernels;
}
