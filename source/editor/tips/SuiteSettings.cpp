#include "editor/tips/SuiteSettings.h"

namespace SuiteSettings
{
juce::File settingsFile()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile("vorlanlabs")
        .getChildFile("suite-settings.txt");
}

TipLanguage readLanguage()
{
    return readLanguage(settingsFile());
}

TipLanguage readLanguage(const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return TipLanguage::English;
    return file.loadFileAsString().containsIgnoreCase("tooltips=es") ? TipLanguage::Spanish : TipLanguage::English;
}

void writeLanguage(TipLanguage language)
{
    writeLanguage(settingsFile(), language);
}

void writeLanguage(const juce::File& file, TipLanguage language)
{
    file.getParentDirectory().createDirectory();
    // The framework writes LF as CR LF and replaces the file by moving a temporary one over it.
    file.replaceWithText(language == TipLanguage::Spanish ? "tooltips=es\n" : "tooltips=en\n");
}
} // namespace SuiteSettings
