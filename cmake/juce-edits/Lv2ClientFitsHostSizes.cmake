# JUCE's LV2 client (7.0.5 and 8.0.4 alike) gives its editor the host's size through the editor's
# limits: a host that makes the window larger gets the editor at its largest in the top-left corner
# and black beside it. The editor here takes whatever size it is given and fits its own parts to it,
# so the client gives it the whole size. A host's size of nothing (0 x 0 or negative) and a scale of
# zero, less or not a number are no size and no scale: the last good ones stand.
# (cmake/juce-edits/EditedJuceSource.cmake says how the edit is made.)
set(pulvex_lv2_editor_whole_size_old [==[
            editor->setBoundsConstrained ({ localArea.getWidth(), localArea.getHeight() });
]==])
set(pulvex_lv2_editor_whole_size_new [==[
            // Edited in the build: the editor fits its parts to the whole size.
            editor->setBounds (0, 0, localArea.getWidth(), localArea.getHeight());
]==])
set(pulvex_lv2_host_size_checked_old [==[
        const ScopedValueSetter<bool> scope (hostRequestedResize, true);
        setSize (width, height);
        return 0;
]==])
set(pulvex_lv2_host_size_checked_new [==[
        // Edited in the build: a size of nothing is refused.
        if (width <= 0 || height <= 0)
            return 1;

        const ScopedValueSetter<bool> scope (hostRequestedResize, true);
        setSize (width, height);
        return 0;
]==])
set(pulvex_lv2_scale_option_checked_old [==[
            scaleFactor = *static_cast<const float*> (opt->value);
            updateScale();
]==])
set(pulvex_lv2_scale_option_checked_new [==[
            // Edited in the build: a scale of nothing is ignored.
            const auto newScale = *static_cast<const float*> (opt->value);

            if (! std::isfinite (newScale) || newScale <= 0.0f)
                continue;

            scaleFactor = newScale;
            updateScale();
]==])
set(pulvex_lv2_scale_at_start_checked_old [==[
    return parser.parseNumericOption<float> (scaleFactorOption);
]==])
set(pulvex_lv2_scale_at_start_checked_new [==[
    // Edited in the build: a scale of nothing is no scale.
    const auto scale = parser.parseNumericOption<float> (scaleFactorOption);

    if (scale.hasValue() && std::isfinite (*scale) && *scale > 0.0f)
        return scale;

    return {};
]==])
set(pulvex_lv2_size_edits pulvex_lv2_editor_whole_size pulvex_lv2_host_size_checked pulvex_lv2_scale_option_checked
    pulvex_lv2_scale_at_start_checked)
