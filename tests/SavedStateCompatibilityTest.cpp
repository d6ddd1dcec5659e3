#include "editor/tips/SuiteSettings.h"
#include "processor/VorlanPulvexProcessor.h"
#include "support/CompatFixtures.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

// Projects saved with a released version open with this one: every kept state restores to the
// values it was saved with, and the suite settings file of each language reads as that language.
namespace
{
juce::Array<juce::File> releasedVersions()
{
    return juce::File(PULVEX_COMPAT_DIR).findChildFiles(juce::File::findDirectories, false);
}
} // namespace

TEST(SavedStateCompatibility, EveryReleasedVersionsStatesRestore)
{
    const auto versions = releasedVersions();
    ASSERT_FALSE(versions.isEmpty()) << "no saved states in " << PULVEX_COMPAT_DIR;

    for (const auto& version : versions)
        for (const auto& state : CompatFixtures::states)
        {
            juce::MemoryBlock blob;
            ASSERT_TRUE(version.getChildFile(state.file).loadFileAsData(blob)) << version.getFileName() << "/" << state.file;

            VorlanPulvexProcessor processor;
            setParameter(processor, ParamIds::attack, 13.0f); // so that a refused state shows
            processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
            for (int i = 0; i < 5; ++i)
                EXPECT_FLOAT_EQ(parameterValue(processor, CompatFixtures::parameterIds[i]), state.values[i])
                    << version.getFileName() << "/" << state.file << " " << CompatFixtures::parameterIds[i];
        }
}

TEST(SavedStateCompatibility, EveryReleasedVersionsSettingsFilesKeepTheirLanguage)
{
    for (const auto& version : releasedVersions())
    {
        EXPECT_EQ(SuiteSettings::readLanguage(version.getChildFile(CompatFixtures::englishSettings)), TipLanguage::English)
            << version.getFileName();
        EXPECT_EQ(SuiteSettings::readLanguage(version.getChildFile(CompatFixtures::spanishSettings)), TipLanguage::Spanish)
            << version.getFileName();
    }
}
