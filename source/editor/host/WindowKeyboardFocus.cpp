#include "editor/host/WindowKeyboardFocus.h"

WindowKeyboardFocus::WindowKeyboardFocus(juce::Component& windowIn) : window(windowIn)
{
    window.setWantsKeyboardFocus(true);
    window.addMouseListener(this, true);
}

WindowKeyboardFocus::~WindowKeyboardFocus() { window.removeMouseListener(this); }

// Called after the clicked component has taken the focus, if it takes it on a click. On Linux the
// framework's window takes the keyboard on every button press anyway; on Windows it takes none for a
// press on a control that takes no focus on a click (a knob), and Windows gives a host's child window
// none of its own, so that without this the keys after a knob drag (Ctrl+Z) would go to the host.
void WindowKeyboardFocus::mouseDown(const juce::MouseEvent&)
{
    if (! window.hasKeyboardFocus(true))
        window.grabKeyboardFocus();
}
