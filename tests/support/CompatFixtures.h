#pragma once

#include "processor/ParameterIds.h"

// The saved states kept from each released version, with the values they must restore to: the
// writer in tools/write-compat-fixtures made them with that version, and the suite loads them with
// today's plug-in. Real values in the order attack, sustain, speed, outputTrim, bypass.
namespace CompatFixtures
{
struct SavedState
{
    const char* file;
    float values[5];
};

inline constexpr const char* parameterIds[5] = { ParamIds::attack, ParamIds::sustain, ParamIds::speed,
                                                 ParamIds::outputTrim, ParamIds::bypass };

inline constexpr SavedState states[] = {
    { "fresh.bin", { 0.0f, 0.0f, 50.0f, 0.0f, 0.0f } },
    { "edited.bin", { 35.0f, -60.0f, 72.0f, -4.5f, 0.0f } },
    { "lowest.bin", { -100.0f, -100.0f, 0.0f, -24.0f, 1.0f } },
    { "highest.bin", { 100.0f, 100.0f, 100.0f, 12.0f, 1.0f } },
};

// The suite settings file as the version wrote it for each tip language.
inline constexpr const char* englishSettings = "suite-settings-en.txt";
inline constexpr const char* spanishSettings = "suite-settings-es.txt";
} // namespace CompatFixtures
