#pragma once

#include "processor/VorlanPulvexProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Sets a parameter to a real (not normalised) value as a host or control would.
inline void setParameter(VorlanPulvexProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter(id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

inline float parameterValue(VorlanPulvexProcessor& processor, const char* id)
{
    return processor.parameters.getRawParameterValue(id)->load();
}

inline juce::MemoryBlock savedState(VorlanPulvexProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    return block;
}
