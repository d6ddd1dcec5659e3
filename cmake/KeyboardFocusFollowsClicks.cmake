# JUCE's windows (7.0.5 and 8.0.4 alike) drop a request for the keyboard focus that comes while their
# window does not have the system's keyboard focus, and give the focus back to the component that had
# it before once the window gets it. A window manager moves the keyboard to a plug-in's host window
# and back around every click, so a click that opens a text field (a value box under a knob, the name
# in the "Save as..." dialog) loses that race: the typing goes to the knob focused before. This edit
# keeps the request: the component that asked last takes the focus when its window gets the keyboard.
# (cmake/EditedJuceSource.cmake says how the edit is made.)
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

function(pulvex_use_keyboard_focus_that_follows_clicks)
    pulvex_compile_edited_juce_module(MODULE juce_gui_basics
        PURPOSE "a request for the keyboard focus kept until the window gets the keyboard"
        EDITS pulvex_focus_request_kept pulvex_focus_request_store pulvex_focus_request_granted)
endfunction()
