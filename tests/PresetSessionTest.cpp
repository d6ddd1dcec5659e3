// What the window's preset bar does to the settings, without the window: loading and stepping
// through presets, the changed mark, A and B, undo and redo, and saving, renaming and deleting the
// user's presets; what the host hears of each (one gesture per parameter), and what it does not get
// recorded (its own automation).

#include "presets/FactoryPresets.h"
#include "presets/PresetSession.h"
#include "processor/ParameterIds.h"
#include "processor/StateBlob.h"
#include "support/PresetFixtures.h"

#include <gtest/gtest.h>

namespace
{
// What a host hears of the parameters: each gesture and each value, per parameter.
struct HostView : juce::AudioProcessorListener
{
    // The destructor still calls the processor, so the view must be destroyed before it. The
    // stepping test makes the view a local while the fixture owns the processor, which gives that
    // order.
    explicit HostView(juce::AudioProcessor& p) : processor(p) { processor.addListener(this); }
    ~HostView() override { processor.removeListener(this); }

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override
    {
        // Hosts record automation between the begin and end of a gesture, so a value sent outside
        // one fails here, whatever the test itself checks.
        EXPECT_TRUE(open[index]) << "parameter " << index << " changed outside a gesture";
        ++changes[index];
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        EXPECT_FALSE(open[index]) << "a gesture of parameter " << index << " began inside another";
        open[index] = true;
        ++gestures[index];
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        // Catches an end without a begin, and a second end for the same gesture.
        EXPECT_TRUE(open[index]);
        open[index] = false;
    }

    juce::AudioProcessor& processor;
    // Keyed by parameter index. Reading an index not seen before inserts false here and 0 in the
    // counters, so no setup is needed and a parameter that stayed silent reads as 0.
    std::map<int, bool> open;
    std::map<int, int> gestures, changes;
};

// Bridges the two ways of naming a parameter: listener callbacks give an index, the tests an ID.
// The ID must exist, because the looked-up pointer is used unchecked.
int indexOf(VorlanPulvexProcessor& processor, const char* id)
{
    return processor.parameters.getParameter(id)->getParameterIndex();
}

// The result has to stand apart from the live parameters: the A and B test holds one across
// several switches and compares it later.
PresetValues valuesOf(VorlanPulvexProcessor& processor)
{
    return PresetValues::of(processor.parameters);
}

// A drag of one control in the window: a gesture holding several moves.
void drag(VorlanPulvexProcessor& processor, const char* id, std::initializer_list<float> through)
{
    // The values passed in are in the parameter's own units, while the host call takes 0 to 1. An
    // attack of 61 in the range -100 to 100 is sent as 161 / 200 = 0.805.
    auto* parameter = processor.parameters.getParameter(id);
    parameter->beginChangeGesture();
    for (const float value : through)
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    parameter->endChangeGesture();
}

// Each test gets a fresh fixture. The order of the members matters: the session is built from the
// folders and the processor's parameters, so both must be declared before it, and they are then
// also destroyed after it.
class PresetSessionTest : public testing::Test
{
protected:
    // Returns a copy of the first entry with exactly this name. A miss marks the test as failed
    // but does not stop it, so the caller goes on with an empty entry.
    PresetEntry factory(const char* name)
    {
        for (const auto& entry : session.getCatalogue().getEntries())
            if (entry.name == name)
                return entry;
        ADD_FAILURE() << "no preset " << name;
        return {};
    }

    TemporaryPresetFolders temporary;
    VorlanPulvexProcessor processor;
    PresetSession session { processor.parameters, temporary.folders, PULVEX_VST3_PROCESSOR_CLASS_ID };
    const PresetValues defaults = PresetValues::defaultsOf(processor.parameters);
    // Index 1 must be "Punchy Kick", one step after "Default": the tests compare these values both
    // after a single step forward and after loading by that name.
    const PresetValues punchy = PresetValues::of(factoryPresets[1]);
};
} // namespace

TEST_F(PresetSessionTest, LoadingAndSteppingSetEachChangedParameterInOneGestureAndUndoAsOneStep)
{
    EXPECT_EQ(session.getDisplayName(), "Default"); // a fresh instance matches the factory "Default"
    HostView host(processor);
    session.step(+1);
    EXPECT_EQ(session.getDisplayName(), "Punchy Kick");
    EXPECT_TRUE(valuesOf(processor).matches(punchy));
    // Each of these four has to differ between the two presets, or its count would be 0. The
    // counts are read before the next step because they add up over the life of the view.
    for (const auto* id : { ParamIds::attack, ParamIds::sustain, ParamIds::speed, ParamIds::outputTrim })
    {
        EXPECT_EQ(host.gestures[indexOf(processor, id)], 1) << id;
        EXPECT_EQ(host.changes[indexOf(processor, id)], 1) << id;
    }
    EXPECT_EQ(host.gestures[indexOf(processor, ParamIds::bypass)], 0) << "an unchanged parameter is left alone";

    session.step(-1);
    EXPECT_EQ(session.getDisplayName(), "Default");
    session.step(-1); // round the end
    EXPECT_EQ(session.getDisplayName(), factoryPresets.back().name);

    // Three loads, three steps back to where it began.
    for (int i = 0; i < 3; ++i)
        session.undo();
    // The undos go from the last preset to "Default", to "Punchy Kick", and to the start. Nothing
    // may be left then, which shows that the several parameter gestures of one load did not become
    // steps of their own.
    EXPECT_FALSE(session.canUndo());
    EXPECT_TRUE(valuesOf(processor).matches(defaults));
    session.redo();
    EXPECT_EQ(session.getDisplayName(), "Punchy Kick");
    EXPECT_TRUE(valuesOf(processor).matches(punchy));
}

TEST_F(PresetSessionTest, ADragIsOneStepAndTheHostsAutomationIsNoneButMarksThePresetChanged)
{
    session.load(factory("Punchy Kick"));
    drag(processor, ParamIds::attack, { 61.0f, 65.0f, 70.0f, 72.0f });
    EXPECT_EQ(session.getDisplayName(), "Punchy Kick *");

    session.undo();
    // 60 is the preset's own attack. Landing on 61, 65 or 70 would mean that single moves had been
    // recorded.
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::attack), 60.0f) << "the whole drag goes back at once";
    EXPECT_EQ(session.getDisplayName(), "Punchy Kick");

    setParameter(processor, ParamIds::sustain, 30.0f); // automation: no gesture
    EXPECT_EQ(session.getDisplayName(), "Punchy Kick *");
    session.undo(); // undoes the load, not the automation
    // The drag is already undone, so the load is the newest step left and attack goes from 60 to
    // 0. That no further undo remains shows that the sustain change added none.
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::attack), 0.0f);
    EXPECT_FALSE(session.canUndo());
    session.redo();
    session.redo();
    // The first redo brings back the load, the second the drag, ending on its last value, 72. The
    // automation came between undoing the drag and this point, so it must not have cleared the
    // steps to redo.
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::attack), 72.0f);
    EXPECT_FALSE(session.canRedo());

    // A new change drops what could be redone.
    session.undo();
    // The undo just before leaves the attack drag waiting to be redone; without it the check below
    // would pass with nothing to drop.
    drag(processor, ParamIds::speed, { 10.0f });
    EXPECT_FALSE(session.canRedo());
}

TEST_F(PresetSessionTest, ABKeepsTwoSettingsAndItsSwitchesUndo)
{
    session.load(factory("Punchy Kick"));
    session.switchToSlot(PresetSession::slotB); // B starts as a copy of A
    EXPECT_EQ(session.getActiveSlot(), PresetSession::slotB);
    EXPECT_TRUE(valuesOf(processor).matches(punchy));
    drag(processor, ParamIds::attack, { 10.0f });
    // Punchy Kick with attack at 10: the settings B must bring back after each visit to A.
    const auto b = valuesOf(processor);

    session.switchToSlot(PresetSession::slotA);
    EXPECT_TRUE(valuesOf(processor).matches(punchy));
    // The name and its changed mark belong to the slot: A is still the plain preset although B was
    // edited.
    EXPECT_EQ(session.getDisplayName(), "Punchy Kick");
    session.switchToSlot(PresetSession::slotB);
    EXPECT_TRUE(valuesOf(processor).matches(b));
    EXPECT_EQ(session.getDisplayName(), "Punchy Kick *");

    session.undo(); // the switch to B
    EXPECT_EQ(session.getActiveSlot(), PresetSession::slotA);
    EXPECT_TRUE(valuesOf(processor).matches(punchy));
    session.redo();
    EXPECT_EQ(session.getActiveSlot(), PresetSession::slotB);
    EXPECT_TRUE(valuesOf(processor).matches(b));

    session.copySlot(PresetSession::slotA, PresetSession::slotB); // into the live slot: A's values now
    EXPECT_TRUE(valuesOf(processor).matches(punchy));
    // Dragged after the last switch, so the copy that follows must take the parameters as they
    // stand now, not as they were when B was entered. Seeing -9 again in A proves it.
    drag(processor, ParamIds::outputTrim, { -9.0f });
    session.copySlot(PresetSession::slotB, PresetSession::slotA); // from the live slot: nothing audible changes
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::outputTrim), -9.0f);
    session.switchToSlot(PresetSession::slotA);
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::outputTrim), -9.0f);
}

TEST_F(PresetSessionTest, AfterARestoreTheNameIsThePresetTheStateMatchesOrCustom)
{
    // Starting from a different preset ensures that the name expected below cannot be left over
    // from before the restore.
    session.load(factory("Loop Punch"));
    const auto& kick = factoryPresets[1];
    const auto kickState = stateWith(kick.attack, kick.sustain, kick.speed, kick.outputDb);
    processor.setStateInformation(kickState.getData(), static_cast<int>(kickState.getSize()));
    // The session is told only after the processor has taken the new state, since the name is
    // found by comparing the current values with the presets.
    session.noteStateRestored();
    EXPECT_EQ(session.getDisplayName(), "Punchy Kick");

    const auto odd = stateWith(1.0f, 2.0f, 3.0f, 4.0f);
    processor.setStateInformation(odd.getData(), static_cast<int>(odd.getSize()));
    session.noteStateRestored();
    EXPECT_EQ(session.getDisplayName(), "Custom");
    session.resetToDefault();
    EXPECT_EQ(session.getDisplayName(), "Default");
    EXPECT_TRUE(valuesOf(processor).matches(defaults));
    // The reset is a step like a load, and undoing it returns to the restored values that match no
    // preset.
    session.undo();
    EXPECT_EQ(session.getDisplayName(), "Custom");
}

TEST_F(PresetSessionTest, SavesRenamesAndDeletesTheUsersPresets)
{
    drag(processor, ParamIds::attack, { 33.0f });
    const auto name = juce::String::fromUTF8("Kick: \"big\" / tight?");
    ASSERT_EQ(session.saveAs(name, savedState(processor)), "");
    const auto file = temporary.folders.user.getChildFile("Kick_ _big_ _ tight_.vstpreset");
    ASSERT_TRUE(file.existsAsFile());
    EXPECT_EQ(session.getDisplayName(), name);

    // What hosts need: the class ID, the state, an (empty) controller state and the meta information.
    juce::MemoryBlock data;
    ASSERT_TRUE(file.loadFileAsData(data));
    const auto contents = Vst3PresetFile::read(data, PULVEX_VST3_PROCESSOR_CLASS_ID);
    ASSERT_EQ(contents.error, "");
    EXPECT_EQ(contents.name, name);
    EXPECT_EQ(contents.componentState, StateBlob::withoutParameter(savedState(processor), ParamIds::bypass));
    EXPECT_FALSE(contents.componentState.toString().contains("\"bypass\"")) << "a preset holds no bypass";
    const auto chunks = presetChunks(data);
    EXPECT_EQ(chunks.count("Comp"), 1u);
    EXPECT_EQ(chunks.count("Info"), 1u);
    ASSERT_EQ(chunks.count("Cont"), 1u);
    EXPECT_EQ(chunks.at("Cont"), 0);

    session.getCatalogue().scanNow();
    auto mine = session.getLoadedUserPreset();
    ASSERT_TRUE(mine.has_value());
    EXPECT_EQ(mine->name, name);
    EXPECT_EQ(session.rename(*mine, "Kick 2"), "");
    EXPECT_FALSE(file.exists());
    EXPECT_TRUE(temporary.folders.user.getChildFile("Kick 2.vstpreset").existsAsFile());
    EXPECT_EQ(session.getDisplayName(), "Kick 2");

    session.getCatalogue().scanNow();
    mine = session.getLoadedUserPreset();
    ASSERT_TRUE(mine.has_value());
    EXPECT_EQ(session.remove(*mine), "");
    EXPECT_FALSE(mine->file.exists());
    EXPECT_EQ(session.getDisplayName(), "Custom");
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::attack), 33.0f) << "deleting a preset changes no setting";
}

TEST_F(PresetSessionTest, AFolderThatCannotBeWrittenSaysSoAndLosesNothing)
{
    // The preset folder's place is taken by a file, so no folder can be made there.
    temporary.folders.user.getParentDirectory().createDirectory();
    // The parent folder is created first because writing this file needs it.
    ASSERT_TRUE(temporary.folders.user.replaceWithText("in the way"));
    drag(processor, ParamIds::sustain, { -40.0f });
    const auto before = valuesOf(processor);

    const auto error = session.saveAs("Mine", savedState(processor));
    EXPECT_TRUE(error.contains(temporary.folders.user.getFullPathName())) << error;
    EXPECT_TRUE(valuesOf(processor).matches(before));
    // The failed save must not leave the session carrying the name "Mine".
    EXPECT_EQ(session.getDisplayName(), "Custom");
    // A name of only blanks is refused with its own message even though the folder is blocked too,
    // so the name is checked before any writing.
    EXPECT_EQ(session.saveAs(" \t", savedState(processor)), "A preset needs a name.");
}

// Comparing presets while bypassed stays bypassed: loading, stepping, A/B and Reset leave the switch
// as it is, a switch marks no preset as changed, and a preset saved while bypassed loads as it finds
// the switch. Undo still takes a click on the switch back, and only that.
TEST_F(PresetSessionTest, PresetsABAndResetLeaveBypassAsItIs)
{
    const auto bypassed = [&] { return parameterValue(processor, ParamIds::bypass) > 0.5f; };
    session.load(factory("Punchy Kick"));
    drag(processor, ParamIds::bypass, { 1.0f });
    EXPECT_EQ(session.getDisplayName(), "Punchy Kick") << "bypass is no change to the preset";

    session.step(+1);
    EXPECT_TRUE(bypassed()) << "stepping";
    session.switchToSlot(PresetSession::slotB);
    drag(processor, ParamIds::attack, { 10.0f });
    session.switchToSlot(PresetSession::slotA);
    EXPECT_TRUE(bypassed()) << "A/B";
    session.copySlot(PresetSession::slotB, PresetSession::slotA);
    EXPECT_TRUE(bypassed()) << "copying B into A";
    session.resetToDefault();
    EXPECT_TRUE(bypassed()) << "reset";
    EXPECT_EQ(session.getDisplayName(), "Default");

    ASSERT_EQ(session.saveAs("Bypassed", savedState(processor)), "");
    drag(processor, ParamIds::bypass, { 0.0f });
    session.getCatalogue().scanNow();
    const auto saved = session.getLoadedUserPreset();
    ASSERT_TRUE(saved.has_value()) << "a preset without bypass is offered";
    session.load(*saved);
    EXPECT_FALSE(bypassed()) << "a preset saved while bypassed";

    // Back through the steps (loading the preset already loaded was none): the switch moves only
    // where it was clicked.
    session.undo(); // the click that released it
    EXPECT_TRUE(bypassed());
    for (int i = 0; i < 5; ++i) // reset, copy, switch to A, drag in B, switch to B
        session.undo();
    EXPECT_TRUE(bypassed());
    session.undo(); // the step to the next preset
    EXPECT_TRUE(bypassed());
    EXPECT_EQ(session.getDisplayName(), "Punchy Kick");
    session.undo(); // the click that engaged it
    EXPECT_FALSE(bypassed());
    session.redo();
    EXPECT_TRUE(bypassed());
}

// The manual promises the last 100 steps: the 101st change drops the oldest.
TEST_F(PresetSessionTest, UndoKeepsTheLast100Steps)
{
    for (int step = 1; step <= 101; ++step)
        drag(processor, ParamIds::attack, { static_cast<float>(step - 50) });
    int undone = 0;
    for (; session.canUndo(); ++undone)
        session.undo();
    EXPECT_EQ(undone, 100);
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::attack), -49.0f) << "back to the first change, not before it";
}
