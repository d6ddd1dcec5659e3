#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The processor's parameter state uses JUCE timers and the message manager, so every test program
// runs with JUCE initialised on its main thread.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
