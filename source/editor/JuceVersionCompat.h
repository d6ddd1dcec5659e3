#pragma once

#include <juce_graphics/juce_graphics.h>

// The few calls whose form differs between JUCE 7 and JUCE 8, kept in one place.
namespace JuceVersionCompat
{
// A font of the given typeface (or the default sans-serif face when it is null) at a pixel height.
inline juce::Font fontOf(const juce::Typeface::Ptr& typeface, float height)
{
#if JUCE_MAJOR_VERSION >= 8
    auto options = juce::FontOptions().withHeight(height);
    return juce::Font(typeface != nullptr ? options.withTypeface(typeface) : options);
#else
    return typeface != nullptr ? juce::Font(typeface).withHeight(height) : juce::Font(height);
#endif
}

// The width of a line of text in the font, as the framework lays it out (kerned under JUCE 8).
inline float textWidth(const juce::Font& font, const juce::String& text)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::GlyphArrangement::getStringWidth(font, text);
#else
    return font.getStringWidthFloat(text);
#endif
}

// True when the font's own typeface has a glyph for the character (no fallback font counted).
inline bool hasGlyph(const juce::Font& font, juce::juce_wchar character)
{
    const auto typeface = font.getTypefacePtr();
    if (typeface == nullptr)
        return false;
#if JUCE_MAJOR_VERSION >= 8
    const auto glyph = typeface->getNominalGlyphForCodepoint(character);
    return glyph.has_value() && *glyph != 0;
#else
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface->getGlyphPositions(juce::String::charToString(character), glyphs, offsets);
    return glyphs.size() == 1 && glyphs[0] > 0;
#endif
}
} // namespace JuceVersionCompat
