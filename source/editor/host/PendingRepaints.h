#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// On Windows, JUCE's window only invalidates what was asked to repaint, and draws it when the system
// sends a paint message; the system sends that only when nothing else waits in the thread's queue.
// In a host whose message thread is never idle (a loaded two-core machine under Wine did it: about
// a hundred posted messages a second, no paint message for minutes), the window stays as first drawn
// and a menu it opens never shows, although every click and key is handled. Each tick of the window
// therefore draws what waits in this plug-in's own windows (the window, its menus and dialogs) at
// once, as JUCE does itself while a drag goes on. Elsewhere JUCE draws on its own timer already.
inline void drawPendingRepaintsNow()
{
#if JUCE_WINDOWS
    // Drawing may run messages that close a window, so the count is read again each time.
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* peer = juce::ComponentPeer::getPeer(i))
            peer->performAnyPendingRepaintsNow();
#endif
}
