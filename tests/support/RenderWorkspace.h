#pragma once

#include "render/RenderJob.h"
#include "render/RenderOptions.h"

#include <juce_core/juce_core.h>

// A folder of its own for each renderer test, removed afterwards.
struct RenderWorkspace
{
    RenderWorkspace() { folder.createDirectory(); }
    ~RenderWorkspace() { folder.deleteRecursively(); }
    const juce::File folder = juce::File::createTempFile("pulvex-render-test");
};

// Runs pulvex-render with the arguments, relative to folder, as its command line would; the lines it
// prints go to lines. The exit status, or -1 when the options are refused.
inline int runRenderer(const juce::StringArray& arguments, const juce::File& folder, juce::StringArray* lines = nullptr)
{
    const auto parsed = RenderOptionsParser::parse(arguments, folder);
    if (! parsed.options)
        return -1;
    return RenderJob::run(*parsed.options, [lines](const juce::String& line) { if (lines != nullptr) lines->add(line); }, false);
}
