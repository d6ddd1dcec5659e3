#pragma once

#include "editor/tips/TipLanguage.h"
#include "render/FileRenderer.h"

#include <juce_graphics/juce_graphics.h>

// A picture of what the renderer did to one file, in the plug-in's palette and typefaces: the
// level of the input (a line) and of the output (an accent area) over the whole file above, the
// gain applied below (up in the accent colour, down in red), with the file's name and the settings
// as its title, and the lanes labelled in English or Spanish.
namespace RenderPlot
{
constexpr int defaultWidth = 1200, defaultHeight = 520;

juce::Image draw(const FileRenderer::Result& result, const juce::String& settingsText,
                 TipLanguage language = TipLanguage::English, int width = defaultWidth, int height = defaultHeight);

// Writes the picture as a PNG through a temporary file, renamed into place once complete.
bool save(const juce::Image& image, const juce::File& file);
} // namespace RenderPlot
