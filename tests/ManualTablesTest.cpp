// The user manual's tables, in each language, against the code: each control's range and default
// as the parameters define them, and each factory preset's category and values as the preset table
// holds them. A change on either side that the other does not follow fails here.

#include "presets/FactoryPresets.h"
#include "processor/ParameterIds.h"
#include "processor/VorlanPulvexProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A number as the manual writes it: a true minus sign, and "+" where asked for.
juce::String number(float value, int decimals, bool withPlus = false)
{
    const juce::String digits(std::abs(value), decimals);
    return (value < 0.0f ? juce::String::fromUTF8(u8"\u2212") : (withPlus && value > 0.0f ? "+" : "")) + digits;
}

// The cells of the table row that starts with this first cell, or none.
juce::StringArray rowStartingWith(const juce::String& manual, const juce::String& firstCell)
{
    for (const auto& line : juce::StringArray::fromLines(manual))
    {
        auto cells = juce::StringArray::fromTokens(line.trim(), "|", "");
        cells.trim();
        cells.removeEmptyStrings();
        if (line.trim().startsWith("|") && ! cells.isEmpty() && cells[0] == firstCell)
            return cells;
    }
    return {};
}

class ManualTables : public testing::TestWithParam<const char*>
{
protected:
    const juce::String manual =
        juce::File(PULVEX_MANUAL_DIR).getChildFile(juce::String(GetParam()) + ".md").loadFileAsString();
};
} // namespace

TEST_P(ManualTables, ControlsHaveTheParametersRangesAndDefaults)
{
    ASSERT_TRUE(manual.isNotEmpty());
    VorlanPulvexProcessor processor;
    const std::pair<const char*, const char*> controls[] = { { ParamIds::attack, "Attack" }, { ParamIds::sustain, "Sustain" },
                                                             { ParamIds::speed, "Speed" }, { ParamIds::outputTrim, "Output" } };
    for (const auto& [id, name] : controls)
    {
        SCOPED_TRACE(name);
        const auto& parameter = *processor.parameters.getParameter(id);
        const auto& range = parameter.getNormalisableRange();
        const auto unit = parameter.getLabel();
        const auto expectedRange = number(range.start, 0) + juce::String::fromUTF8(u8" \u2026 ")
                                   + number(range.end, 0, range.start < 0.0f) + " " + unit;
        const auto expectedDefault = number(parameter.convertFrom0to1(parameter.getDefaultValue()), 0) + " " + unit;
        const auto row = rowStartingWith(manual, name);
        ASSERT_GE(row.size(), 3);
        EXPECT_EQ(row[1], expectedRange);
        EXPECT_EQ(row[2], expectedDefault);
    }
    const auto& bypass = *processor.parameters.getParameter(ParamIds::bypass);
    const auto row = rowStartingWith(manual, "Bypass");
    ASSERT_GE(row.size(), 3);
    const bool spanish = juce::String(GetParam()) == "es";
    const juce::String off = spanish ? "desactivado" : "off", on = spanish ? "activado" : "on";
    EXPECT_EQ(row[1], off + " / " + on);
    EXPECT_EQ(row[2], bypass.getDefaultValue() < 0.5f ? off : on);
}

TEST_P(ManualTables, PresetsHaveTheirCategoriesAndValues)
{
    ASSERT_TRUE(manual.isNotEmpty());
    for (const auto& preset : factoryPresets)
    {
        SCOPED_TRACE(preset.name);
        const auto row = rowStartingWith(manual, preset.name);
        ASSERT_GE(row.size(), 6);
        EXPECT_EQ(row[1], preset.category);
        EXPECT_EQ(row[2], number(preset.attack, 0) + " %");
        EXPECT_EQ(row[3], number(preset.sustain, 0) + " %");
        EXPECT_EQ(row[4], number(preset.speed, 0) + " %");
        // With the decimal separator each language writes.
        const auto decimal = juce::String(GetParam()) == "es" ? ',' : '.';
        EXPECT_EQ(row[5], number(preset.outputDb, 1).replaceCharacter('.', decimal) + " dB");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ManualTables, testing::Values("en", "es"));
