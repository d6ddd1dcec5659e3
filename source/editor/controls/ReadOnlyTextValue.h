#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A value that a screen reader reads and cannot change, given as the text to read.
class ReadOnlyTextValue : public juce::AccessibilityTextValueInterface
{
public:
    explicit ReadOnlyTextValue(std::function<juce::String()> text) : valueText(std::move(text)) {}

    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return valueText(); }
    void setValueAsString(const juce::String&) override {}

private:
    std::function<juce::String()> valueText;
};
