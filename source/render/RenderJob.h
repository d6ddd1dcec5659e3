#pragma once

#include "render/RenderOptions.h"

#include <juce_core/juce_core.h>

#include <functional>

// One call of pulvex-render: the settings made from the options, the inputs found, every file shaped
// (several at once), a line for each and, on request, a picture of each.
namespace RenderJob
{
// Prints progress and the summaries; the run's exit status: 0 when every file was shaped, 1 when
// any was not (each reported by name), 2 for a setting or state that could not be used.
int run(const RenderOptions& options, const std::function<void(const juce::String&)>& printLine,
        bool showProgressBar);
} // namespace RenderJob
