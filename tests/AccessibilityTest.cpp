// The window as a screen reader and a keyboard meet it: what each part says through JUCE's
// accessibility handlers, the order Tab follows, the keys that move each control (each press one
// gesture for the host), the keys left to the host, and the focus ring.

#include "editor/tips/EditorTexts.h"
#include "editor/meters/LevelReadout.h"
#include "editor/tips/SuiteSettings.h"
#include "editor/VorlanPulvexEditor.h"
#include "processor/ParameterIds.h"
#include "support/ProcessorFixtures.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// The handler JUCE gives an accessible component once it is inside a window (a host's): the one the
// component makes.
template <typename ComponentType>
std::unique_ptr<juce::AccessibilityHandler> handlerOf(ComponentType& component)
{
    // Not an ASSERT, because that macro returns without a value and so cannot be used in a
    // function that returns one. The caller owns the new handler, which refers to the component
    // and must not outlive it.
    EXPECT_TRUE(component.isAccessible());
    return component.createAccessibilityHandler();
}

// Gives each test a fresh processor and settings home, so that parameter values and the chosen
// language do not carry over from one test to the next where the folder can be redirected.
class AccessibilityTest : public testing::Test
{
protected:
    // Declared before the processor, so it is constructed first and destroyed last: the home is in
    // place for the processor's whole life.
    TemporaryHome home { SuiteSettings::settingsFile() };
    VorlanPulvexProcessor processor;
};

// Where the settings folder cannot be redirected (Windows), a window opens in the language the
// user's settings file holds; these tests start from English.
void startInEnglish(VorlanPulvexEditor& editor)
{
    // The switch toggles, so it is clicked only when needed; a click without this test would turn
    // an English window Spanish.
    if (editor.getTooltips().getLanguage() != TipLanguage::English)
        editor.getTooltips().langSwitch.onClick();
}

// Counts the gestures the host hears of for one parameter, and checks that they pair up.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    // The parameter keeps a plain pointer to its listener, so the destructor must take it off
    // again. A counter therefore has to be destroyed before the processor that owns the parameter.
    explicit GestureCounter(juce::AudioProcessorParameter& p) : parameter(p) { parameter.addListener(this); }
    ~GestureCounter() override { parameter.removeListener(this); }

    void parameterValueChanged(int, float) override {}
    // Checks nesting as the calls arrive. A gesture left open at the end would pass these checks,
    // with begun at 1 and ended at 0, which is why the tests also compare both counts.
    void parameterGestureChanged(int, bool starting) override
    {
        if (starting)
        {
            EXPECT_FALSE(inGesture) << "a gesture began inside another";
            ++begun;
        }
        else
        {
            EXPECT_TRUE(inGesture) << "a gesture ended that had not begun";
            ++ended;
        }
        inGesture = starting;
    }

    juce::AudioProcessorParameter& parameter;
    bool inGesture = false;
    int begun = 0, ended = 0;
};

// One row of the table below. The handler is a function of the editor rather than a finished
// handler, so that controls of different types fit one table and each language pass makes its
// handlers anew.
struct ControlCase
{
    const char* title;
    juce::AccessibilityRole role;
    std::function<std::unique_ptr<juce::AccessibilityHandler>(VorlanPulvexEditor&)> handler;
    const EditorTexts::Bilingual* tip; // null: the language switch, whose tip the tips registry holds
    const char* value;
};
} // namespace

TEST_F(AccessibilityTest, EveryControlHasItsTitleTipAndValueInBothLanguages)
{
    // Set before the editor exists, so the controls must pick up values that were already there.
    // Speed is left alone, and its row expects the default of 50 %.
    setParameter(processor, ParamIds::attack, 35.0f);
    setParameter(processor, ParamIds::sustain, -20.0f);
    setParameter(processor, ParamIds::outputTrim, -3.5f);
    setParameter(processor, ParamIds::bypass, 1.0f);
    VorlanPulvexEditor editor(processor);
    startInEnglish(editor);

    const ControlCase cases[] = {
        { "Attack", juce::AccessibilityRole::slider, [](auto& e) { return handlerOf(e.getAttackSlider()); },
          &EditorTexts::attackTip, "35 %" },
        { "Sustain", juce::AccessibilityRole::slider, [](auto& e) { return handlerOf(e.getSustainSlider()); },
          &EditorTexts::sustainTip, "-20 %" },
        { "Speed", juce::AccessibilityRole::slider, [](auto& e) { return handlerOf(e.getSpeedSlider()); },
          &EditorTexts::speedTip, "50 %" },
        { "Output", juce::AccessibilityRole::slider, [](auto& e) { return handlerOf(e.getOutputSlider()); },
          &EditorTexts::outputTip, "-3.5 dB" },
        { "Bypass", juce::AccessibilityRole::toggleButton,
          [](auto& e) { return handlerOf(e.getBypassButton()); }, &EditorTexts::bypassTip, "On" },
        { "Tip language", juce::AccessibilityRole::button,
          [](auto& e) { return handlerOf(e.getTooltips().langSwitch); }, nullptr, "English" },
    };

    // English has to come first: the single click at the start of the second pass toggles the
    // language, and the window was brought to English above.
    for (const bool spanish : { false, true })
    {
        if (spanish)
            editor.getTooltips().langSwitch.onClick();
        for (const auto& c : cases)
        {
            SCOPED_TRACE(juce::String(c.title) + (spanish ? " (es)" : " (en)"));
            const auto handler = c.handler(editor);
            // Stops the test here, as the lines below dereference the handler; the same goes for
            // the value interface further down.
            ASSERT_NE(handler, nullptr);
            EXPECT_EQ(handler->getRole(), c.role);
            // Titles are expected to stay the same in both languages; only the help text changes,
            // and the language switch's own value.
            EXPECT_EQ(handler->getTitle(), c.title);
            const auto help = handler->getHelp();
            if (c.tip != nullptr)
                EXPECT_EQ(help, EditorTexts::inLanguage(*c.tip, spanish));
            else
                EXPECT_TRUE(help.startsWith(spanish ? "Idioma" : "Language")) << help;
            ASSERT_NE(handler->getValueInterface(), nullptr);
            const auto value = handler->getValueInterface()->getCurrentValueAsString();
            EXPECT_EQ(value, c.tip == nullptr && spanish ? juce::String::fromUTF8(u8"Español") : juce::String(c.value));
        }
    }

    // Bypass reads as a checked toggle while on.
    const auto bypass = handlerOf(editor.getBypassButton());
    // One handler is asked before and after the parameter changes, so its state and value must be
    // read from the button at the time of asking, not kept from when the handler was made.
    EXPECT_TRUE(bypass->getCurrentState().isChecked());
    setParameter(processor, ParamIds::bypass, 0.0f);
    EXPECT_FALSE(bypass->getCurrentState().isChecked());
    EXPECT_EQ(bypass->getValueInterface()->getCurrentValueAsString(), "Off");
}

// Sets the output trim once as a number and once as text, and reads the parameter straight after
// each call. No message loop runs in between, so the value has to arrive within the call itself.
TEST_F(AccessibilityTest, ASliderValueSetByAScreenReaderReachesTheHostAsOneGesture)
{
    VorlanPulvexEditor editor(processor);
    auto& parameter = *processor.parameters.getParameter(ParamIds::outputTrim);
    GestureCounter gestures(parameter);
    const auto handler = handlerOf(editor.getOutputSlider());
    auto* value = handler->getValueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_FALSE(value->isReadOnly());

    value->setValue(-6.0);
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::outputTrim), -6.0f);
    // The text goes in without a unit and comes back with one, as "4.5 dB".
    value->setValueAsString("4.5");
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::outputTrim), 4.5f);
    EXPECT_EQ(value->getCurrentValueAsString(), "4.5 dB");
    // Two values were set, so two gestures are due, one for each call.
    EXPECT_EQ(gestures.begun, 2);
    EXPECT_EQ(gestures.ended, 2);
}

TEST_F(AccessibilityTest, MetersAndHistoryAreReadOnlyAndDescribed)
{
    VorlanPulvexEditor editor(processor);
    startInEnglish(editor);
    // Taken by reference, since the unique pointers in an initializer list cannot be copied or
    // moved out. These handlers go when the loop ends, so new ones are made below.
    for (const auto& handler : { handlerOf(editor.getLadderMeter()), handlerOf(editor.getVuArc()) })
    {
        ASSERT_NE(handler, nullptr);
        EXPECT_TRUE(handler->getTitle().startsWith("Output level"));
        auto* value = handler->getValueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(value->isReadOnly());
    }

    const auto ladderHandler = handlerOf(editor.getLadderMeter());
    const auto vuHandler = handlerOf(editor.getVuArc());
    auto* ladder = ladderHandler->getValueInterface();
    auto* vu = vuHandler->getValueInterface();
    // No audio has been processed yet, so the meter reads as silence rather than as a number.
    EXPECT_EQ(ladder->getCurrentValueAsString(), "silence");
    // The levels are written straight into the meters to test the wording alone. Text is rounded
    // to one decimal: -12.34 reads as -12.3 dB and 1.96 as 2.0 dB.
    editor.getLadderMeter().valueDb = -12.34f;
    editor.getVuArc().valueDb = 1.96f;
    EXPECT_EQ(ladder->getCurrentValueAsString(), "-12.3 dB");
    EXPECT_EQ(vu->getCurrentValueAsString(), "2.0 dB");
    EXPECT_EQ(LevelReadout::text(-100.0f), "silence");
    // A level slightly under -60 dB still reads as a number, so silence must begin lower than
    // that.
    EXPECT_EQ(LevelReadout::text(-60.04f), "-60.0 dB");

    const auto history = handlerOf(editor.getHistoryView());
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->getTitle(), "Level and gain history");
    EXPECT_EQ(history->getDescription(), EditorTexts::inLanguage(EditorTexts::historyTip, false));
    // The handler made before the switch is asked again after it, so the description must follow
    // the language and not be stored at creation.
    editor.getTooltips().langSwitch.onClick();
    EXPECT_EQ(history->getDescription(), EditorTexts::inLanguage(EditorTexts::historyTip, true));
}

// Tab is left to the window's peer, which moves focus with the focused control's traverser: through
// the controls in reading order, and back with Shift+Tab; at either end focus stays where it is.
TEST_F(AccessibilityTest, TabGoesThroughTheControlsInReadingOrder)
{
    VorlanPulvexEditor editor(processor);
    // Undo and redo take focus while they can do something: two steps, one undone.
    auto& session = processor.getPresetSession();
    session.step(+1);
    session.step(+1);
    session.undo();
    auto& bar = editor.getPresetBar();
    // The session was stepped directly and not through the bar's buttons, so the bar is brought up
    // to date before undo and redo are asked whether they take focus.
    bar.refresh();
    const std::vector<juce::Component*> order { &editor.getAttackSlider(),
                                                &editor.getSustainSlider(),
                                                &editor.getSpeedSlider(),
                                                &editor.getOutputSlider(),
                                                &editor.getBypassButton(),
                                                &editor.getTooltips().langSwitch,
                                                &editor.getManualButton(),
                                                &bar.getPreviousButton(),
                                                &bar.getNameButton(),
                                                &bar.getNextButton(),
                                                &bar.getSlotButton(PresetSession::slotA),
                                                &bar.getSlotButton(PresetSession::slotB),
                                                &bar.getUndoButton(),
                                                &bar.getRedoButton() };
    for (size_t i = 0; i < order.size(); ++i)
    {
        auto* control = order[i];
        SCOPED_TRACE(control->getTitle());
        EXPECT_TRUE(control->getWantsKeyboardFocus());
        EXPECT_FALSE(control->getMouseClickGrabsKeyboardFocus()) << "a click leaves the keys to the host";
        EXPECT_FALSE(control->keyPressed(juce::KeyPress(juce::KeyPress::tabKey)));
        EXPECT_FALSE(control->keyPressed(juce::KeyPress(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0)));
        const auto traverser = control->createKeyboardFocusTraverser();
        ASSERT_NE(traverser, nullptr);
        // Each control must lead to its exact neighbours, so a focusable component slipped in
        // between would fail too. Attack has no previous one and leads to Sustain; Redo, the last,
        // has no next.
        EXPECT_EQ(traverser->getNextComponent(control), i + 1 < order.size() ? order[i + 1] : nullptr);
        EXPECT_EQ(traverser->getPreviousComponent(control), i > 0 ? order[i - 1] : nullptr);
    }
}

// Each case starts from its own value, sends one key straight to the slider and expects the new
// value with exactly one gesture begun and ended.
TEST_F(AccessibilityTest, KeysMoveEachControlByItsStepsAsOneGestureAPress)
{
    struct KeyCase
    {
        const char* id;
        float start;
        int key;
        float expected;
    };
    // Arrows move the percentages by 1 and the page keys by 10; for the output the steps are 0.5
    // and 3 dB. From 95, a page up would give 105 and stops at 100. Home and End go to the ends of
    // the range, while Delete and Backspace restore the default, 50 for speed and 0 for the others
    // here.
    const KeyCase cases[] = {
        { ParamIds::attack, 0.0f, juce::KeyPress::upKey, 1.0f },
        { ParamIds::attack, 0.0f, juce::KeyPress::leftKey, -1.0f },
        { ParamIds::attack, 95.0f, juce::KeyPress::pageUpKey, 100.0f }, // held at the end of the range
        { ParamIds::attack, 40.0f, juce::KeyPress::homeKey, -100.0f },
        { ParamIds::attack, 40.0f, juce::KeyPress::deleteKey, 0.0f },   // the default, as a double-click
        { ParamIds::sustain, 0.0f, juce::KeyPress::pageDownKey, -10.0f },
        { ParamIds::sustain, 0.0f, juce::KeyPress::endKey, 100.0f },
        { ParamIds::speed, 50.0f, juce::KeyPress::rightKey, 51.0f },
        { ParamIds::speed, 80.0f, juce::KeyPress::backspaceKey, 50.0f },
        { ParamIds::outputTrim, 0.0f, juce::KeyPress::upKey, 0.5f },
        { ParamIds::outputTrim, 0.0f, juce::KeyPress::downKey, -0.5f },
        { ParamIds::outputTrim, 0.0f, juce::KeyPress::pageDownKey, -3.0f },
        { ParamIds::outputTrim, 0.0f, juce::KeyPress::homeKey, -24.0f },
        { ParamIds::outputTrim, -6.0f, juce::KeyPress::deleteKey, 0.0f },
    };

    VorlanPulvexEditor editor(processor);
    // The return type is spelled out because a lambda would otherwise deduce a slider by value. An
    // id that matches none of the first three gives the output slider, so a case for a new
    // parameter needs a branch here.
    const auto sliderFor = [&editor](const juce::String& id) -> ParameterSlider& {
        return id == ParamIds::attack    ? editor.getAttackSlider()
               : id == ParamIds::sustain ? editor.getSustainSlider()
               : id == ParamIds::speed   ? editor.getSpeedSlider()
                                         : editor.getOutputSlider();
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.id) + " from " + juce::String(c.start) + ", key " + juce::String(c.key));
        // The start value is set before the counter is listening, so only what the key press does
        // is counted. The counter lives for one case and starts again from zero in the next.
        setParameter(processor, c.id, c.start);
        GestureCounter gestures(*processor.parameters.getParameter(c.id));
        EXPECT_TRUE(sliderFor(c.id).keyPressed(juce::KeyPress(c.key)));
        EXPECT_FLOAT_EQ(parameterValue(processor, c.id), c.expected);
        EXPECT_EQ(gestures.begun, 1);
        EXPECT_EQ(gestures.ended, 1);
    }
}

TEST_F(AccessibilityTest, SpaceAndReturnSwitchAndOtherKeysGoToTheHost)
{
    VorlanPulvexEditor editor(processor);
    startInEnglish(editor);
    GestureCounter gestures(*processor.parameters.getParameter(ParamIds::bypass));
    auto& bypass = editor.getBypassButton();
    // Bypass starts off, so Space turns it on and Return turns it off again: two presses, two
    // gestures.
    EXPECT_TRUE(bypass.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    EXPECT_EQ(parameterValue(processor, ParamIds::bypass), 1.0f);
    EXPECT_TRUE(bypass.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(parameterValue(processor, ParamIds::bypass), 0.0f);
    EXPECT_EQ(gestures.begun, 2);
    EXPECT_EQ(gestures.ended, 2);

    auto& language = editor.getTooltips().langSwitch;
    EXPECT_TRUE(language.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    EXPECT_EQ(editor.getTooltips().getLanguage(), TipLanguage::Spanish);
    // The Spanish "a" between the limits shows that the slider's tooltip changed along with the
    // switch.
    EXPECT_TRUE(editor.getAttackSlider().getTooltip().startsWith("Attack, -100 a +100 %"));

    // Keys the window has no use for, such as a host's transport keys, are not taken.
    const float attackBefore = parameterValue(processor, ParamIds::attack);
    // Space works the buttons but means nothing to a slider, and the up arrow, which does move
    // one, must be refused while the command key is held.
    for (const auto& key : { juce::KeyPress(juce::KeyPress::spaceKey), juce::KeyPress('r'),
                             juce::KeyPress(juce::KeyPress::upKey, juce::ModifierKeys::commandModifier, 0) })
    {
        EXPECT_FALSE(editor.getAttackSlider().keyPressed(key)) << key.getTextDescription();
        EXPECT_FALSE(editor.getOutputSlider().keyPressed(key)) << key.getTextDescription();
    }
    // Buttons are as strict as sliders: a letter is refused, and so is Space with a modifier,
    // although plain Space switches the language.
    EXPECT_FALSE(bypass.keyPressed(juce::KeyPress('r')));
    EXPECT_FALSE(language.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey, juce::ModifierKeys::ctrlModifier, 0)));
    // Returning false is not enough: a slider could refuse a key and still have moved, so the
    // attack value is compared as well.
    EXPECT_EQ(parameterValue(processor, ParamIds::attack), attackBefore);
}

// The ring shows while focus came from the keyboard, and not when focus was moved there otherwise.
TEST_F(AccessibilityTest, FocusRingShowsOnlyForFocusFromTheKeyboard)
{
    VorlanPulvexEditor editor(processor);
    auto& attack = editor.getAttackSlider();
    using Cause = juce::Component::FocusChangeType;
    // Pairs each way of gaining focus with whether the ring should show; only the Tab key expects
    // it.
    for (const auto& [cause, shown] : { std::pair { Cause::focusChangedByTabKey, true },
                                        std::pair { Cause::focusChangedByMouseClick, false },
                                        std::pair { Cause::focusChangedDirectly, false } })
    {
        // The callback is called directly, as the editor is never put on screen here and could not
        // take real keyboard focus.
        attack.focusGained(cause);
        EXPECT_EQ(attack.showsFocusRing(), shown) << static_cast<int>(cause);
        // Losing focus clears the ring whatever the cause, here a mouse click even after Tab, and
        // leaves the slider without a ring for the next case.
        attack.focusLost(Cause::focusChangedByMouseClick);
        EXPECT_FALSE(attack.showsFocusRing());
    }
}
