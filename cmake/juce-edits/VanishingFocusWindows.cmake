# JUCE's windows (7.0.5 and 8.0.4 alike) ask whether they have the keyboard by walking up the X
# window tree from the window that has it, which is often another program's: a host's splash or
# progress window, closing just as the plug-in's window opens. Destroyed between two requests, it
# answers the walk with a BadWindow error (request 15, X_QueryTree). JUCE forgives X errors only in
# a program of its own; in a plug-in the error goes to the host's handler, and a GTK 2 host's ends
# the process: Ardour 7 died so, right after the plug-in's window appeared. Here the walk's queries
# keep their errors to themselves: a window that is gone is simply no parent.
# (cmake/juce-edits/EditedJuceSource.cmake says how an edit is made.)
set(pulvex_vanishing_focus_trap_old [==[
bool XWindowSystem::isParentWindowOf (::Window windowH, ::Window possibleChild) const
{
]==])
set(pulvex_vanishing_focus_trap_new [==[
// Edited in the build: the query of a window that may be another program's and may be gone, with
// any error on this connection meanwhile caught rather than passed to the process's handler (in a
// plug-in, the host's). Errors on other connections still go to that handler.
namespace PulvexVanishingWindows
{
    static ::Display* queriedDisplay = nullptr;
    static XErrorHandler handlerOutside = nullptr;

    static int errorDuringQuery (::Display* errorDisplay, XErrorEvent* error)
    {
        return errorDisplay == queriedDisplay ? 0 : handlerOutside (errorDisplay, error);
    }

    static Status queryTree (::Display* display, ::Window window, ::Window* root, ::Window* parent,
                             ::Window** children, uint32* numChildren)
    {
        queriedDisplay = display;
        handlerOutside = X11Symbols::getInstance()->xSetErrorHandler (errorDuringQuery);
        const auto result = X11Symbols::getInstance()->xQueryTree (display, window, root, parent, children, numChildren);
        X11Symbols::getInstance()->xSetErrorHandler (handlerOutside);
        queriedDisplay = nullptr;
        return result;
    }
}

bool XWindowSystem::isParentWindowOf (::Window windowH, ::Window possibleChild) const
{
]==])
set(pulvex_vanishing_focus_query_old [==[
    const auto result = X11Symbols::getInstance()->xQueryTree (display, possibleChild, &root, &parent, &windowList, &windowListSize);
]==])
set(pulvex_vanishing_focus_query_new [==[
    const auto result = PulvexVanishingWindows::queryTree (display, possibleChild, &root, &parent, &windowList, &windowListSize);
]==])
set(pulvex_vanishing_focus_edits pulvex_vanishing_focus_trap pulvex_vanishing_focus_query)
