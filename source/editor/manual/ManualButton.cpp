/*
 * Sends a click on the button and F1 in the registered window to the same openManual, which hands
 * the opening to schedule, by default JUCE's asynchronous message queue.
 */
#include "editor/manual/ManualButton.h"

ManualButton::ManualButton(ManualLink linkIn, std::function<bool()> tipsInSpanishIn)
    : WindowTextButton("MANUAL", "User manual", juce::AccessibilityRole::button),
      link(std::move(linkIn)),
      tipsInSpanish(std::move(tipsInSpanishIn)),
      schedule([](std::function<void()> task) { juce::MessageManager::callAsync(std::move(task)); })
{
    onClick = [this] { openManual(); };
}

ManualButton::~ManualButton()
{
    // keyWindow turns null by itself if the window is destroyed first; otherwise the window would
    // keep a dangling listener pointer.
    if (keyWindow != nullptr)
        keyWindow->removeKeyListener(this);
}

void ManualButton::listenToKeysOf(juce::Component& window)
{
    keyWindow = &window;
    window.addKeyListener(this);
}

bool ManualButton::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    // A KeyPress also compares modifiers, so Shift+F1 does not match; false leaves the key to
    // other handlers.
    if (key != juce::KeyPress(juce::KeyPress::F1Key))
        return false;
    openManual();
    return true;
}

// The language is read at the press, not when the task runs.
void ManualButton::openManual()
{
    // The task holds its own copy of the link: it may run after the window has closed.
    schedule([manual = link, spanish = tipsInSpanish()] { manual.open(spanish); });
}
