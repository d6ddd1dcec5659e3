#include "support/StateCases.h"

namespace StateCases
{
juce::MemoryBlock blobWithLength(const std::string& text, std::uint32_t lengthField, const char* magic)
{
    juce::MemoryBlock block;
    block.append(magic, 4);
    const unsigned char length[4] = { static_cast<unsigned char>(lengthField), static_cast<unsigned char>(lengthField >> 8),
                                      static_cast<unsigned char>(lengthField >> 16), static_cast<unsigned char>(lengthField >> 24) };
    block.append(length, 4);
    block.append(text.data(), text.size());
    block.append("", 1);
    return block;
}

juce::MemoryBlock blob(const std::string& text)
{
    return blobWithLength(text, static_cast<std::uint32_t>(text.size()));
}

std::string document(const std::string& params, const std::string& root)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + root + ">" + params + "</" + root + ">";
}

std::string param(const std::string& id, const std::string& value)
{
    return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
}

std::vector<Refused> refusedBlobs()
{
    const std::string good = document(param("attack", "90.0"));
    return {
        { "empty", juce::MemoryBlock() },
        { "eight bytes", juce::MemoryBlock(blob(good).getData(), 8) },
        { "wrong magic", blobWithLength(good, static_cast<std::uint32_t>(good.size()), "VC1!") },
        { "length zero", blobWithLength(good, 0) },
        { "length 0x80000000", blobWithLength(good, 0x80000000u) },
        { "length 0xFFFFFFFF", blobWithLength(good, 0xFFFFFFFFu) },
        { "not XML", blob("this is not a document") },
        { "binary garbage", blob(std::string("\xff\xfe\x00\x01<\x80\x81", 7)) },
        // Malformed UTF-8 inside an otherwise good document: the framework's XML reader would read
        // past the end of its buffer.
        { "malformed UTF-8", blob(document(param("attack", "9\x88\x87\x87\x85"))) },
        { "UTF-8 cut short", blob(document(param("attack", "90.0")) + "\xf0\x9f") },
        // A processing instruction inside the document: the framework's XML reader never returns.
        { "processing instruction", blob(document("<?X a\"/>" + param("attack", "90.0") + "<?Y?> T<Z/>")) },
        // A character reference that runs to the end of the text: the framework's XML reader
        // steps past the end of its buffer.
        { "character reference cut short", blob("<PARAMETERS>" + param("attack", "90.0") + "<P&#xba") },
        { "character reference cut short in a value", blob("<PARAMETERS><PARAM id=\"attack\" value=\"&#x39") },
        { "character reference without digits", blob(document(param("attack", "&#x;90"))) },
        // Markup the plug-in never writes, on which the framework's XML reader reads past its text:
        // an unknown entity is kept as text and, when that text is markup, parsed again beyond its
        // end (this blob, as the state fuzzer found it, has no trailing zero); a document type
        // declaration defines entities for the reader to expand; a CDATA section.
        { "unknown entity holding markup",
          juce::MemoryBlock("VC2!\x00\xba\xfe\x00<R>&<P>&#x1;", 20) },
        { "unknown entity", blob(document(param("attack", "&ninety;"))) },
        { "document type declaration",
          blob("<?xml version=\"1.0\"?><!DOCTYPE PARAMETERS [<!ENTITY ninety \"90.0\">]><PARAMETERS>"
               + param("attack", "&ninety;") + "</PARAMETERS>") },
        { "CDATA section", blob(document("<![CDATA[90.0]]>" + param("attack", "90.0"))) },
    };
}

const std::vector<HostileValue>& hostileValues()
{
    static const std::vector<HostileValue> values = {
        { "nan", true }, { "NaN", true }, { "inf", true }, { "-inf", true }, { "1e999", true },
        { "-1e999", true }, { "1e30", false }, { "-1e30", false }, { "abc", false }, { "", false },
        { "12abc", false }, { "0x7fc00000", false },
    };
    return values;
}
} // namespace StateCases
