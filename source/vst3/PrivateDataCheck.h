#pragma once

#include <cstddef>

// The VST3 wrapper keeps private data (the host bypass) behind the plug-in's state, in
// juce::ValueTree's binary form, and reads it back with juce::ValueTree::readFromData. That reader
// trusts every count it meets: a damaged or crafted project can make it loop two billion times, ask
// for gigabytes at once, or nest deeply enough to overflow the stack. This check walks the same form
// first, within the bytes given, and passes only data whose counts fit the bytes left and whose trees
// and arrays nest at most maxDepth deep. Data the wrapper writes always passes.
namespace PrivateDataCheck
{
inline constexpr int maxDepth = 16;

bool isReadable(const void* data, std::size_t size) noexcept;
} // namespace PrivateDataCheck
