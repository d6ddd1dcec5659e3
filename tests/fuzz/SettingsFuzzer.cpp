// Feeds arbitrary bytes as the content of the suite settings file, which any plug-in of the suite
// or a person may have written: reading it must give English or Spanish, and nothing else happen.

#include "editor/tips/SuiteSettings.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const juce::TemporaryFile* file = new juce::TemporaryFile(".txt"); // reused across inputs
    file->getFile().replaceWithData(data, size);

    const auto language = SuiteSettings::readLanguage(file->getFile());
    if (language != TipLanguage::English && language != TipLanguage::Spanish)
        std::abort();

    // Whatever was read, the written file reads back as that language.
    SuiteSettings::writeLanguage(file->getFile(), language);
    if (SuiteSettings::readLanguage(file->getFile()) != language)
        std::abort();
    return 0;
}
