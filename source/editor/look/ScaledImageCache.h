#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A drawing that does not change at a given size, kept as an image at the display's own pixel
// density (so that copying it is as sharp as drawing it) and copied on each repaint.
class ScaledImageCache
{
public:
    // Copies the image over area (which starts at the origin), first drawing it with draw when the
    // size, the display's scale or the pixel format changed. draw gets a context in the area's own
    // coordinates.
    template <typename Draw>
    void paint(juce::Graphics& g, juce::Rectangle<int> area, juce::Image::PixelFormat format, Draw&& draw)
    {
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const int width = juce::roundToInt(static_cast<float>(area.getWidth()) * scale);
        const int height = juce::roundToInt(static_cast<float>(area.getHeight()) * scale);
        if (width <= 0 || height <= 0)
            return;

        if (image.getWidth() != width || image.getHeight() != height || image.getFormat() != format)
        {
            // The platform's own image type: a renderer that draws on the graphics card (Direct2D
            // in JUCE 8) then keeps it there, instead of converting and uploading it on each copy.
            image = juce::Image(format, width, height, true, juce::NativeImageType());
            juce::Graphics drawing(image);
            drawing.addTransform(juce::AffineTransform::scale(static_cast<float>(width) / static_cast<float>(area.getWidth()),
                                                              static_cast<float>(height) / static_cast<float>(area.getHeight())));
            draw(drawing);
        }

        g.setOpacity(1.0f); // images are drawn with the opacity of the current colour
        if (width == area.getWidth() && height == area.getHeight())
            g.drawImageAt(image, 0, 0);
        else
            g.drawImage(image, area.toFloat());
    }

    // The same over a component's whole area. With a parent, the image first takes the parent's own
    // drawing behind the component (not its children), so that it covers the area and the component
    // can be opaque; over the window's own pixels an opaque image is copied rather than blended.
    template <typename Draw>
    void paintOverParent(juce::Component& component, juce::Graphics& g, Draw&& draw)
    {
        auto* parent = component.getParentComponent();
        paint(g, component.getLocalBounds(), parent != nullptr ? juce::Image::RGB : juce::Image::ARGB,
              [&component, parent, &draw](juce::Graphics& layer) {
                  if (parent != nullptr)
                  {
                      const juce::Graphics::ScopedSaveState behind(layer);
                      layer.setOrigin(-component.getPosition());
                      parent->paint(layer);
                  }
                  draw(layer);
              });
    }

    // The next paint draws the image again.
    void clear() { image = {}; }

private:
    juce::Image image;
};
