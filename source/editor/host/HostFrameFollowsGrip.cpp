#include "editor/host/HostFrameFollowsGrip.h"

#include "editor/host/EditorScaleInWindow.h"

#if JUCE_LINUX || JUCE_BSD
    #include <X11/Xlib.h>

    #include <algorithm>
#endif

#if JUCE_LINUX || JUCE_BSD
// One drag of the grip: a connection of its own to the X server, the host's top-level window, and
// both sizes, in the screen's pixels, as the drag began.
struct HostFrameFollowsGrip::Drag
{
    ::Display* display = nullptr;
    ::Window topLevel = 0;
    int topWidth = 0, topHeight = 0;
    juce::Rectangle<int> editorStart; // in the editor's own units
    float scale = 1.0f;               // the screen's pixels per unit of the editor

    ~Drag()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    // The window the window manager manages (it carries WM_STATE), above the given one; else the
    // root window's child, on a desktop without a window manager.
    static ::Window topLevelAbove(::Display* display, ::Window window)
    {
        const Atom state = XInternAtom(display, "WM_STATE", True);
        for (::Window current = window;;)
        {
            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(display, current, &root, &parent, &children, &count) == 0)
                return 0;
            if (children != nullptr)
                XFree(children);
            if (parent == 0 || parent == root)
                return current == window ? 0 : current;
            if (state != None)
            {
                int propertyCount = 0;
                if (Atom* properties = XListProperties(display, parent, &propertyCount))
                {
                    const bool managed = std::find(properties, properties + propertyCount, state) != properties + propertyCount;
                    XFree(properties);
                    if (managed)
                        return parent;
                }
            }
            current = parent;
        }
    }
};
#else
struct HostFrameFollowsGrip::Drag
{
};
#endif

HostFrameFollowsGrip::HostFrameFollowsGrip(juce::AudioProcessorEditor& e) : editor(e)
{
    editor.addComponentListener(this);
}

HostFrameFollowsGrip::~HostFrameFollowsGrip()
{
    editor.removeComponentListener(this);
    if (grip != nullptr)
        grip->removeMouseListener(this);
}

// The grip exists once the editor is made resizable, after this was made.
void HostFrameFollowsGrip::watchGrip()
{
    if (grip == editor.resizableCorner.get())
        return;
    if (grip != nullptr)
        grip->removeMouseListener(this);
    grip = editor.resizableCorner.get();
    if (grip != nullptr)
        grip->addMouseListener(this, false);
}

void HostFrameFollowsGrip::componentParentHierarchyChanged(juce::Component&)
{
    watchGrip();
}

void HostFrameFollowsGrip::mouseDown(const juce::MouseEvent&)
{
    drag.reset();
#if JUCE_LINUX || JUCE_BSD
    auto* peer = editor.getPeer();
    if (peer == nullptr || (peer->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar) != 0)
        return;
    auto next = std::make_unique<Drag>();
    next->display = XOpenDisplay(nullptr);
    if (next->display == nullptr)
        return;
    next->topLevel = Drag::topLevelAbove(next->display, reinterpret_cast<::Window>(peer->getNativeHandle()));
    XWindowAttributes attributes {};
    if (next->topLevel == 0 || XGetWindowAttributes(next->display, next->topLevel, &attributes) == 0)
        return;
    next->topWidth = attributes.width;
    next->topHeight = attributes.height;
    next->editorStart = editor.getLocalBounds();
    // The host's scale and the desktop's, from the editor's units to the screen's pixels.
    next->scale = editorScaleInWindow(editor, *peer) * static_cast<float>(peer->getPlatformScaleFactor());
    drag = std::move(next);
#endif
}

// The last size once more, when the drag ends: a host may have lowered its window's smallest size
// only on the plug-in's request, after the window manager applied the old one.
void HostFrameFollowsGrip::mouseUp(const juce::MouseEvent& event)
{
    mouseDrag(event);
    drag.reset();
}

void HostFrameFollowsGrip::componentMovedOrResized(juce::Component&, bool, bool)
{
    watchGrip();
}

// The size the grip asks for (as the grip itself works it out, within the editor's limits), not the
// size the editor has: a host that puts the editor back at its old size must not undo the drag.
void HostFrameFollowsGrip::mouseDrag(const juce::MouseEvent& event)
{
#if JUCE_LINUX || JUCE_BSD
    if (drag == nullptr)
        return;
    const auto* limits = editor.getConstrainer();
    const int wanted = juce::jlimit(limits->getMinimumWidth(), limits->getMaximumWidth(),
                                    drag->editorStart.getWidth() + event.getDistanceFromDragStartX());
    const int wantedHeight = juce::jlimit(limits->getMinimumHeight(), limits->getMaximumHeight(),
                                          drag->editorStart.getHeight() + event.getDistanceFromDragStartY());
    const int width = drag->topWidth + juce::roundToInt(static_cast<float>(wanted - drag->editorStart.getWidth()) * drag->scale);
    const int height = drag->topHeight + juce::roundToInt(static_cast<float>(wantedHeight - drag->editorStart.getHeight()) * drag->scale);
    if (width > 0 && height > 0)
    {
        XResizeWindow(drag->display, drag->topLevel, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
        XFlush(drag->display);
    }
#else
    juce::ignoreUnused(event);
#endif
}
