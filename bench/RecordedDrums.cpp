/*
 * Builds stereo drum tracks by mixing recorded hits into a silent buffer at computed times. Each
 * pattern first loads the hits it needs, decoded and resampled once to the track's rate, and gives
 * up with an empty optional if any of them fails. It then walks a beat or sixteenth-note grid and
 * adds a hit at each chosen step, so long tails overlap instead of cutting each other off.
 */
#include "RecordedDrums.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <map>
#include <memory>

namespace
{
// One hit: a kit sample at the material's rate, as stereo.
using Hit = juce::AudioBuffer<float>;

std::optional<Hit> load(const juce::File& file, double sampleRate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    if (reader == nullptr || reader->lengthInSamples <= 0)
        return std::nullopt;
    const int length = static_cast<int>(reader->lengthInSamples);
    juce::AudioBuffer<float> raw(static_cast<int>(reader->numChannels), length);
    reader->read(&raw, 0, length, 0, true, true);

    // Source frames consumed per output frame: a 96 kHz file for a 48 kHz track gives 2, so 96000
    // frames become 48000 - 4 = 47996. The interpolator is not told where its input ends, so the
    // shorter output keeps it from reading past raw.
    const double ratio = reader->sampleRate / sampleRate;
    const int resampledLength = static_cast<int>(std::floor(length / ratio)) - 4;
    Hit hit(2, resampledLength);
    for (int channel = 0; channel < 2; ++channel)
    {
        // The interpolator carries samples between calls, so each channel gets a fresh one. A mono
        // file feeds channel 0 to both sides; channels beyond the second are dropped.
        juce::LagrangeInterpolator interpolator;
        interpolator.process(ratio, raw.getReadPointer(std::min(channel, raw.getNumChannels() - 1)),
                             hit.getWritePointer(channel), resampledLength);
    }
    return hit;
}

// Adds a hit at a time, with a gain and a pan (-1 left … +1 right, equal power).
void place(juce::AudioBuffer<float>& track, const Hit& hit, double seconds, double sampleRate, float gain, float pan)
{
    const int start = static_cast<int>(seconds * sampleRate);
    // A hit that runs over the end of the track is cut there, and one that starts at or after the
    // end adds nothing.
    const int length = std::min(hit.getNumSamples(), track.getNumSamples() - start);
    if (length <= 0)
        return;
    // Maps pan -1…+1 to 0…π/2. At the centre both sides get cos(π/4) ≈ 0.707 of the gain, so 0.8
    // becomes about 0.57 each.
    const float angle = (pan + 1.0f) * juce::MathConstants<float>::pi * 0.25f;
    track.addFrom(0, start, hit, 0, 0, length, gain * std::cos(angle));
    track.addFrom(1, start, hit, 1, 0, length, gain * std::sin(angle));
}

// The named hits of a kit, by file name; nothing when one of them cannot be read.
using Kit = std::map<juce::String, Hit>;

std::optional<Kit> loadKit(const juce::File& folder, double sampleRate, std::initializer_list<const char*> names)
{
    Kit kit;
    for (const auto* name : names)
    {
        auto hit = load(folder.getChildFile(name), sampleRate);
        if (! hit.has_value())
            return std::nullopt;
        kit.emplace(name, std::move(*hit));
    }
    return kit;
}

constexpr const char* kick = "bassdrum-4mics-br-stereo-normal3.flac";
constexpr const char* softKick = "bassdrum-4mics-br-stereo-soft2.flac";
constexpr const char* snare = "snare-opaque-normal-mic-normal_shot2.flac";
constexpr const char* ghostSnare = "snare-opaque-2mics_normal-shot1.flac";
constexpr const char* closedHat = "hihat-closed-1.flac";
constexpr const char* openHat = "hihat-open-1.flac";
constexpr const char* crash = "crash16i__crash1.flac";
} // namespace

namespace RecordedDrums
{
std::optional<juce::AudioBuffer<float>> sparse(const juce::File& folder, double sampleRate, double seconds)
{
    const auto kit = loadKit(folder, sampleRate, { kick, snare });
    if (! kit.has_value())
        return std::nullopt;
    juce::AudioBuffer<float> track(2, static_cast<int>(seconds * sampleRate));
    // A new buffer's contents are undefined, and place only adds to what is there.
    track.clear();
    const double beat = 60.0 / 90.0;
    for (int count = 0; count * beat < seconds; ++count)
        place(track, kit->at(count % 2 == 0 ? kick : snare), count * beat, sampleRate, 0.8f, 0.0f);
    return track;
}

std::optional<juce::AudioBuffer<float>> dense(const juce::File& folder, double sampleRate, double seconds)
{
    // Every hit placed below must be listed here, since at() throws for a name the kit lacks.
    const auto kit = loadKit(folder, sampleRate, { kick, softKick, snare, ghostSnare, closedHat, openHat, crash });
    if (! kit.has_value())
        return std::nullopt;
    juce::AudioBuffer<float> track(2, static_cast<int>(seconds * sampleRate));
    track.clear();
    const double sixteenth = 60.0 / 120.0 / 4.0;
    // The fixed seed gives the same timing on every run, so measurements stay comparable.
    juce::Random random(2024);
    for (int step = 0; step * sixteenth < seconds; ++step)
    {
        // One draw per step, up to 4 ms late and never early, shared by all hits on that step.
        const double time = step * sixteenth + random.nextDouble() * 0.004; // a drummer's timing
        const int inBar = step % 16;
        if (inBar == 14)
            place(track, kit->at(openHat), time, sampleRate, 0.45f, -0.5f);
        else
            place(track, kit->at(closedHat), time, sampleRate, inBar % 4 == 0 ? 0.55f : 0.3f, -0.5f);
        if (inBar == 0 || inBar == 7 || inBar == 10)
            place(track, kit->at(inBar == 7 ? softKick : kick), time, sampleRate, 0.8f, 0.0f);
        if (inBar == 4 || inBar == 12)
            place(track, kit->at(snare), time, sampleRate, 0.75f, 0.15f);
        if (inBar == 6 || inBar == 9 || inBar == 15)
            place(track, kit->at(ghostSnare), time, sampleRate, 0.2f, 0.15f);
        if (step % 64 == 0)
            place(track, kit->at(crash), time, sampleRate, 0.5f, 0.6f);
    }
    return track;
}
} // namespace RecordedDrums
