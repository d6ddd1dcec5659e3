#include "editor/host/HostWindowLimits.h"

#include "editor/host/EditorScaleInWindow.h"
#include "editor/host/HostSizeRestatement.h"

HostWindowLimits::HostWindowLimits(juce::AudioProcessorEditor& e) : editor(e)
{
    windowLimits.setSizeLimits(0, 0, 0, 0);
    editor.addComponentListener(this);
}

HostWindowLimits::~HostWindowLimits()
{
    editor.removeComponentListener(this);
    if (grip != nullptr)
        grip->removeMouseListener(this);
    if (givenTo != nullptr && juce::ComponentPeer::isValidPeer(givenTo) && givenTo->getConstrainer() == &windowLimits)
        givenTo->setConstrainer(nullptr);
}

void HostWindowLimits::componentParentHierarchyChanged(juce::Component&)
{
    update();
}

// A host's scale reaches the editor as a transform, which comes with a new size; so does the grip.
void HostWindowLimits::componentMovedOrResized(juce::Component&, bool, bool wasResized)
{
    if (wasResized)
        update();
}

void HostWindowLimits::mouseDown(const juce::MouseEvent&)
{
    gripDragged = true;
    update();
}

void HostWindowLimits::mouseUp(const juce::MouseEvent&)
{
    gripDragged = false;
    update();
    // The limits are back to the editor's own; a host that read the drag's may read them again only
    // when told the window's size.
    if (auto* holder = editor.getParentComponent())
        holder->postCommandMessage(HostSizeRestatement::commandId);
}

namespace
{
constexpr int noLargestSize = 32767; // the largest an X window can be
} // namespace

void HostWindowLimits::update()
{
    // The grip exists once the editor is made resizable, after this was made.
    if (grip != editor.resizableCorner.get())
    {
        if (grip != nullptr)
            grip->removeMouseListener(this);
        grip = editor.resizableCorner.get();
        if (grip != nullptr)
            grip->addMouseListener(this, false);
    }

    auto* peer = editor.getPeer();
    const bool ours = peer != nullptr && peer == givenTo && juce::ComponentPeer::isValidPeer(givenTo);
    if (! ours && givenTo != nullptr && juce::ComponentPeer::isValidPeer(givenTo) && givenTo->getConstrainer() == &windowLimits)
        givenTo->setConstrainer(nullptr);
    if (! ours)
        givenTo = nullptr;

    const bool embedded = peer != nullptr && (peer->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar) == 0
                          && (peer->getConstrainer() == nullptr || peer->getConstrainer() == &windowLimits);
    if (! embedded)
        return;

    const float scale = editorScaleInWindow(editor, *peer);
    const auto scaled = [scale](int size) { return juce::roundToInt(static_cast<float>(size) * scale); };
    const auto& limits = *editor.getConstrainer();
    const auto size = editor.getLocalBounds();
    const int minWidth = scaled(gripDragged ? size.getWidth() : limits.getMinimumWidth());
    const int minHeight = scaled(gripDragged ? size.getHeight() : limits.getMinimumHeight());
    // No largest size outside a drag: the embedding code of LV2 hosts (suil's) only holds the
    // window at it and centres it in a host window that grows on, with the host's background around
    // it; the editor centres its design on its own chassis instead.
    const int maxWidth = gripDragged ? scaled(size.getWidth()) : noLargestSize;
    const int maxHeight = gripDragged ? scaled(size.getHeight()) : noLargestSize;
    if (ours && minWidth == windowLimits.getMinimumWidth() && minHeight == windowLimits.getMinimumHeight()
        && maxWidth == windowLimits.getMaximumWidth() && maxHeight == windowLimits.getMaximumHeight())
        return;

    windowLimits.setSizeLimits(minWidth, minHeight, maxWidth, maxHeight);
    peer->setConstrainer(&windowLimits);
    givenTo = peer;
    peer->setBounds(peer->getBounds(), peer->isFullScreen()); // states them now
}
