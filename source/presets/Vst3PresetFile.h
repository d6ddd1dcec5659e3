#pragma once

#include <juce_core/juce_core.h>

// .vstpreset files, through the VST3 SDK's own preset reader and writer: the plug-in's class ID,
// its component state, an empty controller state, and meta information in the SDK's form.
namespace Vst3PresetFile
{
// Whether data starts as a .vstpreset does ("VST3").
bool looksLikeOne(const juce::MemoryBlock& data);

// What a preset holds besides the state: whose it is, and how a host's preset browser shows it.
struct Identity
{
    juce::String classId;    // the plug-in's processor class, 32 hexadecimal digits
    juce::String pluginName; // as its factory reports it
    juce::String name, category;
};

// A preset holding componentState; empty when the class ID is not 32 hexadecimal digits.
juce::MemoryBlock write(const Identity& identity, const juce::MemoryBlock& componentState);

// The component state a preset holds for the plug-in with classId, or why it cannot be used: not a
// preset, damaged (a chunk list or a chunk outside the file), or of another plug-in (the error
// names the class ID found). With the state come the name and category of its meta information,
// where it has them.
struct Contents
{
    juce::MemoryBlock componentState;
    juce::String error; // empty when the state was found
    juce::String name, category;
};
Contents read(const juce::MemoryBlock& data, const juce::String& classId);
} // namespace Vst3PresetFile
