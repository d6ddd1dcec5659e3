/*
 * Ties a slider to a plug-in parameter, so that keys, typed text and a screen reader change it by
 * the same rules. attach supplies the parameter, the key steps and the text reading. Key presses
 * and a screen reader's changes both end in setValueAsGesture, which wraps each one in a gesture
 * of its own.
 */
#include "editor/controls/ParameterSlider.h"

#include "processor/TypedNumber.h"

namespace
{
// The screen reader's side of the slider. It stores no value but asks the slider each time, and it
// holds a plain reference, so the slider must outlive it.
class SliderValue : public juce::AccessibilityValueInterface
{
public:
    explicit SliderValue(ParameterSlider& s) : slider(s) {}

    bool isReadOnly() const override { return false; }
    double getCurrentValue() const override { return slider.getValue(); }
    void setValue(double newValue) override { slider.setValueAsGesture(newValue); }
    juce::String getCurrentValueAsString() const override { return slider.getValueTextWithUnit(); }
    // Text takes the value box's route: once attached, "3,5" works here too, and text without a
    // number sets the current value again.
    void setValueAsString(const juce::String& text) override { setValue(slider.getValueFromText(text)); }
    AccessibleValueRange getRange() const override
    {
        return { { slider.getMinimum(), slider.getMaximum() }, slider.getKeySteps().small };
    }

private:
    ParameterSlider& slider;
};
} // namespace

ParameterSlider::ParameterSlider()
{
    // Tab moves from control to control, not into the value box inside.
    setFocusContainerType(FocusContainerType::keyboardFocusContainer);
}

ParameterSlider::~ParameterSlider() = default;

void ParameterSlider::attach(juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId, KeySteps steps)
{
    keySteps = steps;
    parameter = parameters.getParameter(parameterId);
    // The attachment installs its own text conversion on the slider, so valueFromTextFunction has
    // to be replaced after this line, not before it.
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(parameters, parameterId, *this);
    // The value box reads "3,5" as "3.5"; text that holds no number leaves the value as it was.
    const auto unit = parameter != nullptr ? parameter->getLabel() : juce::String();
    valueFromTextFunction = [this, unit](const juce::String& text) {
        const auto typed = TypedNumber::read(text, unit);
        return typed ? juce::jlimit(getMinimum(), getMaximum(), static_cast<double>(*typed)) : getValue();
    };
}

juce::String ParameterSlider::getValueTextWithUnit()
{
    if (parameter == nullptr)
        return getTextFromValue(getValue());
    // The parameter formats normalised values, so the slider's value is first mapped to 0 to 1.
    const auto text = parameter->getText(parameter->convertTo0to1(static_cast<float>(getValue())), 0);
    const auto unit = parameter->getLabel();
    return unit.isEmpty() ? text : text + " " + unit;
}

void ParameterSlider::setValueAsGesture(double newValue)
{
    // The gesture lasts until this object goes out of scope. The notification below is synchronous
    // so that the attachment gets the new value while the gesture is still open.
    const ScopedDragNotification gesture(*this);
    setValue(newValue, juce::sendNotificationSync);
}

bool ParameterSlider::keyPressed(const juce::KeyPress& key)
{
    // Combinations with a modifier, Shift included, are not consumed here.
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    const int code = key.getKeyCode();
    const double value = getValue();
    // A step past an end stops there, because setValue keeps to the slider's range: from 95 in a
    // range of 0 to 100, a step of 10 gives 100.
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        setValueAsGesture(value + keySteps.small);
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        setValueAsGesture(value - keySteps.small);
    else if (code == juce::KeyPress::pageUpKey)
        setValueAsGesture(value + keySteps.large);
    else if (code == juce::KeyPress::pageDownKey)
        setValueAsGesture(value - keySteps.large);
    else if (code == juce::KeyPress::homeKey)
        setValueAsGesture(getMinimum());
    else if (code == juce::KeyPress::endKey)
        setValueAsGesture(getMaximum());
    else if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) && isDoubleClickReturnEnabled())
        setValueAsGesture(getDoubleClickReturnValue());
    else
        return false; // the host's, such as its transport keys
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> ParameterSlider::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::slider, juce::AccessibilityActions {},
                                                        juce::AccessibilityHandler::Interfaces { std::make_unique<SliderValue>(*this) });
}
