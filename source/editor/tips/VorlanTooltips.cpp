/*
 * Keeps the registered tips in one language. The constructor takes the stored choice; a click on
 * the switch flips it, stores it, lights the other segment and applies the entries again.
 */
#include "editor/tips/VorlanTooltips.h"

#include "editor/tips/SuiteSettings.h"

namespace
{
constexpr int tipDelayMs = 450;
}

VorlanTooltips::VorlanTooltips(juce::Component& parent)
    : tooltipWindow(&parent, tipDelayMs), language(SuiteSettings::readLanguage())
{
    langSwitch.setLanguage(language);
    langSwitch.onClick = [this] { toggleLanguage(); };
    // Registered like any other component, the switch has its own tip translated too.
    add(langSwitch, "Language of these hover tips: English / Spanish",
        juce::String::fromUTF8("Idioma de estos textos de ayuda: ingl\xc3\xa9s / espa\xc3\xb1ol"));
}

void VorlanTooltips::toggleLanguage()
{
    language = otherLanguage(language);
    SuiteSettings::writeLanguage(language);
    langSwitch.setLanguage(language);
    for (const auto& entry : entries)
        applyEntry(entry);
}

void VorlanTooltips::applyEntry(const TipEntry& entry) const
{
    entry.apply(language == TipLanguage::Spanish ? entry.spanish : entry.english);
}
