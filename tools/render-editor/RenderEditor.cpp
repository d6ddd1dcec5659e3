// Renders the plug-in window of a live processor to a PNG, after a few seconds of a drum-like test
// signal, for screenshots and for looking at the layout at any size and in either language.
//
// Usage: pulvex_render_editor OUTPUT.png [--size WxH] [--language en|es] [--seconds S]
//                             [--attack P] [--sustain P] [--speed P] [--trim DB] [--bypass]

#include "ParameterIds.h"
#include "VorlanPulvexEditor.h"
#include "support/ProcessorFixtures.h"
#include "support/TemporaryHome.h"
#include "support/TestSignals.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace
{
int usage()
{
    std::fprintf(stderr, "usage: pulvex_render_editor OUTPUT.png [--size WxH] [--language en|es] [--seconds S]\n"
                         "       [--attack P] [--sustain P] [--speed P] [--trim DB] [--bypass]\n");
    return 2;
}

// The window reads its language from the suite settings file: a private, temporary home folder
// holds one for this run, so that the user's own choice is neither used nor changed.
void writeLanguageSetting(const TemporaryHome& home, bool spanish)
{
#if JUCE_LINUX || JUCE_BSD
    const auto file = home.folder.getChildFile(".config/vorlanlabs/suite-settings.txt");
    file.getParentDirectory().createDirectory();
    file.replaceWithText(spanish ? "tooltips=es\n" : "tooltips=en\n");
#else
    juce::ignoreUnused(home, spanish);
#endif
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);

    int width = 960, height = 540;
    double seconds = 3.0;
    bool spanish = false, bypass = false;
    std::map<std::string, float> values { { ParamIds::attack, 60.0f }, { ParamIds::sustain, -30.0f },
                                          { ParamIds::speed, 50.0f }, { ParamIds::outputTrim, 0.0f } };
    for (int i = 2; i < argc; ++i)
    {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--size" && hasValue && std::sscanf(argv[++i], "%dx%d", &width, &height) == 2)
            continue;
        if (option == "--language" && hasValue)
            spanish = std::string(argv[++i]) == "es";
        else if (option == "--seconds" && hasValue)
            seconds = std::atof(argv[++i]);
        else if ((option == "--attack" || option == "--sustain" || option == "--speed") && hasValue)
            values[option.substr(2)] = static_cast<float>(std::atof(argv[++i]));
        else if (option == "--trim" && hasValue)
            values[ParamIds::outputTrim] = static_cast<float>(std::atof(argv[++i]));
        else if (option == "--bypass")
            bypass = true;
        else
            return usage();
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const TemporaryHome home;
    writeLanguageSetting(home, spanish);

    VorlanPulvexProcessor processor;
    for (const auto& [id, value] : values)
        setParameter(processor, id.c_str(), value);
    setParameter(processor, ParamIds::bypass, bypass ? 1.0f : 0.0f);

    constexpr double rate = 48000.0;
    constexpr int block = 512;
    processor.prepareToPlay(rate, block);
    const int total = static_cast<int>(seconds * rate) / block * block;
    const auto drums = TestSignals::drumLike(total, rate, 4);

    auto editor = std::make_unique<VorlanPulvexEditor>(processor);
    editor->setSize(width, height);
    juce::AudioBuffer<float> buffer(2, block);
    juce::MidiBuffer midi;
    for (int start = 0; start < total; start += block)
    {
        buffer.copyFrom(0, 0, drums.data() + start, block);
        buffer.copyFrom(1, 0, drums.data() + start, block);
        processor.processBlock(buffer, midi);
        if ((start / block) % 3 == 0) // about every 33 ms of audio, as the window's timer would
            editor->timerCallback();
    }
    editor->timerCallback();

    juce::Image image(juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g(image);
        editor->paintEntireComponent(g, false);
    }
    editor.reset();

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
