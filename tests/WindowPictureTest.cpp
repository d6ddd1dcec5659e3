#include "editor/tips/SuiteSettings.h"
#include "editor/VorlanPulvexEditor.h"
#include "support/Rendering.h"
#include "support/TemporaryHome.h"
#include "support/WindowPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

// The whole window, drawn after two seconds of audio at each worked size and in both languages (and
// once with the attack knob's keyboard focus ring), looks as in the reference pictures made with
// tools/make-reference-pictures.sh. Each channel of each pixel, premultiplied by its alpha as the
// renderer keeps it, may differ by at most one step: the window's parts are drawn by the same code
// onto the same background, and only roundings may differ: where translucent layers meet at an
// anti-aliased edge, and where the PNG file, which keeps colours without their alpha, is read back
// into premultiplied pixels at the window's rounded corners. Text is drawn differently by each JUCE
// version and platform, so the pictures are kept per JUCE version, for Linux. The bypass toggle is
// left out: its dot pulses with the clock.
namespace
{
juce::Rectangle<int> bypassToggleBounds(int width, int height)
{
    const TemporaryHome home { SuiteSettings::settingsFile() };
    VorlanPulvexProcessor processor;
    VorlanPulvexEditor editor(processor);
    editor.setSize(width, height);
    for (auto* child : editor.getChildren())
        if (dynamic_cast<juce::ToggleButton*>(child) != nullptr)
            return child->getBounds();
    return {};
}
} // namespace

TEST(WindowPicture, LooksAsTheReferencePictures)
{
#if ! (JUCE_LINUX || JUCE_BSD)
    GTEST_SKIP() << "the reference pictures hold the Linux text rendering";
#endif
    const auto folder = juce::File(PULVEX_REFERENCE_PICTURE_DIR).getChildFile("juce" + juce::String(JUCE_MAJOR_VERSION));
    if (! folder.isDirectory())
        GTEST_SKIP() << "no reference pictures for JUCE " << JUCE_MAJOR_VERSION << " in " << folder.getFullPathName();

    std::vector<WindowPicture::Settings> pictures;
    for (const auto& [width, height] : { std::pair { 800, 480 }, std::pair { 960, 540 }, std::pair { 1700, 1000 } })
        for (const bool spanish : { false, true })
        {
            WindowPicture::Settings settings;
            settings.width = width;
            settings.height = height;
            settings.spanish = spanish;
            pictures.push_back(settings);
        }
    WindowPicture::Settings focused; // 960 x 540 in English, the attack knob with its focus ring
    focused.attackFocusedFromKeyboard = true;
    pictures.push_back(focused);

    for (auto settings : pictures)
    {
        settings.seconds = 2.0;
        const auto name = WindowPicture::nameOf(settings);
        SCOPED_TRACE(name);

        const auto reference = juce::ImageFileFormat::loadFrom(folder.getChildFile(name + ".png"));
        ASSERT_TRUE(reference.isValid());
        const auto picture = WindowPicture::render(settings);
        Rendering::save(picture, name.toStdString());
        ASSERT_EQ(picture.getBounds(), reference.getBounds());

        const auto pulsing = bypassToggleBounds(settings.width, settings.height);
        ASSERT_FALSE(pulsing.isEmpty());
        int differing = 0, largest = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                if (pulsing.contains(x, y))
                    continue;
                const auto a = picture.getPixelAt(x, y).getPixelARGB(), b = reference.getPixelAt(x, y).getPixelARGB();
                const int difference = std::max({ std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                                                  std::abs(a.getBlue() - b.getBlue()), std::abs(a.getAlpha() - b.getAlpha()) });
                largest = std::max(largest, difference);
                differing += difference > 1 ? 1 : 0;
            }
        EXPECT_EQ(differing, 0) << "pixels differing by more than one step; the largest difference is " << largest;
    }
}
