#include "render/FlacMetadata.h"

#if PULVEX_FLAC_METADATA
 #include <FLAC/metadata.h>
#endif

#include <memory>

namespace FlacMetadata
{
namespace
{
// The metadata block types carried over, as the FLAC format numbers them.
constexpr int applicationBlock = 2, tagsBlock = 4, cueSheetBlock = 5, pictureBlock = 6;

bool isCarried(int type)
{
    return type == applicationBlock || type == tagsBlock || type == cueSheetBlock || type == pictureBlock;
}

const char* kindOf(int type)
{
    switch (type)
    {
        case tagsBlock: return "tags";
        case pictureBlock: return "pictures";
        case cueSheetBlock: return "a cue sheet";
        default: return "application data";
    }
}
} // namespace

// Read from the file's own block headers ("fLaC", then for each block a byte of its type and
// last-block flag and three of its length), so that it needs no FLAC library.
juce::StringArray describe(const juce::File& flac)
{
    juce::StringArray kinds;
    juce::FileInputStream stream(flac);
    char magic[4] = {};
    if (! stream.openedOk() || stream.read(magic, 4) != 4 || juce::String(magic, 4) != "fLaC")
        return kinds;
    for (bool last = false; ! last;)
    {
        unsigned char header[4];
        if (stream.read(header, 4) != 4)
            break;
        last = (header[0] & 0x80) != 0;
        const int type = header[0] & 0x7f;
        const auto length = (juce::int64 { header[1] } << 16) | (juce::int64 { header[2] } << 8) | header[3];
        const auto next = stream.getPosition() + length;
        // An encoder's own comment block holds its name and no comments: no tags of the user's.
        bool holdsSomething = isCarried(type);
        if (type == tagsBlock)
        {
            const auto vendorLength = static_cast<juce::uint32>(stream.readInt());
            holdsSomething = vendorLength + 8 <= length && stream.setPosition(stream.getPosition() + vendorLength)
                             && stream.readInt() != 0;
        }
        if (holdsSomething)
            kinds.addIfNotAlreadyThere(kindOf(type));
        if (! stream.setPosition(next))
            break;
    }
    return kinds;
}

#if PULVEX_FLAC_METADATA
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
} // namespace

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
        if (! isCarried(static_cast<int>(block->type)))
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
#else
// A build whose JUCE carries its own FLAC code and finds no FLAC library beside it cannot rewrite
// a file's blocks: the caller names what stays behind.
bool copy(const juce::File&, const juce::File&)
{
    return false;
}
#endif
} // namespace FlacMetadata
