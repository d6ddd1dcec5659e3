#include "render/FlacMetadata.h"

#include <FLAC/metadata.h>

#include <memory>
#include <vector>

namespace FlacMetadata
{
namespace
{
struct ChainDeleter
{
    void operator()(FLAC__Metadata_Chain* chain) const { FLAC__metadata_chain_delete(chain); }
};
struct IteratorDeleter
{
    void operator()(FLAC__Metadata_Iterator* iterator) const { FLAC__metadata_iterator_delete(iterator); }
};
using Chain = std::unique_ptr<FLAC__Metadata_Chain, ChainDeleter>;
using Iterator = std::unique_ptr<FLAC__Metadata_Iterator, IteratorDeleter>;

Chain read(const juce::File& file)
{
    Chain chain(FLAC__metadata_chain_new());
    if (chain == nullptr || ! FLAC__metadata_chain_read(chain.get(), file.getFullPathName().toRawUTF8()))
        return nullptr;
    return chain;
}

bool isCarried(FLAC__MetadataType type)
{
    return type == FLAC__METADATA_TYPE_VORBIS_COMMENT || type == FLAC__METADATA_TYPE_PICTURE
           || type == FLAC__METADATA_TYPE_CUESHEET || type == FLAC__METADATA_TYPE_APPLICATION;
}

const char* kindOf(FLAC__MetadataType type)
{
    switch (type)
    {
        case FLAC__METADATA_TYPE_VORBIS_COMMENT: return "tags";
        case FLAC__METADATA_TYPE_PICTURE: return "pictures";
        case FLAC__METADATA_TYPE_CUESHEET: return "a cue sheet";
        default: return "application data";
    }
}
} // namespace

juce::StringArray describe(const juce::File& flac)
{
    juce::StringArray kinds;
    const auto chain = read(flac);
    if (chain == nullptr)
        return kinds;
    Iterator iterator(FLAC__metadata_iterator_new());
    if (iterator == nullptr)
        return kinds;
    FLAC__metadata_iterator_init(iterator.get(), chain.get());
    do
    {
        const auto* block = FLAC__metadata_iterator_get_block(iterator.get());
        // An encoder's own comment block holds its name alone: no tags of the user's.
        const bool emptyComment = block->type == FLAC__METADATA_TYPE_VORBIS_COMMENT && block->data.vorbis_comment.num_comments == 0;
        if (isCarried(block->type) && ! emptyComment)
            kinds.addIfNotAlreadyThere(kindOf(block->type));
    } while (FLAC__metadata_iterator_next(iterator.get()));
    return kinds;
}

bool copy(const juce::File& from, const juce::File& to)
{
    const auto source = read(from);
    const auto target = read(to);
    Iterator sourceBlocks(FLAC__metadata_iterator_new()), targetBlocks(FLAC__metadata_iterator_new());
    if (source == nullptr || target == nullptr || sourceBlocks == nullptr || targetBlocks == nullptr)
        return false;

    // The target's own comment block (the encoder's name) gives way to the source's tags.
    FLAC__metadata_iterator_init(targetBlocks.get(), target.get());
    while (FLAC__metadata_iterator_next(targetBlocks.get()))
        if (FLAC__metadata_iterator_get_block_type(targetBlocks.get()) == FLAC__METADATA_TYPE_VORBIS_COMMENT)
        {
            FLAC__metadata_iterator_delete_block(targetBlocks.get(), false);
            break;
        }
    while (FLAC__metadata_iterator_next(targetBlocks.get()))
    {
    }

    FLAC__metadata_iterator_init(sourceBlocks.get(), source.get());
    do
    {
        const auto* block = FLAC__metadata_iterator_get_block(sourceBlocks.get());
        if (! isCarried(block->type))
            continue;
        auto* clone = FLAC__metadata_object_clone(block);
        if (clone == nullptr || ! FLAC__metadata_iterator_insert_block_after(targetBlocks.get(), clone))
        {
            if (clone != nullptr)
                FLAC__metadata_object_delete(clone);
            return false;
        }
    } while (FLAC__metadata_iterator_next(sourceBlocks.get()));

    FLAC__metadata_chain_sort_padding(target.get());
    return FLAC__metadata_chain_write(target.get(), true, false);
}
} // namespace FlacMetadata
