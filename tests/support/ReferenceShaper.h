#pragma once

#include "processor/TransientShaper.h"

// The shaper's law written plainly, one sample at a time with the library's logarithm and
// exponential: the yardstick that the optimised TransientShaper::processSamples is held to.
void referenceProcessSamples(TransientShaper& shaper, float* left, float* right, int numSamples);
