#include "presets/Vst3PresetFile.h"

#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/vstpresetfile.h>

#include <string>
#include <string_view>

namespace Vst3PresetFile
{
namespace
{
using Steinberg::Vst::PresetFile;

juce::String classIdOf(const PresetFile& file)
{
    Steinberg::char8 text[32 + 1] = {}; // the SDK writes class IDs as 32 hexadecimal digits
    file.getClassID().toString(text);
    return juce::String(text);
}

// The meta information as the SDK's preset attribute keys name it; XML-escaped values.
juce::String metaInfo(const Identity& identity)
{
    juce::XmlElement root("MetaInfo");
    const auto add = [&root](const char* id, const juce::String& value, bool writeProtected) {
        auto* attribute = root.createNewChildElement("Attr");
        attribute->setAttribute("id", id);
        attribute->setAttribute("value", value);
        attribute->setAttribute("type", "string");
        if (writeProtected)
            attribute->setAttribute("flags", "writeProtected");
    };
    add("MediaType", "VstPreset", true);
    add("PlugInCategory", "Fx", true);
    add("PlugInName", identity.pluginName, true);
    add("Name", identity.name, false);
    add("MusicalInstrument", identity.category, false);
    return root.toString(juce::XmlElement::TextFormat().withoutHeader().singleLine());
}
Contents failure(const juce::String& error)
{
    Contents contents;
    contents.error = error;
    return contents;
}

// Text between quotes in the meta information, with XML's escapes turned back into characters; a
// reference that does not name a character is dropped.
juce::String unescaped(std::string_view text)
{
    juce::String result;
    for (size_t at = 0; at < text.size();)
    {
        const auto end = text[at] == '&' ? text.find(';', at) : std::string_view::npos;
        if (end == std::string_view::npos)
        {
            const auto next = std::min(text.find('&', at + 1), text.size());
            result += juce::String::fromUTF8(text.data() + at, static_cast<int>(next - at));
            at = next;
            continue;
        }
        const auto name = text.substr(at + 1, end - at - 1);
        static const std::pair<std::string_view, const char*> named[] = {
            { "amp", "&" }, { "lt", "<" }, { "gt", ">" }, { "quot", "\"" }, { "apos", "'" }
        };
        for (const auto& [entity, character] : named)
            if (name == entity)
                result += character;
        if (name.size() > 1 && name[0] == '#')
        {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const auto digits = juce::String(std::string(name.substr(hex ? 2 : 1)));
            const bool wellFormed = digits.isNotEmpty() && digits.length() <= 8
                                    && digits.containsOnly(hex ? "0123456789abcdefABCDEF" : "0123456789");
            const auto code = wellFormed ? (hex ? digits.getHexValue64() : digits.getLargeIntValue()) : 0;
            if (code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff))
                result += juce::String::charToString(static_cast<juce::juce_wchar>(code));
        }
        at = end + 1;
    }
    return result;
}

// The value of the meta information's Attr element with that id, as the SDK writes them
// (<Attr id="Name" value="..." type="string"/>), or nothing. Read here rather than by an XML reader,
// since a damaged preset may hold anything there, malformed UTF-8 included.
juce::String attributeValue(std::string_view metaInfo, std::string_view id)
{
    const auto key = "id=\"" + std::string(id) + "\"";
    for (auto at = metaInfo.find("<Attr "); at != std::string_view::npos; at = metaInfo.find("<Attr ", at + 1))
    {
        const auto element = metaInfo.substr(at, metaInfo.find('>', at) - at);
        const auto valueAt = element.find(" value=\"");
        if (element.find(" " + key) == std::string_view::npos || valueAt == std::string_view::npos)
            continue;
        const auto start = valueAt + 8;
        const auto close = element.find('"', start);
        if (close != std::string_view::npos)
            return unescaped(element.substr(start, close - start));
    }
    return {};
}

// Whether a chunk the list names lies wholly inside the file's bytes.
bool liesInside(const Steinberg::Vst::PresetFile::Entry& entry, const juce::MemoryBlock& data)
{
    const auto size = static_cast<juce::int64>(data.getSize());
    return entry.offset >= 0 && entry.size >= 0 && entry.offset <= size && entry.size <= size - entry.offset;
}

// The name and category that the meta information gives, where it is there and is well-formed UTF-8;
// a preset without them stays usable.
void readMetaInfo(const PresetFile& file, const juce::MemoryBlock& data, Contents& contents)
{
    const auto* entry = file.getEntry(Steinberg::Vst::kMetaInfo);
    if (entry == nullptr || entry->size == 0 || ! liesInside(*entry, data))
        return;
    const auto* text = static_cast<const char*>(data.getData()) + entry->offset;
    const std::string_view metaInfo(text, static_cast<size_t>(entry->size));
    if (metaInfo.find('\0') != std::string_view::npos
        || ! juce::CharPointer_UTF8::isValidString(text, static_cast<int>(entry->size)))
        return;
    contents.name = attributeValue(metaInfo, "Name");
    contents.category = attributeValue(metaInfo, "MusicalInstrument");
}
} // namespace

bool looksLikeOne(const juce::MemoryBlock& data)
{
    return data.getSize() >= 4 && std::memcmp(data.getData(), "VST3", 4) == 0;
}

juce::MemoryBlock write(const Identity& identity, const juce::MemoryBlock& componentState)
{
    Steinberg::FUID id;
    if (identity.classId.length() != 32 || ! identity.classId.containsOnly("0123456789abcdefABCDEF")
        || ! id.fromString(identity.classId.toRawUTF8()))
        return {};
    auto state = componentState; // the SDK's stream reads from writable memory
    Steinberg::MemoryStream component(state.getData(), static_cast<Steinberg::TSize>(state.getSize()));
    // An empty controller state: Ableton Live files a component-only preset under its plug-in only
    // when the preset also has a controller-state entry, even an empty one.
    Steinberg::MemoryStream controller;
    Steinberg::MemoryStream out;
    const auto xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + metaInfo(identity);
    if (! PresetFile::savePreset(&out, id, &component, &controller, xml.toRawUTF8(), static_cast<Steinberg::int32>(xml.getNumBytesAsUTF8())))
        return {};
    return { out.getData(), static_cast<size_t>(out.getSize()) };
}

Contents read(const juce::MemoryBlock& data, const juce::String& classId)
{
    auto copy = data;
    Steinberg::MemoryStream stream(copy.getData(), static_cast<Steinberg::TSize>(copy.getSize()));
    PresetFile file(&stream);
    if (! looksLikeOne(data) || ! file.readChunkList())
        return failure("not a VST3 preset, or its list of chunks is damaged");

    const auto found = classIdOf(file);
    if (! found.equalsIgnoreCase(classId))
        return failure("a preset of another plug-in (class ID " + found + ")");

    const auto* entry = file.getEntry(Steinberg::Vst::kComponentState);
    if (entry == nullptr)
        return failure("a preset without the plug-in's state");
    if (! liesInside(*entry, data))
        return failure("damaged: its state chunk lies past the end of the file");
    Contents contents;
    contents.componentState = juce::MemoryBlock(static_cast<const char*>(data.getData()) + entry->offset, static_cast<size_t>(entry->size));
    readMetaInfo(file, data, contents);
    return contents;
}
} // namespace Vst3PresetFile
