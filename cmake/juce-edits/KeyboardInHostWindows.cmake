# JUCE's windows (7.0.5 and 8.0.4 alike) drop a request for the keyboard focus that comes while their
# window does not have the system's keyboard focus, and give the focus back to the component that had
# it before once the window gets it. A window manager moves the keyboard to a plug-in's host window
# and back around every click, so a click that opens a text field (a value box under a knob, the name
# in the "Save as..." dialog) loses that race: the typing goes to the knob focused before. This edit
# keeps the request: the component that asked last takes the focus when its window gets the keyboard.
# (cmake/juce-edits/EditedJuceSource.cmake says how the edit is made.)
set(pulvex_focus_request_kept_file components/juce_Component.cpp)
set(pulvex_focus_request_kept_old [==[
        peer->grabFocus();

        if (! peer->isFocused() || currentlyFocusedComponent == this)
            return;
]==])
set(pulvex_focus_request_kept_new [==[
        peer->grabFocus();

        // Edited in the build: a window without the keyboard yet remembers who asked for it.
        if (! peer->isFocused())
        {
            componentAwaitingWindowFocus = safePointer;
            return;
        }

        componentAwaitingWindowFocus = nullptr;

        if (currentlyFocusedComponent == this)
            return;
]==])
set(pulvex_focus_request_store_file components/juce_Component.cpp)
set(pulvex_focus_request_store_old [==[
void Component::takeKeyboardFocus (]==])
set(pulvex_focus_request_store_new [==[
// Edited in the build: the component that last asked for the keyboard focus while its window did
// not have the keyboard (the module's unit compiles the window peers' code after this file).
static WeakReference<Component> componentAwaitingWindowFocus;

void Component::takeKeyboardFocus (]==])
set(pulvex_focus_request_granted_file windows/juce_ComponentPeer.cpp)
set(pulvex_focus_request_granted_old [==[
void ComponentPeer::handleFocusGain()
{
]==])
set(pulvex_focus_request_granted_new [==[
void ComponentPeer::handleFocusGain()
{
    // Edited in the build: a component of this window that took the focus since the window lost
    // the keyboard (a click, while the loss and this gain were still queued) keeps it.
    if (component.hasKeyboardFocus (true))
        return;

    // Edited in the build: the component of this window that asked for the keyboard while the
    // window lacked it takes the focus now, in place of the one that had it before.
    if (auto* awaiting = componentAwaitingWindowFocus.get(); awaiting != nullptr && component.isParentOf (awaiting))
    {
        componentAwaitingWindowFocus = nullptr;
        lastFocusedComponent = awaiting;
    }

]==])

# An X11 window embedded in a host's hands the keys it does not use to the window it is embedded in,
# as Debian's LV2 hosts (suil) expect; JUCE's windows drop them. After a click in the plug-in's
# window the system's keyboard stays there, so the host never saw Space again (its transport). This
# edit sends a key that no component used, and its release, to the window the host gave the plug-in.
# Some hosts hand such a key straight back (suil passes keys its wrapper gets to the plug-in): a key
# that comes back is dropped whole, or the two would pass it to and fro for ever.
set(pulvex_unused_key_passed_old [==[
    if (keyPressed)
        peer->handleKeyPress (keyCode, unicodeChar);
}
]==])
set(pulvex_unused_key_passed_new [==[
    // Edited in the build: a key that no component used goes to the host's window.
    if (keyPressed && ! peer->handleKeyPress (keyCode, unicodeChar))
        passUnusedKeyToHost (peer, keyEvent);
}
]==])
set(pulvex_unused_key_dispatched_old [==[
        case KeyPressEventType:     handleKeyPressEvent        (peer, event.xkey);                     break;
        case KeyRelease:            handleKeyReleaseEvent      (peer, event.xkey);                     break;
]==])
set(pulvex_unused_key_dispatched_new [==[
        // Edited in the build: a key passed to the host that comes back is dropped.
        case KeyPressEventType:
            if (! cameBackFromHost (event.xkey))
                handleKeyPressEvent (peer, event.xkey);
            break;
        case KeyRelease:
            if (! cameBackFromHost (event.xkey))
            {
                handleKeyReleaseEvent (peer, event.xkey);
                passReleaseOfKeyPassedToHost (peer, event.xkey);
            }
            break;
]==])
set(pulvex_unused_key_sender_old [==[
void XWindowSystem::handleWindowMessage (LinuxComponentPeer* peer, XEvent& event) const
{
]==])
set(pulvex_unused_key_sender_new [==[
// Edited in the build: the keys a plug-in's window did not use, sent on to the window the host
// embedded it in (a window of its own, with no host, keeps them). The last few sent are kept, to
// know them when a host hands them back.
static bool keysPassedToHost[256] {};
static XKeyEvent keysLastPassedToHost[16] {};
static size_t keysEverPassedToHost = 0;

static bool cameBackFromHost (const XKeyEvent& keyEvent)
{
    if (! keyEvent.send_event)
        return false;

    for (const auto& passed : keysLastPassedToHost)
        if (passed.type == keyEvent.type && passed.keycode == keyEvent.keycode && passed.time == keyEvent.time
            && passed.state == keyEvent.state)
            return true;

    return false;
}

static void sendKeyToHost (LinuxComponentPeer* peer, XKeyEvent keyEvent)
{
    const auto host = peer->getParentWindow();

    if (host == 0)
        return;

    keyEvent.window = host;
    keyEvent.subwindow = None;
    keyEvent.send_event = True;
    keysLastPassedToHost[keysEverPassedToHost++ % std::size (keysLastPassedToHost)] = keyEvent;
    XWindowSystemUtilities::ScopedXLock xLock;
    auto* x = X11Symbols::getInstance();
    x->xSendEvent (keyEvent.display, host, True, keyEvent.type == KeyPressEventType ? KeyPressMask : KeyReleaseMask,
                   reinterpret_cast<XEvent*> (&keyEvent));
    x->xFlush (keyEvent.display);
}

static void passUnusedKeyToHost (LinuxComponentPeer* peer, const XKeyEvent& keyEvent)
{
    keysPassedToHost[keyEvent.keycode & 0xff] = peer->getParentWindow() != 0;
    sendKeyToHost (peer, keyEvent);
}

static void passReleaseOfKeyPassedToHost (LinuxComponentPeer* peer, const XKeyEvent& keyEvent)
{
    if (std::exchange (keysPassedToHost[keyEvent.keycode & 0xff], false))
        sendKeyToHost (peer, keyEvent);
}

void XWindowSystem::handleWindowMessage (LinuxComponentPeer* peer, XEvent& event) const
{
]==])
