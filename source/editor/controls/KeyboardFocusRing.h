#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A control that the look and feel rings while it holds keyboard focus that came from the keyboard
// (Tab, Shift+Tab): someone working from the keyboard sees where they are. The controls take focus
// from the keyboard only, not from a click, so that after clicking the bypass toggle the space bar
// still starts the host's transport.
class KeyboardFocusRing
{
public:
    virtual ~KeyboardFocusRing() = default;

    bool showsFocusRing() const noexcept { return focusFromKeyboard; }

    // Whether a component is such a control and shows its ring now.
    static bool isShownOn(const juce::Component& component)
    {
        const auto* ring = dynamic_cast<const KeyboardFocusRing*>(&component);
        return ring != nullptr && ring->showsFocusRing();
    }

protected:
    void focusChanged(juce::Component& control, bool gained, juce::Component::FocusChangeType cause)
    {
        const bool shown = gained && cause == juce::Component::focusChangedByTabKey;
        if (shown != focusFromKeyboard)
        {
            focusFromKeyboard = shown;
            control.repaint();
        }
    }

private:
    bool focusFromKeyboard = false;
};

// A control of the window (a slider, a button) that takes keyboard focus from the keyboard only and
// shows the ring while it holds it.
template <typename ControlType>
class WithKeyboardFocusRing : public ControlType, public KeyboardFocusRing
{
public:
    WithKeyboardFocusRing() { takeFocusFromTheKeyboardOnly(); }
    explicit WithKeyboardFocusRing(const juce::String& name) : ControlType(name)
    {
        takeFocusFromTheKeyboardOnly();
    }

    void focusGained(juce::Component::FocusChangeType cause) override
    {
        ControlType::focusGained(cause);
        focusChanged(*this, true, cause);
    }

    void focusLost(juce::Component::FocusChangeType cause) override
    {
        ControlType::focusLost(cause);
        focusChanged(*this, false, cause);
    }

private:
    void takeFocusFromTheKeyboardOnly()
    {
        this->setWantsKeyboardFocus(true);
        this->setMouseClickGrabsKeyboardFocus(false);
    }
};
