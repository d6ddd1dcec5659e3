# JUCE's LV2 client (7.0.5 and 8.0.4 alike) leaves activate() empty: the processor is prepared once,
# at instantiation, and its envelopes, gain and ramps carry over a deactivation. LV2 asks activate()
# to reset everything that depends on the instance's history, and hosts rely on it (a deactivate and
# an activate flush a plug-in before an export, say). This edit prepares the processor again at every
# activation, at the rate and block length it was instantiated with, as a VST3 host's setActive does.
# (cmake/juce-edits/EditedJuceSource.cmake says how the edit is made.)
set(pulvex_activate_old [==[
    void activate() {}
]==])
set(pulvex_activate_new [==[
    // Edited in the build: every activation starts from a clean processor.
    void activate()
    {
        processor->prepareToPlay (processor->getSampleRate(), processor->getBlockSize());
    }
]==])
