#pragma once

#include <array>

// The factory presets: starting points that show what the plug-in is for. They live outside the
// plug-in (it has one program with no name): as preset files in each host's preset browser, and by
// name in pulvex-render. Each sentence states what the preset does, and the two figures say how much
// on material of its kind (the largest boost and cut that the gain history shows, at 48 kHz): the
// tests hold each preset to them. The output trim takes back most of what a boost adds, so that hot
// material does not clip.
struct FactoryPreset
{
    const char* name;
    const char* category;
    float attack, sustain, speed, outputDb; // in the units the window shows: %, %, %, dB
    const char* purpose;
    float largestBoostDb, largestCutDb;
};

inline constexpr std::array<FactoryPreset, 12> factoryPresets { {
    { "Default", "Utility", 0.0f, 0.0f, 50.0f, 0.0f, "Every control at its default: the audio passes unchanged.", 0.0f, 0.0f },
    { "Punchy Kick", "Drums", 60.0f, -15.0f, 45.0f, -5.0f,
      "Brings the beater of a kick forward and trims its boom a little.", 7.7f, -2.1f },
    { "Snare Less Ring", "Drums", 20.0f, -55.0f, 60.0f, -1.5f,
      "Keeps the crack of a snare and takes the ring out after it.", 2.5f, -12.0f },
    { "Softer Overheads", "Drums", -45.0f, 10.0f, 65.0f, 1.0f,
      "Rounds off the hits in overheads so that the cymbals sit back, the wash kept.", 0.8f, -5.6f },
    { "Dry Drum Room", "Drums", 10.0f, -70.0f, 40.0f, 1.0f,
      "Shortens the tail of a drum room after every hit, for a tighter kit.", 1.2f, -7.1f },
    { "Bigger Drum Room", "Drums", -10.0f, 60.0f, 40.0f, -3.0f,
      "Lifts the tail of a drum room after every hit, for a larger space.", 6.0f, -1.2f },
    { "Plucked Bass", "Bass", 40.0f, -20.0f, 25.0f, -4.0f,
      "Gives each note of a bass a firmer pluck, its tail a touch shorter, for a tighter low end.", 5.2f, -0.9f },
    { "Sustained Bass", "Bass", -20.0f, 45.0f, 20.0f, -1.5f,
      "Softens the pluck of a bass and lets each note ring longer.", 2.1f, -2.6f },
    { "Less Pick Noise", "Guitar", -45.0f, 15.0f, 70.0f, 1.0f,
      "Softens the pick at the start of each strum and keeps the chord ringing.", 0.8f, -5.2f },
    { "Acoustic Snap", "Guitar", 35.0f, -10.0f, 70.0f, -3.0f,
      "Sharpens the start of each strum of an acoustic guitar.", 4.0f, -0.6f },
    { "Tame the Loop", "Loops", -30.0f, -20.0f, 50.0f, 1.0f,
      "Evens out a drum loop before mixing: softer hits and shorter tails.", 0.0f, -10.3f },
    { "Loop Punch", "Loops", 50.0f, 0.0f, 55.0f, -5.0f,
      "Makes every hit of a loop jump out, tails untouched.", 6.3f, 0.0f },
} };
