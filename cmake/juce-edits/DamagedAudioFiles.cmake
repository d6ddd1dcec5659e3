# JUCE's audio file readers (7.0.5 and 8.0.4 alike), as this build compiles them, with edits for
# damaged files that pulvex-render may be handed. (cmake/juce-edits/EditedJuceSource.cmake says how an edit is made.)
#
# The MP3 decoder's intensity-stereo step takes a damaged frame's band limits on trust, and its loops
# then write past a granule's 576 lines into the next member of the same object (so that no address
# check sees it). The edit bounds every line index of that step: a line outside the granule is read
# as silence and its write dropped.
set(pulvex_mp3_istereo_bounded_file codecs/juce_MP3AudioFormat.cpp)
set(pulvex_mp3_istereo_bounded_old [==[
            float (*xr) [32 * 18] = (float (*) [32 * 18]) xrBuffer;
]==])
set(pulvex_mp3_istereo_bounded_new [==[
            // Edited in the build: a damaged frame's band limits can run these loops past the
            // granule's lines; such lines read as silence and their writes are dropped.
            struct GranuleLines
            {
                float* lines;
                float outside = 0.0f;

                float& operator[] (long long index) noexcept
                {
                    if (index >= 0 && index < 32 * 18)
                        return lines[index];
                    outside = 0.0f;
                    return outside;
                }
            };
            GranuleLines xr[2] { { &xrBuffer[0][0][0] }, { &xrBuffer[1][0][0] } };
]==])

# A WAV header may claim more channels than a channel set can name (the discrete ones end at the
# channel type 255): the reader then makes channel types past the end of their enumeration. The
# edit stops naming channels there; such a file holds far more channels than anything here takes,
# and is refused for its channel count.
set(pulvex_wav_channel_types_bounded_file codecs/juce_WavAudioFormat.cpp)
set(pulvex_wav_channel_types_bounded_old [==[
                while (wavFileChannelLayout.size() < static_cast<int> (totalNumChannels))
]==])
set(pulvex_wav_channel_types_bounded_new [==[
                // Edited in the build: no channel type past the last discrete one.
                while (wavFileChannelLayout.size() < static_cast<int> (totalNumChannels) && discreteSpeaker <= 255)
]==])

# An AIFF file without a sound data chunk leaves the reader's start of the samples unset, and the
# reader then reads from wherever that memory points. The edit gives it a value and refuses such a
# file, as the format's reader refuses one it cannot read (a sample rate of 0).
set(pulvex_aiff_data_start_set_file codecs/juce_AiffAudioFormat.cpp)
set(pulvex_aiff_data_start_set_old [==[
    int64 dataChunkStart;
]==])
set(pulvex_aiff_data_start_set_new [==[
    int64 dataChunkStart = 0; // Edited in the build: set even when the file has no sound data
]==])
set(pulvex_aiff_without_data_refused_file codecs/juce_AiffAudioFormat.cpp)
set(pulvex_aiff_without_data_refused_old [==[
                    input->setPosition (chunkEnd + (chunkEnd & 1)); // (chunks should be aligned to an even byte address)
                }
]==])
set(pulvex_aiff_without_data_refused_new [==[
                    input->setPosition (chunkEnd + (chunkEnd & 1)); // (chunks should be aligned to an even byte address)
                }

                // Edited in the build: a file without sound data is not one to read.
                if (! hasGotData)
                    sampleRate = 0;
]==])

# Both readers allocate and read as much as a metadata chunk's header claims (a Broadcast WAV chunk,
# a sampler chunk, an instrument chunk...): a damaged header claiming 4 GB makes them allocate 4 GB,
# and read into nothing when that fails. The edits stop reading chunks at one, other than the
# samples', that claims more than the file holds (a file cut short keeps its samples).
set(pulvex_wav_chunk_fits_file_file codecs/juce_WavAudioFormat.cpp)
set(pulvex_wav_chunk_fits_file_old [==[
                auto chunkType = input->readInt();
                auto length = (uint32) input->readInt();
]==])
set(pulvex_wav_chunk_fits_file_new [==[
                auto chunkType = input->readInt();
                auto length = (uint32) input->readInt();

                // Edited in the build: a metadata chunk longer than the rest of the file is damage.
                if (chunkType != chunkName ("data") && (int64) length > input->getTotalLength() - input->getPosition())
                    break;
]==])
set(pulvex_aiff_chunk_fits_file_file codecs/juce_AiffAudioFormat.cpp)
set(pulvex_aiff_chunk_fits_file_old [==[
                    auto type = input->readInt();
                    auto length = (uint32) input->readIntBigEndian();
]==])
set(pulvex_aiff_chunk_fits_file_new [==[
                    auto type = input->readInt();
                    auto length = (uint32) input->readIntBigEndian();

                    // Edited in the build: a metadata chunk longer than the rest of the file is damage.
                    if (type != chunkName ("SSND") && (int64) length > input->getTotalLength() - input->getPosition())
                        break;
]==])

function(pulvex_use_edited_audio_formats)
    pulvex_compile_edited_juce_module(MODULE juce_audio_formats
        PURPOSE "damaged MP3 frames, WAV headers and AIFF files read without stepping outside the decoder's arrays, the channel types, the file or the reader's own state"
        EDITS pulvex_mp3_istereo_bounded pulvex_wav_channel_types_bounded pulvex_aiff_data_start_set
              pulvex_aiff_without_data_refused pulvex_wav_chunk_fits_file pulvex_aiff_chunk_fits_file)
endfunction()
