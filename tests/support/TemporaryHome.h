#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Points the user's application-data folder at a fresh temporary folder for as long as it lives (on
// Linux through HOME), so that tests neither read nor change the real user's suite settings. Where
// that folder cannot be redirected, the settings file is put back as it was.
class TemporaryHome
{
public:
    explicit TemporaryHome(const juce::File& settingsFileToRestore = {})
    {
        folder.createDirectory();
#if JUCE_LINUX || JUCE_BSD
        if (const char* previous = std::getenv("HOME"))
            previousHome = previous;
        setenv("HOME", folder.getFullPathName().toRawUTF8(), 1);
        juce::ignoreUnused(settingsFileToRestore);
#else
        restoreFile = settingsFileToRestore;
        hadFile = restoreFile.existsAsFile();
        if (hadFile)
            previousContent = restoreFile.loadFileAsString();
#endif
    }

    ~TemporaryHome()
    {
        if (hadFile)
            restoreFile.replaceWithText(previousContent);
        else if (restoreFile != juce::File())
            restoreFile.deleteFile(); // none was there before: a test's own setting does not outlive it
#if JUCE_LINUX || JUCE_BSD
        setenv("HOME", previousHome.toRawUTF8(), 1);
#endif
        folder.deleteRecursively();
    }

    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const juce::File folder = juce::File::createTempFile("pulvex-home");

private:
    juce::String previousHome, previousContent;
    juce::File restoreFile;
    bool hadFile = false;
};
