// The kernels for processors with AVX2 and FMA: this file alone is compiled for them, and nothing
// in it runs before the check in ShaperKernels.cpp has found both.
#include "processor/ShaperKernelsBody.h"

const ShaperKernels& avx2ShaperKernels() noexcept
{
    static constexpr ShaperKernels kernels { "AVX2+FMA", &shapeChunk };
    return kernels;
}
