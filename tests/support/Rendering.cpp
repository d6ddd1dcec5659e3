/*
 * Draws into software images, writes them out as PNG files and classifies single pixels by colour.
 */
#include "Rendering.h"

#include <cmath>
#include <cstdlib>

namespace Rendering
{
juce::Image render(int width, int height, juce::Colour background, const std::function<void(juce::Graphics&)>& draw)
{
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    g.fillAll(background);
    draw(g);
    return image;
}

void save(const juce::Image& image, const std::string& name)
{
    const auto folder = juce::File(PULVEX_PICTURE_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile(juce::String(name) + ".png");
    // The stream appends to a file that exists, so an older picture has to go first.
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat().writeImageToStream(image, out);
}

juce::Colour pixelAt(const juce::Image& image, float x, float y)
{
    // Pixel centres lie at halves: x = 10.5 reads column 10.
    return image.getPixelAt(juce::roundToInt(x - 0.5f), juce::roundToInt(y - 0.5f));
}

bool near(juce::Colour a, juce::Colour b, int tolerance)
{
    // Alpha is not compared.
    return std::abs(a.getRed() - b.getRed()) <= tolerance && std::abs(a.getGreen() - b.getGreen()) <= tolerance
           && std::abs(a.getBlue() - b.getBlue()) <= tolerance;
}

bool isAccentLike(juce::Colour c)
{
    // The margins over red and green rule out greys, however bright.
    return c.getBlue() > c.getRed() + 40 && c.getBlue() > c.getGreen() + 30 && c.getBlue() > 120;
}
} // namespace Rendering
