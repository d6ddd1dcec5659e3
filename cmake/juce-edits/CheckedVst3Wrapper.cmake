# JUCE's VST3 wrapper (7.0.5 and 8.0.4 alike) reads a private-data trailer at the end of every state
# that a host hands over: [plug-in state][int64 0][private data][int64 size]["JUCEPrivateData"]. It
# trusts the stored size: a damaged or crafted size makes it compute a position outside the state,
# read from there and then pass the plug-in a wrong length, so that a bad project file crashes the
# host. This build step compiles the wrapper with the size checked against the data first; a trailer
# that does not fit is treated as absent, and the whole state goes to the plug-in, which judges it as
# usual (cmake/juce-edits/EditedJuceSource.cmake says how the edit is made).
set(pulvex_trailer_old [==[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                if (privateDataSize > 0)
                    setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                size -= sizeof (uint64);
]==])

set(pulvex_trailer_new [==[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);

                // Edited in the build: a size that does not fit the data marks no trailer.
                const auto trailerOverhead = (uint64) (jucePrivDataIdentifierSize + 2 * sizeof (uint64));

                if (size >= trailerOverhead && privateDataSize <= size - trailerOverhead)
                {
                    size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                    if (privateDataSize > 0)
                        setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                    size -= sizeof (uint64);
                }
]==])

# The private data itself is read with juce::ValueTree::readFromData, which trusts every count in
# it: a crafted trailer makes the host loop for minutes or ask for gigabytes. It is read only when
# its counts fit its bytes (source/vst3/PrivateDataCheck.h); otherwise it is ignored, as a trailer
# that does not fit is, and the host bypass stays off.
set(pulvex_private_data_header_old [==[
#include <juce_audio_processors/utilities/juce_FlagCache.h>
]==])
set(pulvex_private_data_header_new [==[
#include <juce_audio_processors/utilities/juce_FlagCache.h>

// Edited in the build: the private data's counts checked before it is read.
#include "vst3/PrivateDataCheck.h"
]==])
set(pulvex_private_data_read_old [==[
                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));
]==])
set(pulvex_private_data_read_new [==[
                // Edited in the build: data whose counts do not fit its bytes is not read.
                if (! PrivateDataCheck::isReadable (data, static_cast<size_t> (sizeInBytes)))
                    return;

                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));
]==])

include(Vst3ViewFitsHostSizes)

# Makes every VST3 plug-in of this build compile the edited wrapper in place of JUCE's.
function(pulvex_use_checked_vst3_wrapper)
    pulvex_compile_edited_juce_client(FORMAT VST3 WRAPPER VST3/juce_VST3_Wrapper.cpp
                                      PURPOSE "the VST3 state's private-data trailer and its counts checked, and a host's size and scale of nothing refused"
                                      EDITS pulvex_trailer pulvex_private_data_header pulvex_private_data_read
                                            ${pulvex_vst3_size_edits})
endfunction()
