#include "StateBlob.h"

#include <cmath>
#include <string_view>

namespace StateBlob
{
namespace
{
constexpr juce::uint32 magic = 0x21324356; // "VC2!" read as a little-endian number
constexpr int headerSize = 8;

// True when "<?" occurs in the text other than as the XML declaration at its very start.
bool hasInnerProcessingInstruction(const char* text, int size)
{
    const std::string_view view(text, static_cast<size_t>(size));
    size_t from = 0;
    if (view.substr(0, 5) == "<?xml")
    {
        from = view.find("?>");
        if (from == std::string_view::npos)
            return true;
    }
    return view.find("<?", from) != std::string_view::npos;
}
} // namespace

std::unique_ptr<juce::XmlElement> parse(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerSize)
        return nullptr;

    const auto* bytes = static_cast<const char*>(data);
    if (juce::ByteOrder::littleEndianInt(bytes) == magic)
    {
        const auto length = static_cast<int>(juce::ByteOrder::littleEndianInt(bytes + 4));
        const int textSize = std::min(length, sizeInBytes - headerSize);
        if (length > 0
            && (! juce::CharPointer_UTF8::isValidString(bytes + headerSize, textSize)
                || hasInnerProcessingInstruction(bytes + headerSize, textSize)))
            return nullptr;
    }
    return juce::AudioProcessor::getXmlFromBinary(data, sizeInBytes);
}

namespace
{
void removeRepeatedAttributes(juce::XmlElement& element)
{
    juce::StringArray names, values;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (! names.contains(element.getAttributeName(i)))
        {
            names.add(element.getAttributeName(i));
            values.add(element.getAttributeValue(i));
        }
    if (names.size() == element.getNumAttributes())
        return;

    element.removeAllAttributes();
    for (int i = 0; i < names.size(); ++i)
        element.setAttribute(names[i], values[i]);
}
} // namespace

void makeUsable(juce::XmlElement& state, const juce::AudioProcessorValueTreeState& parameters)
{
    removeRepeatedAttributes(state);

    // The parameter state matches children by their id alone, whatever their tag.
    for (auto* param : state.getChildIterator())
    {
        removeRepeatedAttributes(*param);

        const auto* current = parameters.getRawParameterValue(param->getStringAttribute("id"));
        if (current == nullptr || ! param->hasAttribute("value"))
            continue;

        if (! std::isfinite(static_cast<float>(param->getDoubleAttribute("value"))))
            param->setAttribute("value", static_cast<double>(current->load()));
    }
}

void writeCurrentValues(juce::AudioProcessorValueTreeState& parameters)
{
    for (auto* parameter : parameters.processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter))
        {
            auto child = parameters.state.getChildWithProperty("id", withId->paramID);
            if (child.isValid())
                child.setProperty("value", parameters.getRawParameterValue(withId->paramID)->load(), nullptr);
        }
}
} // namespace StateBlob
