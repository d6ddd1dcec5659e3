# JUCE's LV2 client (7.0.5) speaks to its host in the display's pixels. suil's wrapper for GTK 3
# (jalv.gtk3, Audacity) takes every size the window asks for or states in its size hints as GTK's
# own units, and sets the window's size in them: on a desktop where GTK doubles its pixels, the
# window was given a place twice its size and drew in its top-left quarter. Here, in such a host,
# the client asks for sizes in the host's units, takes the sizes the host sets in them, states its
# size hints in them (the window's peer reads the factor from the "pulvexHostPixelsPerUnit"
# property), and draws at the host's scale where the host sends none of its own.
# (cmake/juce-edits/EditedJuceSource.cmake says how the edit is made.)
set(pulvex_lv2_gtk_units_header_old [==[
#include <fstream>
]==])
set(pulvex_lv2_gtk_units_header_new "#include <fstream>\n// Edited in the build: GTK's window scale.\n#include \"${PROJECT_SOURCE_DIR}/source/editor/host/GtkWindowScale.h\"\n")
set(pulvex_lv2_gtk_units_start_old [==[
        const auto bounds = getSizeToContainChild();
        setSize (bounds.getWidth(), bounds.getHeight());

        addAndMakeVisible (*editor);
]==])
set(pulvex_lv2_gtk_units_start_new [==[
        // Edited in the build: the units of the host's sizes, which the window's size hints use too.
        hostPixelsPerUnit = GtkWindowScale::ofWindow ((unsigned long) (uintptr_t) parent);
        getProperties().set ("pulvexHostPixelsPerUnit", hostPixelsPerUnit);

        const auto bounds = getSizeToContainChild();
        setOwnSize (bounds.getWidth(), bounds.getHeight());

        addAndMakeVisible (*editor);
]==])
set(pulvex_lv2_gtk_units_host_resize_old [==[
        const ScopedValueSetter<bool> scope (hostRequestedResize, true);
        setSize (width, height);
        return 0;
]==])
set(pulvex_lv2_gtk_units_host_resize_new [==[
        const ScopedValueSetter<bool> scope (hostRequestedResize, true);
        // Edited in the build: the host's size is in its own units.
        setOwnSize (width * hostPixelsPerUnit, height * hostPixelsPerUnit);
        return 0;
]==])
set(pulvex_lv2_gtk_units_resized_old [==[
    void resized() override
    {
]==])
set(pulvex_lv2_gtk_units_resized_new [==[
    void resized() override
    {
        // Edited in the build: a size this window did not set itself came from the host (suil's
        // GTK wrapper sets the window's size to its allocation), in the host's units.
        if (hostPixelsPerUnit > 1 && getLocalBounds().getBottomRight() != ownSize)
        {
            setOwnSize (getWidth() * hostPixelsPerUnit, getHeight() * hostPixelsPerUnit);
            return;
        }

]==])
set(pulvex_lv2_gtk_units_scale_old [==[
        return scaleFactor.hasValue() ? *scaleFactor : 1.0f;
]==])
set(pulvex_lv2_gtk_units_scale_new [==[
        // Edited in the build: without a scale from the host, a host that doubles its pixels
        // draws the window doubled as well (the editor takes 1 as the desktop's scale).
        return scaleFactor.hasValue() ? *scaleFactor : (float) hostPixelsPerUnit;
]==])
set(pulvex_lv2_gtk_units_request_old [==[
            fn (resizeFeature->handle, bounds.getWidth(), bounds.getHeight());

        setSize (bounds.getWidth(), bounds.getHeight());
]==])
set(pulvex_lv2_gtk_units_request_new [==[
            // Edited in the build: in the host's units, rounded up so that nothing is cut off.
            fn (resizeFeature->handle, (bounds.getWidth() + hostPixelsPerUnit - 1) / hostPixelsPerUnit,
                (bounds.getHeight() + hostPixelsPerUnit - 1) / hostPixelsPerUnit);

        setOwnSize (bounds.getWidth(), bounds.getHeight());
]==])
set(pulvex_lv2_gtk_units_members_old [==[
    bool hostRequestedResize = false;
]==])
set(pulvex_lv2_gtk_units_members_new [==[
    bool hostRequestedResize = false;

    // Edited in the build: the host's units, and the size this window last set itself.
    int hostPixelsPerUnit = 1;
    Point<int> ownSize;

    void setOwnSize (int width, int height)
    {
        ownSize = { width, height };
        setSize (width, height);
    }
]==])
set(pulvex_lv2_gtk_units_edits pulvex_lv2_gtk_units_header pulvex_lv2_gtk_units_start pulvex_lv2_gtk_units_host_resize
    pulvex_lv2_gtk_units_resized pulvex_lv2_gtk_units_scale pulvex_lv2_gtk_units_request pulvex_lv2_gtk_units_members)
