#include "StateBlob.h"

#include <cmath>

namespace StateBlob
{
void replaceUnusableValues(juce::XmlElement& state, const juce::AudioProcessorValueTreeState& parameters)
{
    // The parameter state matches children by their id alone, whatever their tag.
    for (auto* param : state.getChildIterator())
    {
        const auto id = param->getStringAttribute("id");
        const auto* current = parameters.getRawParameterValue(id);
        if (current == nullptr || ! param->hasAttribute("value"))
            continue;

        if (! std::isfinite(static_cast<float>(param->getDoubleAttribute("value"))))
            param->setAttribute("value", static_cast<double>(current->load()));
    }
}
} // namespace StateBlob
