#pragma once

// The scale the user's desktop asks windows to be drawn at, for a window whose host sends no scale
// of its own. On Linux, JUCE gives a plug-in's window no desktop scale at all; this reads the X
// resource Xft.dpi, which desktops set with their scale (96 dots per inch is a scale of 1). GDK_SCALE
// is left to the host: GTK scales its own window by it, but suil, which embeds the plug-in's window
// in GTK hosts, sizes that window in GTK's unscaled units, so a plug-in that scaled itself by it
// would be squeezed. 1 where nothing sensible is said, and on other systems, where JUCE applies the
// system's scale itself.
namespace DesktopScale
{
float read();

// The scale a resource of Xft.dpi gives, in quarters, within 1 to 4; 1 for nothing sensible.
float fromXftDpi(double dotsPerInch);
} // namespace DesktopScale
