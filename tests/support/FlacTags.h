#pragma once

#include <FLAC/metadata.h>
#include <juce_core/juce_core.h>

// A FLAC file's tags (Vorbis comments) written and read as a tagging program does, through libFLAC;
// for programs that link it.
namespace FlacTags
{
// Adds NAME=value to the file's comment block (made when the encoder wrote none).
inline bool add(const juce::File& file, const char* name, const char* value)
{
    auto* chain = FLAC__metadata_chain_new();
    auto* iterator = FLAC__metadata_iterator_new();
    bool written = false;
    if (chain != nullptr && iterator != nullptr && FLAC__metadata_chain_read(chain, file.getFullPathName().toRawUTF8()))
    {
        FLAC__metadata_iterator_init(iterator, chain);
        FLAC__StreamMetadata* tags = nullptr;
        while (tags == nullptr && FLAC__metadata_iterator_next(iterator))
            if (FLAC__metadata_iterator_get_block_type(iterator) == FLAC__METADATA_TYPE_VORBIS_COMMENT)
                tags = FLAC__metadata_iterator_get_block(iterator);
        if (tags == nullptr)
        {
            tags = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
            if (tags != nullptr && ! FLAC__metadata_iterator_insert_block_after(iterator, tags))
            {
                FLAC__metadata_object_delete(tags);
                tags = nullptr;
            }
        }
        FLAC__StreamMetadata_VorbisComment_Entry entry;
        written = tags != nullptr && FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(&entry, name, value)
                  && FLAC__metadata_object_vorbiscomment_append_comment(tags, entry, false)
                  && FLAC__metadata_chain_write(chain, true, false);
    }
    FLAC__metadata_iterator_delete(iterator);
    FLAC__metadata_chain_delete(chain);
    return written;
}

// The value of the file's first NAME tag, or nothing.
inline juce::String valueOf(const juce::File& file, const juce::String& name)
{
    FLAC__StreamMetadata* tags = nullptr;
    juce::String value;
    if (FLAC__metadata_get_tags(file.getFullPathName().toRawUTF8(), &tags))
    {
        for (FLAC__uint32 i = tags->data.vorbis_comment.num_comments; i-- > 0;)
        {
            const juce::String comment(reinterpret_cast<const char*>(tags->data.vorbis_comment.comments[i].entry));
            if (comment.startsWithIgnoreCase(name + "="))
                value = comment.fromFirstOccurrenceOf("=", false, false);
        }
        FLAC__metadata_object_delete(tags);
    }
    return value;
}
} // namespace FlacTags
