#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the window's keys with the window after any click in it: a click on a part that takes no
// keys (the history, the help text, a meter) focuses the window itself rather than its first
// control, and a click or drag on a control that does not take the focus (a knob) leaves the focus
// in the window, so that its own keys (undo, redo, the manual) work at once. Keys the window does
// not use pass on as before.
class WindowKeyboardFocus : private juce::MouseListener
{
public:
    explicit WindowKeyboardFocus(juce::Component& window);
    ~WindowKeyboardFocus() override;

    WindowKeyboardFocus(const WindowKeyboardFocus&) = delete;
    WindowKeyboardFocus& operator=(const WindowKeyboardFocus&) = delete;

private:
    void mouseDown(const juce::MouseEvent&) override;

    juce::Component& window;
};
