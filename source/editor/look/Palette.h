#pragma once

#include <juce_graphics/juce_graphics.h>

// The fixed colours every part of the window draws with. The accents, which a plug-in of the suite
// chooses, are class-wide members of VorlanLookAndFeel.
namespace Palette
{
inline const juce::Colour bgDeep { 0xFF06070D };   // window background, tooltip body
inline const juce::Colour bgPanel { 0xFF0D0F18 };  // fields: combo box, menus, text boxes
inline const juce::Colour bgTrack { 0xFF11131A };  // fader track
inline const juce::Colour textDim { 0xFF7A87A3 };  // outlines, dim text, scale ticks, unlit segments
inline const juce::Colour textMain { 0xFFC9D2E0 }; // normal text
inline const juce::Colour recRed { 0xFFFF5A36 };   // activity dot, meters' red zone
} // namespace Palette
