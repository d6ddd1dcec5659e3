/*
 * Splits each source line into instructions and packs them greedily into lines that fit the width,
 * keeping the existing line breaks.
 */
#include "editor/tips/QuickReferenceLines.h"

#include "editor/JuceVersionCompat.h"

namespace QuickReferenceLines
{
namespace
{
// The instructions of one line: each ends with a full stop followed by a space or the line's end.
juce::StringArray instructionsOf(const juce::String& line)
{
    juce::StringArray instructions;
    int start = 0;
    for (int stop = line.indexOf(". "); stop >= 0; stop = line.indexOf(start, ". "))
    {
        // For "Go. Stop." the stop is at 2, so "Go." is added with its full stop and start moves
        // to 4, past the space; "Stop." is added after the loop.
        instructions.add(line.substring(start, stop + 1));
        start = stop + 2;
    }
    if (start < line.length())
        instructions.add(line.substring(start));
    return instructions;
}
} // namespace

juce::String breakBetweenInstructions(const juce::String& text, const juce::Font& font, float width)
{
    juce::StringArray lines;
    for (const auto& sourceLine : juce::StringArray::fromLines(text))
    {
        juce::String line;
        for (const auto& instruction : instructionsOf(sourceLine))
        {
            const auto joined = line.isEmpty() ? instruction : line + " " + instruction;
            if (line.isEmpty() || JuceVersionCompat::textWidth(font, joined) <= width)
                line = joined;
            else
            {
                lines.add(line);
                line = instruction;
            }
        }
        // Also runs for an empty source line, which keeps blank lines in the text.
        lines.add(line);
    }
    return lines.joinIntoString("\n");
}
} // namespace QuickReferenceLines
