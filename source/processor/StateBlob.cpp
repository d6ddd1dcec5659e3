#include "processor/StateBlob.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <string_view>

namespace StateBlob
{
namespace
{
constexpr juce::uint32 magic = 0x21324356; // "VC2!" read as a little-endian number
constexpr int headerSize = 8;

// True when the bytes are well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing
// above U+10FFFF. The framework's own check lets overlong forms through; its reader decodes them to
// names that it then writes back as bytes that are not UTF-8, so that a state saved after such a
// restore could not be loaded again.
bool isWellFormedUtf8(const unsigned char* text, int size)
{
    for (int i = 0; i < size;)
    {
        const unsigned char lead = text[i];
        int length = 1;
        unsigned char low = 0x80, high = 0xbf; // the allowed range of the first continuation byte
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xc2 && lead <= 0xdf)
            length = 2;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            length = 4;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }
        else
            return false;

        if (length > size - i)
            return false;
        for (int k = 1; k < length; ++k)
        {
            const unsigned char c = text[i + k];
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xbf))
                return false;
        }
        i += length;
    }
    return true;
}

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

// True when a numeric character reference ("&#" then decimal digits, or "&#x" then hexadecimal
// digits, then ";") is not well formed. The framework's reader steps past the end of its text
// after a hexadecimal reference that runs to the end of the text.
bool hasIllFormedCharacterReference(const char* text, int size)
{
    const auto isDecimal = [](char c) { return c >= '0' && c <= '9'; };
    const auto isHexadecimal = [&](char c) { return isDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };

    for (int i = 0; i + 1 < size; ++i)
    {
        if (text[i] != '&' || text[i + 1] != '#')
            continue;
        int k = i + 2;
        const bool hexadecimal = k < size && (text[k] == 'x' || text[k] == 'X');
        if (hexadecimal)
            ++k;
        const int digitsStart = k;
        while (k < size && (hexadecimal ? isHexadecimal(text[k]) : isDecimal(text[k])))
            ++k;
        if (k == digitsStart || k == size || text[k] != ';')
            return true;
    }
    return false;
}

// True when the text, up to its first zero byte (all that the framework's reader sees), holds
// markup that this plug-in never writes and the framework's reader mishandles:
// - an entity reference other than the five predefined ones or a character reference: the reader
//   keeps an unknown one as text, without its ";", and when that text starts with "<" parses it
//   again as markup, stepping past its end;
// - "<!" other than a comment: a document type declaration, whose entities the reader expands, or
//   a CDATA section.
bool hasMarkupNeverWritten(const char* text, int size)
{
    const auto* zero = static_cast<const char*>(std::memchr(text, 0, static_cast<size_t>(size)));
    const std::string_view view(text, zero != nullptr ? static_cast<size_t>(zero - text) : static_cast<size_t>(size));
    const auto startsWithIgnoringCase = [&](size_t at, std::string_view word) {
        if (view.size() - at < word.size())
            return false;
        for (size_t k = 0; k < word.size(); ++k)
            if (std::tolower(static_cast<unsigned char>(view[at + k])) != word[k])
                return false;
        return true;
    };

    for (size_t i = 0; i < view.size(); ++i)
    {
        if (view[i] == '&')
        {
            const size_t next = i + 1;
            const bool known = (next < view.size() && view[next] == '#') || startsWithIgnoringCase(next, "amp;")
                               || startsWithIgnoringCase(next, "lt;") || startsWithIgnoringCase(next, "gt;")
                               || startsWithIgnoringCase(next, "quot;") || startsWithIgnoringCase(next, "apos;");
            if (! known)
                return true;
        }
        else if (view[i] == '<' && startsWithIgnoringCase(i + 1, "!") && ! startsWithIgnoringCase(i + 1, "!--"))
            return true;
    }
    return false;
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
            && (! isWellFormedUtf8(reinterpret_cast<const unsigned char*>(bytes + headerSize), textSize)
                || hasInnerProcessingInstruction(bytes + headerSize, textSize)
                || hasIllFormedCharacterReference(bytes + headerSize, textSize)
                || hasMarkupNeverWritten(bytes + headerSize, textSize)))
            return nullptr;
    }
    return juce::AudioProcessor::getXmlFromBinary(data, sizeInBytes);
}

namespace
{
// True when the text holds an exponent of more than nine significant digits. JUCE's number reader
// keeps the exponent in an int, which then overflows (undefined behaviour); any such value is out of
// every parameter's range, or zero, and is treated as not a usable number.
bool exponentOverflowsReader(const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p == 'e' || *p == 'E')
        {
            auto digits = p + 1;
            if (*digits == '+' || *digits == '-')
                ++digits;
            while (*digits == '0')
                ++digits;
            int significant = 0;
            for (; digits.isDigit(); ++digits)
                ++significant;
            if (significant > 9)
                return true;
        }
    return false;
}

// The plug-in's parameters by their ids, in the byte order of the ids.
std::map<juce::String, juce::RangedAudioParameter*> parametersById(const juce::AudioProcessorValueTreeState& parameters)
{
    std::map<juce::String, juce::RangedAudioParameter*> byId;
    for (auto* parameter : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            byId[ranged->paramID] = ranged;
    return byId;
}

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
    std::map<juce::String, juce::XmlElement*> lastWithId;
    for (auto* child : state.getChildIterator())
    {
        removeRepeatedAttributes(*child);
        const auto id = child->getStringAttribute("id");
        if (parameters.getParameter(id) != nullptr)
            lastWithId[id] = child;
    }

    for (int i = state.getNumChildElements(); --i >= 0;)
    {
        auto* child = state.getChildElement(i);
        const auto found = lastWithId.find(child->getStringAttribute("id"));
        if (found != lastWithId.end() && found->second != child)
            state.removeChildElement(child, true);
    }

    // In the order of their ids, as the framework appends the parameters a document leaves out.
    for (const auto& [id, parameter] : parametersById(parameters))
    {
        const auto found = lastWithId.find(id);
        auto* child = found != lastWithId.end() ? found->second : state.createNewChildElement("PARAM");
        if (found == lastWithId.end())
            child->setAttribute("id", id);

        const auto current = static_cast<double>(parameters.getRawParameterValue(id)->load());
        if (exponentOverflowsReader(child->getStringAttribute("value")))
            child->setAttribute("value", current);
        if (! child->hasAttribute("value"))
            child->setAttribute("value", found == lastWithId.end()
                                             ? current
                                             : static_cast<double>(parameter->convertFrom0to1(parameter->getDefaultValue())));
        else if (! std::isfinite(static_cast<float>(child->getDoubleAttribute("value"))))
            child->setAttribute("value", current);
    }
}

juce::MemoryBlock withoutParameter(const juce::MemoryBlock& state, const char* parameterId)
{
    auto xml = parse(state.getData(), static_cast<int>(state.getSize()));
    if (xml == nullptr)
        return state;
    for (int i = xml->getNumChildElements(); --i >= 0;)
        if (xml->getChildElement(i)->getStringAttribute("id") == parameterId)
            xml->removeChildElement(xml->getChildElement(i), true);
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary(*xml, result);
    return result;
}
} // namespace StateBlob
