#pragma once

#include "editor/manual/ManualLink.h"
#include "editor/controls/WindowTextButton.h"

#include <functional>

// The footer's "MANUAL" button: a click, Space or Return on it, or F1 anywhere in the window, opens
// the user manual in the tip language. The opening is handed to the message thread's queue, so the
// host's call that delivered the click returns at once, whatever the system's viewer does.
class ManualButton : public WindowTextButton, private juce::KeyListener
{
public:
    // Runs a task later on the message thread.
    using Schedule = std::function<void(std::function<void()>)>;

    ManualButton(ManualLink link, std::function<bool()> tipsInSpanish);
    ~ManualButton() override;

    // F1 in this window opens the manual too.
    void listenToKeysOf(juce::Component& window);

    using juce::Component::keyPressed;
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;

    // For tests: where the manual is looked for and how it is opened, and when.
    void setLink(ManualLink newLink) { link = std::move(newLink); }
    void setSchedule(Schedule newSchedule) { schedule = std::move(newSchedule); }

private:
    void openManual();

    ManualLink link;
    std::function<bool()> tipsInSpanish;
    Schedule schedule;
    juce::Component::SafePointer<juce::Component> keyWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ManualButton)
};
