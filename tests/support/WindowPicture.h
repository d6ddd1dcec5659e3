#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class VorlanPulvexEditor;

// A picture of the plug-in window of a live processor, after some seconds of the drum-like test
// signal with the window's timer ticking as it would, drawn the way the window draws itself.
namespace WindowPicture
{
struct Settings
{
    int width = 960, height = 540;
    bool spanish = false;
    double seconds = 3.0;
    float attack = 60.0f, sustain = -30.0f, speed = 50.0f, trim = 0.0f;
    bool bypass = false;
    float scale = 1.0f; // pixels per point: 2 draws the window as a display of twice the density shows it
    bool attackFocusedFromKeyboard = false; // as after Tab reached the attack knob: with its focus ring
    juce::String preset;   // a factory preset loaded from the preset bar, over the values above
    bool presetMenu = false; // with the preset bar's menu open
    bool saveDialog = false; // with the preset bar's "Save as..." dialog open
    // One part of the window alone, for a picture that explains it: the whole window, or one of the
    // four panels, or the footer below them.
    enum class Part { whole, header, history, knobs, output, footer };
    Part part = Part::whole;
};

// A part by its name ("header", "history", "knobs", "output", "footer"); nothing for another name.
std::optional<Settings::Part> partNamed(const juce::String& name);

// The window's language comes from a suite settings file in a temporary home folder (where the
// platform lets that folder be redirected), so that the user's own choice is neither used nor changed.
juce::Image render(const Settings& settings);

// The name a picture of these settings goes by: "pulvex-960x540-en", "pulvex-960x540-en-focus",
// "pulvex-960x540-en-menu", "pulvex-960x540-en-save".
juce::String nameOf(const Settings& settings);

// The most one tick of the window's timer marks for repainting: the history view, both meters and
// the bypass toggle.
juce::RectangleList<int> tickRegions(VorlanPulvexEditor& editor);

// The areas a component (and, through it, its children) asks to have repainted while the action
// runs, as its peer would get them: recorded by the component's own repaint hook, in its coordinates.
template <typename Action>
juce::RectangleList<int> repaintsAskedFor(juce::Component& component, Action&& action)
{
    struct Recorder : juce::CachedComponentImage
    {
        explicit Recorder(juce::Component& c) : recorded(c) {}
        void paint(juce::Graphics&) override {}
        bool invalidateAll() override
        {
            areas.add(recorded.getLocalBounds());
            return false;
        }
        bool invalidate(const juce::Rectangle<int>& area) override
        {
            areas.add(area);
            return false;
        }
        void releaseResources() override {}

        juce::Component& recorded;
        juce::RectangleList<int> areas;
    };
    auto* recorder = new Recorder(component);
    component.setCachedComponentImage(recorder); // the component owns it, and repaints itself whole
    recorder->areas.clear();
    action();
    const auto areas = recorder->areas;
    component.setCachedComponentImage(nullptr);
    return areas;
}
} // namespace WindowPicture
