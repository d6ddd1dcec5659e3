# JUCE's VST3 view (7.0.5 and 8.0.4 alike) applies any size and any content scale a host sends. A
# size of nothing (0 x 0 or negative) would leave the editor with no room, and a scale of zero, less or
# not a number would make it vanish or fill it with nonsense: the view refuses both, and the last good
# size and scale stand. (cmake/juce-edits/EditedJuceSource.cmake says how the edit is made.)
set(pulvex_vst3_host_size_checked_old [==[
        tresult PLUGIN_API onSize (ViewRect* newSize) override
        {
]==])
set(pulvex_vst3_host_size_checked_new [==[
        tresult PLUGIN_API onSize (ViewRect* newSize) override
        {
            // Edited in the build: a size of nothing is refused.
            if (newSize != nullptr && (newSize->getWidth() <= 0 || newSize->getHeight() <= 0))
                return kResultFalse;

]==])
set(pulvex_vst3_scale_checked_old [==[
            applyScaleFactor (scaleFactor.withHost (scaleToApply));
]==])
set(pulvex_vst3_scale_checked_new [==[
            // Edited in the build: a scale of nothing is refused.
            if (! std::isfinite (scaleToApply) || scaleToApply <= 0.0)
                return kResultFalse;

            applyScaleFactor (scaleFactor.withHost (scaleToApply));
]==])
set(pulvex_vst3_size_edits pulvex_vst3_host_size_checked pulvex_vst3_scale_checked)
