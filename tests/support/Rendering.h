#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <string>

// Drawing into images with JUCE's software renderer, and reading back what was drawn.
namespace Rendering
{
// An image of the given size, filled with the background colour, then drawn into.
juce::Image render(int width, int height, juce::Colour background, const std::function<void(juce::Graphics&)>& draw);

// Saves the image as a PNG in the test pictures folder of the build, for a person to look at.
void save(const juce::Image& image, const std::string& name);

// The pixel at a position rounded to the nearest pixel.
juce::Colour pixelAt(const juce::Image& image, float x, float y);

// True when each channel of the two colours is within the tolerance.
bool near(juce::Colour a, juce::Colour b, int tolerance = 12);

// True for a clearly blue-violet pixel, the hue of the accent colours.
bool isAccentLike(juce::Colour c);
} // namespace Rendering
