#pragma once

#include "editor/look/VorlanLookAndFeel.h"

// The accents this plug-in of the suite draws with: light, main and middle blue-violet.
inline const AccentSet pulvexAccents { juce::Colour(0xFF9AA8FF), juce::Colour(0xFF4F5FE0), juce::Colour(0xFF7A8BF5) };
