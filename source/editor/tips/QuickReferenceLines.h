#pragma once

#include <juce_graphics/juce_graphics.h>

// The quick reference is a few instructions per line ("ATTACK +: more punch. ATTACK -: softer
// hit."). Wrapped word by word, a line can end in the middle of one ("... ATTACK" / "-: softer
// hit."), depending on the exact text metrics of the framework. These lines are broken between
// instructions instead, so that each reads whole wherever the width allows.
namespace QuickReferenceLines
{
// The text with a line break before every instruction that would not fit after the one before it
// in the given width. An instruction wider than the width on its own is left to the label's wrap.
juce::String breakBetweenInstructions(const juce::String& text, const juce::Font& font, float width);
} // namespace QuickReferenceLines
