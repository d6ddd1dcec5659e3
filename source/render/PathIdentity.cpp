/*
 * Reduces paths to text keys that can be compared.
 */
#include "render/PathIdentity.h"

#include <filesystem>
#include <system_error>

namespace PathIdentity
{
juce::String of(const juce::File& file)
{
    const auto full = file.getFullPathName();
    std::error_code error;
    const auto resolved = std::filesystem::weakly_canonical(std::filesystem::u8path(full.toRawUTF8()), error);
    // If links cannot be resolved, the plain full path is the key, so there is one either way.
    auto key = error ? full : juce::String::fromUTF8(resolved.u8string().c_str());
    return juce::File::areFileNamesCaseSensitive() ? key : key.toLowerCase();
}
} // namespace PathIdentity
