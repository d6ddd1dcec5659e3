#pragma once

#include "editor/host/HostFrameFollowsGrip.h"
#include "editor/host/HostWindowLimits.h"
#include "editor/manual/ManualButton.h"
#include "editor/host/WindowKeyboardFocus.h"
#include "editor/controls/ParameterSlider.h"
#include "editor/controls/ParameterToggle.h"
#include "editor/presets/PresetBar.h"
#include "editor/meters/PulvexView.h"
#include "editor/look/ScaledImageCache.h"
#include "editor/meters/VorlanLadderMeter.h"
#include "editor/look/VorlanLookAndFeel.h"
#include "processor/VorlanPulvexProcessor.h"
#include "editor/tips/VorlanTooltips.h"
#include "editor/meters/VorlanVuArc.h"
#include "editor/host/WindowFit.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// The plug-in window: knobs, fader and bypass in a hardware frame, the meters and the history
// view, fed from the processor 30 times a second, with hover tips in English or Spanish.
class VorlanPulvexEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    static constexpr int timerPeriodMs = 33;
    static constexpr int initialWidth = 960, initialHeight = 540;
    static constexpr WindowFit::Limits sizeLimits { 800, 480, 1700, 1000 };

    explicit VorlanPulvexEditor(VorlanPulvexProcessor&);
    ~VorlanPulvexEditor() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    // The host's scale; where it sends none (1), the desktop's. A scale of nothing is ignored.
    void setScaleFactor(float hostScale) override;

    // One tick of the window's polling: the history, the help text, the meters. While the window is
    // on the screen but out of sight (minimised, or hidden by its host), the tick only drains the
    // analysis feed and paints nothing.
    void timerCallback() override;

    // The window is on the screen but nobody can see it.
    bool isOutOfSight() const;

    // The window's parts, for inspection and for driving it as a user would.
    ParameterSlider& getAttackSlider() noexcept { return attackKnob.slider; }
    ParameterSlider& getSustainSlider() noexcept { return sustainKnob.slider; }
    ParameterSlider& getSpeedSlider() noexcept { return speedKnob.slider; }
    ParameterSlider& getOutputSlider() noexcept { return outputSlider; }
    ParameterToggle& getBypassButton() noexcept { return bypassButton; }
    const juce::Label& getHelpLabel() const noexcept { return helpLabel; }
    PulvexView& getHistoryView() noexcept { return historyView; }
    VorlanLadderMeter& getLadderMeter() noexcept { return ladderMeter; }
    VorlanVuArc& getVuArc() noexcept { return vuArc; }
    VorlanTooltips& getTooltips() noexcept { return tooltips; }
    PresetBar& getPresetBar() noexcept { return presetBar; }
    ManualButton& getManualButton() noexcept { return manualButton; }

    // The four section panels painted behind the controls.
    struct Panels
    {
        juce::Rectangle<int> header, history, knobs, output;
    };
    Panels getPanels() const noexcept { return { headerArea, historyArea, knobsArea, outputArea }; }

    // How the window's parts are laid out in the size the host gave the window.
    const WindowFit& getFit() const noexcept { return fit; }

private:
    struct Knob
    {
        ParameterSlider slider;
        juce::Label label;
    };

    void setupKnob(Knob& knob, const juce::String& parameterId, const juce::String& caption, const juce::String& title);
    static void layoutKnob(Knob& knob, juce::Rectangle<int> area, int maxSize);
    void updateHelpText();
    void layoutPresetBar();
    void paintFrame(juce::Graphics& g);
    std::vector<juce::Component*> parts();

    VorlanPulvexProcessor& processorRef;
    const float desktopScale;
    VorlanLookAndFeel lookAndFeel;
    juce::Image wordmarkImage;
    juce::Image dogImage;

    juce::Rectangle<int> headerArea, historyArea, knobsArea, outputArea, titleArea;
    // The last size that was a size, and how the parts fit it.
    WindowFit fit { { initialWidth, initialHeight }, {} };

    // What paintFrame draws never changes at a given size: it is drawn once per size and display
    // scale, and each repaint copies it, so that the meters and the history view, repainted on every
    // tick, cost no more than themselves.
    ScaledImageCache frameCache;

    PulvexView historyView;
    Knob attackKnob, sustainKnob, speedKnob;
    juce::Label helpLabel;
    // The language and width helpLabel's lines were last broken for; -1: not yet.
    int helpLanguage = -1;
    int helpTextWidth = 0;
    juce::Label outputLabel;
    ParameterSlider outputSlider;
    ParameterToggle bypassButton;
    VorlanLadderMeter ladderMeter;
    VorlanVuArc vuArc;
    PresetBar presetBar;
    ManualButton manualButton;
    VorlanTooltips tooltips; // after every component it registers, so that it goes first
    WindowKeyboardFocus keyboardFocus { *this };
    HostWindowLimits hostWindowLimits { *this };
    HostFrameFollowsGrip hostFrame { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VorlanPulvexEditor)
};
