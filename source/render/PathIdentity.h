#pragma once

#include <juce_core/juce_core.h>

namespace PathIdentity
{
// A key that two paths share exactly when the file system takes them for one entry: the whole
// path with every link in it resolved, as far as the path exists, and without letter case where the
// file system ignores it (Windows). A path that does not exist yet gets its existing part resolved.
juce::String of(const juce::File& file);
} // namespace PathIdentity
