#include "editor/host/WindowKeyboardFocus.h"

WindowKeyboardFocus::WindowKeyboardFocus(juce::Component& windowIn) : window(windowIn)
{
    window.setWantsKeyboardFocus(true);
    window.addMouseListener(this, true);
}

WindowKeyboardFocus::~WindowKeyboardFocus() { window.removeMouseListener(this); }

// Called after the clicked component has taken the focus, if it takes it on a click.
void WindowKeyboardFocus::mouseDown(const juce::MouseEvent&)
{
    if (! window.hasKeyboardFocus(true))
        window.grabKeyboardFocus();
}
