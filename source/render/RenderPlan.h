#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// Where every file of one run goes, worked out before anything is written: the shaped audio and,
// when asked for, its picture. A file whose output (or picture) would be one of the run's inputs, or
// the output or picture of another of its files, is refused with a message naming both, and nothing
// is written for it; the others go on. A file named twice is planned once.
namespace RenderPlan
{
struct PlannedFile
{
    juce::File input, output;
    juce::File picture;  // none when no picture was asked for
    juce::String refusal; // empty when the file is to be shaped
};

// Where the pictures go: a folder (one PNG per file, named after its output) or, for a run of one
// file, that file. An existing folder, or a path given with a separator at its end, is a folder.
struct Pictures
{
    juce::File path; // none: no pictures
    bool isFolder = false;
};

std::vector<PlannedFile> plan(const juce::Array<juce::File>& inputs,
                              const std::function<juce::File(const juce::File&)>& outputFor, const Pictures& pictures);
} // namespace RenderPlan
