#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How many units of the native window a host embeds the editor in make one unit of the editor: the
// host's scale, which reaches the editor as a transform.
inline float editorScaleInWindow(const juce::Component& editor, juce::ComponentPeer& peer)
{
    return peer.getComponent().getLocalArea(&editor, juce::Rectangle<float>(0.0f, 0.0f, 1000.0f, 1000.0f)).getWidth() / 1000.0f;
}
