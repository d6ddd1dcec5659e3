# JUCE's X11 code (7.0.5 and 8.0.4 alike) handles the display's events when the connection's socket
# is readable: in a plug-in, the host's run loop watches that socket for it. But a tick of the
# window's timer asks the X server questions (whether the window is viewable, whether a repaint has
# reached the screen), and Xlib, waiting for each answer, moves every event that came in meanwhile
# from the socket into its own queue. The socket is then empty, the host's loop sees nothing to do,
# and a click or key waits there until more data happens to arrive; each later tick drains the
# socket again. Seen in Ardour's VST3 window: a tick left 17 to 23 events queued, and a click on a
# value box was handled late, after the digits typed next had gone to Ardour. Here, whenever
# JUCE's window code leaves events queued, it posts a message that handles them at once.
# (cmake/juce-edits/EditedJuceSource.cmake says how an edit is made.)
set(pulvex_queued_events_handler_old [==[
    LinuxEventLoop::registerFdCallback (X11Symbols::getInstance()->xConnectionNumber (display),
                                        [this] (int)
                                        {
]==])
set(pulvex_queued_events_handler_new [==[
    // Edited in the build: the display's event handler is kept, so that events left in Xlib's
    // queue can be handled without the socket being readable.
    pulvexDisplayEvents = [this] (int)
                                        {
]==])
set(pulvex_queued_events_registered_old [==[
                                            } while (display != nullptr);
                                        });
]==])
set(pulvex_queued_events_registered_new [==[
                                            } while (display != nullptr);
                                        };
    LinuxEventLoop::registerFdCallback (X11Symbols::getInstance()->xConnectionNumber (display),
                                        [] (int fd) { pulvexDisplayEvents (fd); });
]==])
set(pulvex_queued_events_dispatch_old [==[
bool XWindowSystem::initialiseXDisplay()
]==])
set(pulvex_queued_events_dispatch_new [==[
// Edited in the build: the display's event handler, and a message that runs it once for events that
// a question to the server left in Xlib's queue.
static std::function<void (int)> pulvexDisplayEvents;

void pulvexHandleQueuedEventsSoon()
{
    static bool posted = false;
    auto* display = XWindowSystem::getInstance()->getDisplay();

    if (posted || display == nullptr || ! pulvexDisplayEvents)
        return;

    {
        XWindowSystemUtilities::ScopedXLock xLock;

        if (X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready) <= 0)
            return;
    }

    posted = true;
    MessageManager::callAsync ([]
    {
        posted = false;

        if (pulvexDisplayEvents)
            pulvexDisplayEvents (0);
    });
}

bool XWindowSystem::initialiseXDisplay()
]==])
set(pulvex_queued_events_released_old [==[
        LinuxEventLoop::unregisterFdCallback (X11Symbols::getInstance()->xConnectionNumber (display));
]==])
set(pulvex_queued_events_released_new [==[
        // Edited in the build: a message still queued finds no handler of a closed display.
        pulvexDisplayEvents = nullptr;
        LinuxEventLoop::unregisterFdCallback (X11Symbols::getInstance()->xConnectionNumber (display));
]==])
set(pulvex_queued_events_after_paint_old [==[
            repainter->performAnyPendingRepaintsNow();
]==])
set(pulvex_queued_events_after_paint_new [==[
        {
            repainter->performAnyPendingRepaintsNow();

            // Edited in the build: waiting for the server may have queued events.
            void pulvexHandleQueuedEventsSoon();
            pulvexHandleQueuedEventsSoon();
        }
]==])
set(pulvex_queued_events_edits pulvex_queued_events_handler pulvex_queued_events_registered
    pulvex_queued_events_dispatch pulvex_queued_events_released pulvex_queued_events_after_paint)
