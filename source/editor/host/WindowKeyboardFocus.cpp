#include "editor/host/WindowKeyboardFocus.h"

WindowKeyboardFocus::WindowKeyboardFocus(juce::Component& windowIn) : window(windowIn)
{
    window.setWantsKeyboardFocus(true);
    window.addMouseListener(this, true);
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

WindowKeyboardFocus::~WindowKeyboardFocus()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    window.removeMouseListener(this);
}

// Called after the clicked component has taken the focus, if it takes it on a click. On Linux the
// framework's window takes the keyboard on every button press anyway; on Windows it takes none for a
// press on a control that takes no focus on a click (a knob), and Windows gives a host's child window
// none of its own, so that without this the keys after a knob drag (Ctrl+Z) would go to the host.
void WindowKeyboardFocus::mouseDown(const juce::MouseEvent&)
{
    lastClickSeconds = juce::Time::getMillisecondCounterHiRes() * 0.001;
    mayTakeBack = true;
    if (! window.hasKeyboardFocus(true))
        window.grabKeyboardFocus();
}

// The framework tells of every change, after it: a part of the window taking the keys is noted; the
// keys leaving every window of the process right after a click here, with the pointer still over
// this window, were taken by the host's window or the window manager rather than by the user, and
// go back to the part that had them (through the framework's own request, which waits for the
// window to get the keyboard back from the system).
void WindowKeyboardFocus::globalFocusChanged(juce::Component* focused)
{
    if (focused != nullptr)
    {
        if (focused == &window || window.isParentOf(focused))
            focusedInside = focused;
        return;
    }
    const bool justClicked = juce::Time::getMillisecondCounterHiRes() * 0.001 - lastClickSeconds < clickEffectSeconds;
    if (mayTakeBack && justClicked && window.isMouseOver(true) && focusedInside != nullptr && focusedInside->isShowing())
    {
        mayTakeBack = false;
        focusedInside->grabKeyboardFocus();
    }
}
