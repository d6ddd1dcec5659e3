#include "presets/PresetFileName.h"

namespace PresetFileName
{
namespace
{
constexpr int maxBaseNameLength = 100; // well within every file system's limit for a name
const juce::String extension = ".vstpreset";

bool isReservedOnWindows(const juce::String& baseName)
{
    // Windows takes "CON.txt" for the device CON as well: what counts is the part before the first dot.
    const auto stem = baseName.upToFirstOccurrenceOf(".", false, false).trimEnd().toUpperCase();
    static const juce::StringArray devices { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$" };
    if (devices.contains(stem))
        return true;
    return stem.length() == 4 && (stem.startsWith("COM") || stem.startsWith("LPT"))
           && juce::String("0123456789").containsChar(stem.getLastCharacter());
}
} // namespace

juce::String cleanName(const juce::String& typed)
{
    juce::String clean;
    for (const auto character : typed)
        if (character >= 0x20 && character != 0x7f)
            clean += juce::String::charToString(character);
    return clean.trim();
}

juce::String forName(const juce::String& typed)
{
    juce::String base;
    for (const auto character : cleanName(typed))
        base += juce::String("/\\:*?\"<>|").containsChar(character) ? juce::String("_") : juce::String::charToString(character);
    base = base.substring(0, maxBaseNameLength);
    while (base.startsWithChar('.')) // a leading dot hides a file on Linux and macOS
        base = base.substring(1);
    while (base.endsWithChar('.') || base.endsWithChar(' '))
        base = base.dropLastCharacters(1);
    if (base.isEmpty())
        base = "Preset";
    if (isReservedOnWindows(base))
        base += "_";
    return base + extension;
}
} // namespace PresetFileName
