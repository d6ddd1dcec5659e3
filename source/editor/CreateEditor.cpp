// The processor's editor factory lives with the editor, so that the processor's own code never
// includes the window's.
#include "editor/VorlanPulvexEditor.h"

juce::AudioProcessorEditor* VorlanPulvexProcessor::createEditor()
{
    return new VorlanPulvexEditor(*this);
}

bool VorlanPulvexProcessor::hasEditor() const
{
    return true;
}
