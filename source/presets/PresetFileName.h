#pragma once

#include <juce_core/juce_core.h>

// Preset names as users type them, and the file names they are kept under.
namespace PresetFileName
{
// The name as the menu shows it: trimmed, without control characters (which no menu can show).
juce::String cleanName(const juce::String& typed);

// A file name every file system takes for that name, ending in ".vstpreset": the characters that
// Windows refuses (/ \ : * ? " < > | and control characters) become "_", a trailing dot or space
// goes, a name that Windows reserves for a device (CON, NUL, COM1, ...) gets a "_" after it, a name
// of dots alone becomes "Preset", and a very long name is cut. The preset's own name, which the menu
// shows, is kept inside the file.
juce::String forName(const juce::String& typed);
} // namespace PresetFileName
