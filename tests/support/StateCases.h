#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

// Saved states of the plug-in's own format, good and bad, shared by the state tests of the
// processor and of the hosted plug-in.
namespace StateCases
{
// A blob as the host stores it: magic, 32-bit little-endian length, text, zero byte.
juce::MemoryBlock blobWithLength(const std::string& text, std::uint32_t lengthField, const char* magic = "VC2!");
juce::MemoryBlock blob(const std::string& text);

std::string document(const std::string& params, const std::string& root = "PARAMETERS");
std::string param(const std::string& id, const std::string& value);

// States that are refused whole: the previous values must stand.
struct Refused
{
    const char* what;
    juce::MemoryBlock block;
};
std::vector<Refused> refusedBlobs();

// Values that are not usable numbers, given to every parameter. Where keepsPrevious is set the
// value is not a finite number and the parameter keeps what it had; the others restore something
// usable within the parameter's range.
struct HostileValue
{
    const char* value;
    bool keepsPrevious;
};
const std::vector<HostileValue>& hostileValues();
} // namespace StateCases
