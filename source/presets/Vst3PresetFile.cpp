#include "presets/Vst3PresetFile.h"

#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/vstpresetfile.h>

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

// The name and category that the meta information gives, where it is there and reads as XML; a
// preset without them stays usable.
void readMetaInfo(const PresetFile& file, const juce::MemoryBlock& data, Contents& contents)
{
    const auto* entry = file.getEntry(Steinberg::Vst::kMetaInfo);
    const auto size = static_cast<juce::int64>(data.getSize());
    if (entry == nullptr || entry->offset < 0 || entry->size <= 0 || entry->offset > size || entry->size > size - entry->offset)
        return;
    const auto text = juce::String::fromUTF8(static_cast<const char*>(data.getData()) + entry->offset, static_cast<int>(entry->size));
    const auto xml = juce::parseXMLIfTagMatches(text, "MetaInfo");
    if (xml == nullptr)
        return;
    for (const auto* attribute : xml->getChildWithTagNameIterator("Attr"))
    {
        if (attribute->getStringAttribute("id") == "Name")
            contents.name = attribute->getStringAttribute("value");
        else if (attribute->getStringAttribute("id") == "MusicalInstrument")
            contents.category = attribute->getStringAttribute("value");
    }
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
    const auto size = static_cast<juce::int64>(data.getSize());
    if (entry->offset < 0 || entry->size < 0 || entry->offset > size || entry->size > size - entry->offset)
        return failure("damaged: its state chunk lies past the end of the file");
    Contents contents;
    contents.componentState = juce::MemoryBlock(static_cast<const char*>(data.getData()) + entry->offset, static_cast<size_t>(entry->size));
    readMetaInfo(file, data, contents);
    return contents;
}
} // namespace Vst3PresetFile
