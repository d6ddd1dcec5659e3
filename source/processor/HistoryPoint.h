#pragma once

// One analysis record per 128-sample sub-block, carried from the audio thread to the editor.
struct HistoryPoint
{
    float levelDb = -120.0f; // fast power level at the end of the sub-block; -120 means no measurement
    float gainDb = 0.0f;     // the shaper's smoothed gain, without trim or bypass
};
