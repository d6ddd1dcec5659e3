#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the window's keys with the window after any click in it: a click on a part that takes no
// keys (the history, the help text, a meter) focuses the window itself rather than its first
// control, and a click or drag on a control that does not take the focus (a knob) leaves the focus
// in the window, so that its own keys (undo, redo, the manual) work at once. When the host's window
// or the window manager takes the keyboard away as a side effect of that click (Ardour's VST3 window
// under a click-to-focus window manager does, now and then), the part that had it gets it back, as
// long as the pointer is still over the window. Keys the window does not use pass on as before.
class WindowKeyboardFocus : private juce::MouseListener, private juce::FocusChangeListener
{
public:
    explicit WindowKeyboardFocus(juce::Component& window);
    ~WindowKeyboardFocus() override;

    WindowKeyboardFocus(const WindowKeyboardFocus&) = delete;
    WindowKeyboardFocus& operator=(const WindowKeyboardFocus&) = delete;

    // How long after a click a loss of the keyboard counts as the click's side effect.
    static constexpr double clickEffectSeconds = 1.0;

private:
    void mouseDown(const juce::MouseEvent&) override;
    void globalFocusChanged(juce::Component* focused) override;

    juce::Component& window;
    juce::Component::SafePointer<juce::Component> focusedInside; // the part of the window that had the keys last
    double lastClickSeconds = -1.0e9;
    bool mayTakeBack = false; // once per click
};
