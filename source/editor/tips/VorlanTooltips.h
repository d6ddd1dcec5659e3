#pragma once

#include "editor/tips/TipLanguage.h"
#include "editor/tips/VorlanLangSwitch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// One registered component: how to set its tip (which is its help text for a screen reader too),
// and its two texts.
struct TipEntry
{
    std::function<void(const juce::String&)> apply;
    juce::String english;
    juce::String spanish; // the English text when no Spanish one was given
};

// Hover tips in English or Spanish for the components of one window. It shows them through its
// own tooltip window inside the parent, owns the language switch, and re-applies every text when
// the language flips. It holds references to the registered components, so it must be destroyed
// before them.
class VorlanTooltips
{
public:
    explicit VorlanTooltips(juce::Component& parent);

    template <typename ComponentType>
    void add(ComponentType& component, const juce::String& english, const juce::String& spanish)
    {
        entries.push_back({ [&component](const juce::String& text) {
                               component.setTooltip(text);
                               component.setHelpText(text);
                           },
                            english, spanish.isEmpty() ? english : spanish });
        applyEntry(entries.back());
    }

    TipLanguage getLanguage() const noexcept { return language; }

private:
    void toggleLanguage();
    void applyEntry(const TipEntry& entry) const;

    juce::TooltipWindow tooltipWindow;
    TipLanguage language;

public:
    VorlanLangSwitch langSwitch;

private:
    std::vector<TipEntry> entries;

    JUCE_DECLARE_NON_COPYABLE(VorlanTooltips)
};
