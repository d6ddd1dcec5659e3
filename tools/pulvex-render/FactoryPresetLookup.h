#pragma once

#include "processor/FactoryPresets.h"

#include <juce_core/juce_core.h>

class VorlanPulvexProcessor;

namespace FactoryPresetLookup
{
// The factory preset of that name, whatever its letter case; null when there is none.
const FactoryPreset* find(const juce::String& name);

// Sets the processor's parameters to the preset's values (bypass off), as a host loading it would.
void apply(VorlanPulvexProcessor& processor, const FactoryPreset& preset);

// One line per preset: name, category, values and what it is for.
juce::StringArray listing();
} // namespace FactoryPresetLookup
