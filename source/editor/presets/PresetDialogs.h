#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The questions and messages of the preset bar: a name to save or rename under, a yes before a file
// is replaced or removed, what went wrong, and the preset folder shown in the system's file manager.
// None of them waits: each answer comes through its callback on the message thread, and a question
// that is cancelled calls nothing.
class PresetDialogs
{
public:
    virtual ~PresetDialogs() = default;

    virtual void askForName(const juce::String& title, const juce::String& initialName,
                            std::function<void(const juce::String&)> onName) = 0;
    virtual void askToConfirm(const juce::String& question, const juce::String& confirmText, std::function<void()> onYes) = 0;
    virtual void tell(const juce::String& message) = 0;
    virtual void showFolder(const juce::File& folder) = 0;

    // Dialogs drawn inside the window that holds the component, over its controls, in the window's
    // look and feel.
    static std::unique_ptr<PresetDialogs> inWindow(juce::Component& componentOfTheWindow);
};
