#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace TypedNumber
{
// The number a user typed for a value: "3.5" and "3,5" alike (a decimal comma, as Spanish writes
// it), with or without a sign (the typographic minus "−" too), spaces and the value's unit ("dB",
// "%", in any letter case). Nothing when the text holds anything else, or no finite number.
std::optional<float> read(const juce::String& text, const juce::String& unit);
} // namespace TypedNumber
