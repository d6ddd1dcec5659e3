#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Makes the host's own window follow the editor's corner grip, where the host embeds the editor in
// an X11 window. The format's resize request alone does not get there in every host: suil's GTK 2
// wrapper (Ardour's LV2) grows no further than the first size, its GTK 3 wrapper (jalv.gtk3) never
// shrinks, and its Qt wrapper (jalv.qt5) lets the plug-in's window outgrow the host's, which cuts it
// off. So while the grip is dragged, the host's top-level window is asked, through the window
// manager as a user's drag of its frame would ask, to change by as much as the editor does; each
// host then sizes the plug-in's window as it does for such a drag. A window of its own, and other
// systems, where the format's request works, are left alone.
class HostFrameFollowsGrip : private juce::ComponentListener, private juce::MouseListener
{
public:
    explicit HostFrameFollowsGrip(juce::AudioProcessorEditor& editor);
    ~HostFrameFollowsGrip() override;

    HostFrameFollowsGrip(const HostFrameFollowsGrip&) = delete;
    HostFrameFollowsGrip& operator=(const HostFrameFollowsGrip&) = delete;

private:
    struct Drag;

    void componentParentHierarchyChanged(juce::Component&) override;
    void componentMovedOrResized(juce::Component&, bool wasMoved, bool wasResized) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void watchGrip();

    juce::AudioProcessorEditor& editor;
    juce::Component* grip = nullptr;
    std::unique_ptr<Drag> drag;
};
