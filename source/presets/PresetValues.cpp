/*
 * Moves preset values between the live parameters, a factory preset or a saved state and one plain
 * array of floats. The ID table, the ranges, the factory conversion and the loops all share one
 * index order, so reordering one means reordering the rest. Values are held and compared in the
 * parameters' own units, and applyTo normalises them just before setting a parameter.
 */
#include "presets/PresetValues.h"

#include "processor/ParameterIds.h"
#include "processor/ParameterRanges.h"
#include "processor/StateBlob.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

const std::array<const char*, presetParameterCount> presetParameterIds {
    ParamIds::attack, ParamIds::sustain, ParamIds::speed, ParamIds::outputTrim, ParamIds::bypass
};

namespace
{
constexpr float matchTolerance = 1.0e-3f; // a hundredth of the output trim's 0.1 dB step

// The number a whole attribute value spells, when it spells a finite one and nothing else.
std::optional<float> finiteNumber(const juce::String& text)
{
    const auto utf8 = text.trim().toStdString();
    if (utf8.empty())
        return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    const double value = std::strtod(utf8.c_str(), &end);
    // The end test refuses trailing text such as "50%", ERANGE refuses "1e999", and isfinite
    // refuses "inf" and "nan", which strtod accepts.
    if (end != utf8.c_str() + utf8.size() || errno == ERANGE || ! std::isfinite(value))
        return std::nullopt;
    return static_cast<float>(value);
}
} // namespace

PresetRanges presetRanges()
{
    return { ParamRanges::attack(), ParamRanges::sustain(), ParamRanges::speed(), ParamRanges::outputTrim(),
             ParamRanges::bypass() };
}

bool PresetValues::matches(const PresetValues& other) const noexcept
{
    // Negating <= makes a NaN difference count as a mismatch. 50.0005 matches 50, but 50.002 does
    // not.
    for (size_t i = 0; i < presetBypassIndex; ++i)
        if (! (std::abs(values[i] - other.values[i]) <= matchTolerance))
            return false;
    return true;
}

PresetValues PresetValues::of(const juce::AudioProcessorValueTreeState& parameters)
{
    PresetValues result;
    // Each value is a separate atomic load, so the array is not one snapshot if a parameter
    // changes midway.
    for (size_t i = 0; i < result.values.size(); ++i)
        result.values[i] = parameters.getRawParameterValue(presetParameterIds[i])->load();
    return result;
}

PresetValues PresetValues::defaultsOf(const juce::AudioProcessorValueTreeState& parameters)
{
    PresetValues result;
    for (size_t i = 0; i < result.values.size(); ++i)
    {
        const auto* parameter = parameters.getParameter(presetParameterIds[i]);
        result.values[i] = parameter->convertFrom0to1(parameter->getDefaultValue());
    }
    return result;
}

PresetValues PresetValues::of(const FactoryPreset& preset) noexcept
{
    return { { preset.attack, preset.sustain, preset.speed, preset.outputDb, 0.0f } };
}

std::optional<PresetValues> PresetValues::fromState(const juce::MemoryBlock& state, const PresetRanges& ranges)
{
    const auto xml = StateBlob::parse(state.getData(), static_cast<int>(state.getSize()));
    if (xml == nullptr)
        return std::nullopt;

    PresetValues result;
    // Zero can be a real setting, so presence is tracked apart from the values.
    std::array<bool, presetParameterCount> found {};
    for (const auto* element : xml->getChildIterator())
        for (size_t i = 0; i < presetParameterIds.size(); ++i)
            if (element->getStringAttribute("id") == presetParameterIds[i])
            {
                const auto value = finiteNumber(element->getStringAttribute("value"));
                // One bad entry, bypass included, rejects the whole state; among valid duplicates
                // the last wins.
                if (! value || *value < ranges[i].start || *value > ranges[i].end)
                    return std::nullopt;
                result.values[i] = *value;
                found[i] = true;
            }
    for (size_t i = 0; i < presetBypassIndex; ++i)
        if (! found[i])
            return std::nullopt;
    return result;
}

void PresetValues::applyTo(juce::AudioProcessorValueTreeState& parameters, Bypass bypass) const
{
    const size_t count = bypass == Bypass::set ? values.size() : presetBypassIndex;
    for (size_t i = 0; i < count; ++i)
    {
        auto* parameter = parameters.getParameter(presetParameterIds[i]);
        const float target = parameter->convertTo0to1(values[i]);
        // Both sides are normalised, and an exact match opens no gesture.
        if (parameter->getValue() == target)
            continue;
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost(target);
        parameter->endChangeGesture();
    }
}
