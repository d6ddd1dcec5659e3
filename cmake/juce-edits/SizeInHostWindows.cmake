# JUCE's X11 windows (7.0.5 and 8.0.4 alike), as a plug-in's window inside a host's:
# - The window states its size limits in its X size hints, which the host's embedding code (suil's
#   wrappers for LV2 hosts) and the window manager read. JUCE writes the current size as both the
#   smallest and the largest there, then replaces the hints with the position and size alone at every
#   move, so a host learns no limits and takes the first size, or the last the grip made, as its
#   smallest. The limits are in the host's units where its toolkit counts several pixels as one. Here a window inside a host's that was given a constrainer (the editor gives its own)
#   states that constrainer's limits, and keeps stating them after every move.
# - A window inside a host's is never minimised as JUCE sees it, even while the host's window is
#   hidden or minimised: the window's own map state does not change. Here it counts as minimised
#   while it is not viewable (an ancestor is unmapped), so that Component::isShowing tells the editor
#   that nobody can see it.
# (cmake/juce-edits/EditedJuceSource.cmake says how an edit is made.)
set(pulvex_embedded_limits_stated_old [==[
        if ((peer.getStyleFlags() & ComponentPeer::windowIsResizable) == 0)
        {
]==])
set(pulvex_embedded_limits_stated_new [==[
        // Edited in the build: a window without a frame of its own that was given a constrainer
        // states its limits.
        if ((peer.getStyleFlags() & ComponentPeer::windowIsResizable) == 0 && peer.getConstrainer() == nullptr)
        {
]==])
set(pulvex_embedded_limits_kept_old [==[
            X11Symbols::getInstance()->xSetWMNormalHints (display, windowH, hints.get());
        }

        const auto nativeWindowBorder = [&]() -> BorderSize<int>
]==])
set(pulvex_embedded_limits_kept_new [==[
            X11Symbols::getInstance()->xSetWMNormalHints (display, windowH, hints.get());
        }

        // Edited in the build: the limits stated again, which the position and size replaced, and
        // sent at once, as a host may read them before this window's events are next handled.
        if ((peer->getStyleFlags() & ComponentPeer::windowIsResizable) == 0 && peer->getConstrainer() != nullptr)
        {
            updateConstraints (windowH, *peer);
            X11Symbols::getInstance()->xFlush (display);
        }

        const auto nativeWindowBorder = [&]() -> BorderSize<int>
]==])
set(pulvex_embedded_window_hidden_old [==[
    bool isMinimised() const override
    {
        return XWindowSystem::getInstance()->isMinimised (windowH);
    }
]==])
set(pulvex_embedded_window_hidden_new [==[
    bool isMinimised() const override
    {
        // Edited in the build: a window inside a host's is out of sight while it is not viewable.
        if (parentWindow != 0)
        {
            XWindowAttributes attributes {};
            XWindowSystemUtilities::ScopedXLock xLock;

            if (X11Symbols::getInstance()->xGetWindowAttributes (XWindowSystem::getInstance()->getDisplay(), windowH, &attributes))
            {
                // Waiting for the answer may have queued events (cmake/juce-edits/QueuedEventsInHostLoops.cmake).
                void pulvexHandleQueuedEventsSoon();
                pulvexHandleQueuedEventsSoon();
                return attributes.map_state != IsViewable;
            }
        }

        return XWindowSystem::getInstance()->isMinimised (windowH);
    }
]==])
set(pulvex_embedded_limits_restated_old [==[
        return constrainer != nullptr
            && (styleFlags & (windowHasTitleBar | windowIsResizable)) == (windowHasTitleBar | windowIsResizable)
            && ! isKioskMode();
]==])
set(pulvex_embedded_limits_restated_new [==[
        // Edited in the build: a window inside a host's that was given a constrainer restates its
        // limits whenever the host moves or maps it, as a framed window does.
        return constrainer != nullptr
            && (parentWindow != 0
                || ((styleFlags & (windowHasTitleBar | windowIsResizable)) == (windowHasTitleBar | windowIsResizable)
                    && ! isKioskMode()));
]==])
set(pulvex_embedded_size_stated_old [==[
            hints->max_height = jmax (1, (int) (factor * c->getMaximumHeight()) - topAndBottom);
            hints->flags = PMinSize | PMaxSize;
]==])
set(pulvex_embedded_size_stated_new [==[
            hints->max_height = jmax (1, (int) (factor * c->getMaximumHeight()) - topAndBottom);
            hints->flags = PMinSize | PMaxSize;

            // Edited in the build: a window inside a host's also states the size it has now, which
            // the host takes as the size it prefers (a grip's new size, say).
            if ((peer.getStyleFlags() & ComponentPeer::windowIsResizable) == 0)
            {
                const auto size = peer.getBounds() * factor;
                hints->base_width  = jmax (1, size.getWidth());
                hints->base_height = jmax (1, size.getHeight());
                hints->flags |= PBaseSize;
            }
]==])
set(pulvex_embedded_bounds_always_set_old [==[
        if (bounds != correctedNewBounds || fullScreen != isNowFullScreen)
]==])
set(pulvex_embedded_bounds_always_set_new [==[
        // Edited in the build: a window inside a host's that was given a constrainer is set even to
        // the bounds it has, so that setting them again states new limits.
        if (bounds != correctedNewBounds || fullScreen != isNowFullScreen || (parentWindow != 0 && constrainer != nullptr))
]==])
set(pulvex_embedded_limits_in_host_units_old [==[
            const auto factor       = peer.getPlatformScaleFactor();
]==])
set(pulvex_embedded_limits_in_host_units_new [==[
            // Edited in the build: in the units of a host's toolkit that counts several pixels as
            // one, as the LV2 client finds it (cmake/juce-edits/Lv2ClientInGtkUnits.cmake).
            const auto hostUnit = (int) peer.getComponent().getProperties().getWithDefault ("pulvexHostPixelsPerUnit", 1);
            const auto factor       = peer.getPlatformScaleFactor() / (double) jmax (1, hostUnit);
]==])
set(pulvex_size_in_host_window_edits pulvex_embedded_limits_in_host_units pulvex_embedded_limits_stated pulvex_embedded_limits_kept
    pulvex_embedded_limits_restated pulvex_embedded_size_stated pulvex_embedded_bounds_always_set
    pulvex_embedded_window_hidden)
