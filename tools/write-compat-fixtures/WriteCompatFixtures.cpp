// Writes the saved states and suite settings files that this version of the plug-in produces, for
// the suite to load with every later version (tests/compat/<version>). Run once per release.
//
// Usage: pulvex_write_compat_fixtures OUTPUT_FOLDER

#include "editor/tips/SuiteSettings.h"
#include "support/CompatFixtures.h"
#include "support/ProcessorFixtures.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: pulvex_write_compat_fixtures OUTPUT_FOLDER\n");
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    if (! folder.createDirectory())
    {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    for (const auto& state : CompatFixtures::states)
    {
        VorlanPulvexProcessor processor;
        for (int i = 0; i < 5; ++i)
            setParameter(processor, CompatFixtures::parameterIds[i], state.values[i]);
        const auto blob = savedState(processor);
        if (! folder.getChildFile(state.file).replaceWithData(blob.getData(), blob.getSize()))
            return 1;
    }

    SuiteSettings::writeLanguage(folder.getChildFile(CompatFixtures::englishSettings), TipLanguage::English);
    SuiteSettings::writeLanguage(folder.getChildFile(CompatFixtures::spanishSettings), TipLanguage::Spanish);
    std::printf("wrote %s\n", folder.getFullPathName().toRawUTF8());
    return 0;
}
