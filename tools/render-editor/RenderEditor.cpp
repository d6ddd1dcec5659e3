// Renders the plug-in window of a live processor to a PNG, after a few seconds of a drum-like test
// signal, for screenshots and for looking at the layout at any size and in either language.
//
// Usage: pulvex_render_editor OUTPUT.png [--size WxH] [--scale S] [--language en|es] [--seconds S]
//                             [--attack P] [--sustain P] [--speed P] [--trim DB] [--bypass] [--focus]
//                             [--preset NAME] [--menu] [--save-dialog]
//                             [--part header|history|knobs|output|footer]
// --part draws one part of the window alone; --focus draws the attack knob as it shows keyboard focus that came from the keyboard; --preset loads
// a factory preset from the preset bar; --menu draws the bar's menu open, --save-dialog its
// "Save as..." dialog.

#include "support/WindowPicture.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
int usage()
{
    std::fprintf(stderr, "usage: pulvex_render_editor OUTPUT.png [--size WxH] [--scale S] [--language en|es] [--seconds S]\n"
                         "       [--attack P] [--sustain P] [--speed P] [--trim DB] [--bypass] [--focus]\n"
                         "       [--preset NAME] [--menu] [--save-dialog] [--part header|history|knobs|output|footer]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);

    WindowPicture::Settings settings;
    for (int i = 2; i < argc; ++i)
    {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--size" && hasValue && std::sscanf(argv[++i], "%dx%d", &settings.width, &settings.height) == 2)
            continue;
        if (option == "--scale" && hasValue && std::sscanf(argv[++i], "%f", &settings.scale) == 1 && settings.scale >= 0.25f
            && settings.scale <= 4.0f)
            continue;
        if (option == "--language" && hasValue)
            settings.spanish = std::string(argv[++i]) == "es";
        else if (option == "--seconds" && hasValue)
            settings.seconds = std::atof(argv[++i]);
        else if (option == "--attack" && hasValue)
            settings.attack = static_cast<float>(std::atof(argv[++i]));
        else if (option == "--sustain" && hasValue)
            settings.sustain = static_cast<float>(std::atof(argv[++i]));
        else if (option == "--speed" && hasValue)
            settings.speed = static_cast<float>(std::atof(argv[++i]));
        else if (option == "--trim" && hasValue)
            settings.trim = static_cast<float>(std::atof(argv[++i]));
        else if (option == "--bypass")
            settings.bypass = true;
        else if (option == "--focus")
            settings.attackFocusedFromKeyboard = true;
        else if (option == "--preset" && hasValue)
            settings.preset = juce::String::fromUTF8(argv[++i]);
        else if (option == "--menu")
            settings.presetMenu = true;
        else if (option == "--save-dialog")
            settings.saveDialog = true;
        else if (option == "--part" && hasValue && WindowPicture::partNamed(argv[i + 1]).has_value())
            settings.part = *WindowPicture::partNamed(argv[++i]);
        else
            return usage();
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto image = WindowPicture::render(settings);

    output.deleteFile();
    juce::FileOutputStream stream(output);
    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream(image, stream))
    {
        std::fprintf(stderr, "could not write %s\n", output.getFullPathName().toRawUTF8());
        return 1;
    }
    std::printf("%s: %d x %d\n", output.getFullPathName().toRawUTF8(), image.getWidth(), image.getHeight());
    return 0;
}
