#pragma once

#include "editor/tips/TipLanguage.h"

#include <juce_core/juce_core.h>

// The small settings file that all plug-ins of the suite share: "vorlanlabs/suite-settings.txt" in
// the user's application-data folder, holding one line, "tooltips=en" or "tooltips=es".
namespace SuiteSettings
{
juce::File settingsFile();

// Spanish when the file exists and contains "tooltips=es" in any letter case; English otherwise,
// whatever the file holds or whether it can be read.
TipLanguage readLanguage();
TipLanguage readLanguage(const juce::File& file);

// Replaces the whole file through a temporary file, so readers never see half of it. A failure
// leaves the file as it was and is not reported.
void writeLanguage(TipLanguage language);
void writeLanguage(const juce::File& file, TipLanguage language);
} // namespace SuiteSettings
