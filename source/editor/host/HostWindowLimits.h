#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Gives the native window a host embeds the editor in the editor's smallest size, in that window's
// units (the host's scale included), so that the host and the window manager can read it there (on
// X11, as the window's size hints), and no largest size: larger, the editor centres its design.
// While the editor's corner grip is dragged, both are the size the grip asks for, so that a host
// which sizes its window by them follows the grip both ways; when the drag ends, they are as before,
// and the component holding the editor is asked to tell the host the window's size again.
// A window of its own, with a frame and limits of its own, is left alone.
class HostWindowLimits : private juce::ComponentListener, private juce::MouseListener
{
public:
    explicit HostWindowLimits(juce::AudioProcessorEditor& editor);
    ~HostWindowLimits() override;

    HostWindowLimits(const HostWindowLimits&) = delete;
    HostWindowLimits& operator=(const HostWindowLimits&) = delete;

private:
    void componentParentHierarchyChanged(juce::Component&) override;
    void componentMovedOrResized(juce::Component&, bool wasMoved, bool wasResized) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void update();

    juce::AudioProcessorEditor& editor;
    juce::Component* grip = nullptr;
    bool gripDragged = false;
    juce::ComponentBoundsConstrainer windowLimits;
    juce::ComponentPeer* givenTo = nullptr;
};
