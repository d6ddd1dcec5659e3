// The user manual's numbers and names, in each language, against the code that they describe: the
// followers' and the smoothing's times, the gain limit and the quiet floor, the ramps, the window's
// sizes, the history's length, the keys' steps, the undo history, the factory presets' count, and the
// preset bar's menu items and buttons as the window names them. A change on either side that the
// other does not follow fails here. (The tables are held by ManualTablesTest.)

#include "editor/meters/PulvexView.h"
#include "editor/tips/SuiteSettings.h"
#include "editor/VorlanPulvexEditor.h"
#include "presets/FactoryPresets.h"
#include "processor/GainLawConstants.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// The manual's text with its lines joined, so that a phrase may run across a line break.
juce::String manualText(const juce::String& language)
{
    auto text = juce::File(PULVEX_MANUAL_DIR).getChildFile(language + ".md").loadFileAsString().replace("\n", " ");
    while (text.contains("  "))
        text = text.replace("  ", " ");
    return text;
}

// A number as each manual writes it: a true minus sign, the language's decimal separator.
juce::String written(double value, const juce::String& language)
{
    auto text = juce::String(std::abs(value));
    if (language == "es")
        text = text.replaceCharacter('.', ',');
    return (value < 0.0 ? juce::String::fromUTF8("\u2212") : juce::String()) + text;
}

// A phrase of each manual, with {name} standing for a number from the code.
struct Fact
{
    const char* english;
    const char* spanish;
};

juce::String filledIn(const char* phrase, const std::map<juce::String, double>& values, const juce::String& language)
{
    juce::String text = juce::String::fromUTF8(phrase);
    for (const auto& [name, value] : values)
        text = text.replace("{" + name + "}", written(value, language));
    return text;
}

class ManualFacts : public testing::TestWithParam<const char*>
{
protected:
    const juce::String language = GetParam();
    const juce::String manual = manualText(language);
};
} // namespace

TEST_P(ManualFacts, NumbersAreTheCodes)
{
    ASSERT_TRUE(manual.isNotEmpty());
    const TransientShaper shaper;
    const auto limits = VorlanPulvexEditor::sizeLimits;
    const std::map<juce::String, double> values {
        { "fastUp", shaper.fastAttackMs },
        { "fastDown", shaper.fastReleaseMs },
        { "slowUp", shaper.slowAttackMs },
        { "slowDown", shaper.slowReleaseMs },
        { "smoothing", shaper.gainSmoothingMs },
        { "limit", GainLawConstants::maxGainDb },
        { "floor", GainLawConstants::weightFloorDb },
        { "full", GainLawConstants::weightFullDb },
        { "trim", VorlanPulvexProcessor::trimRampSeconds * 1000.0 },
        { "bypass", VorlanPulvexProcessor::bypassRampSeconds * 1000.0 },
        { "smallestWidth", limits.minWidth },
        { "smallestHeight", limits.minHeight },
        { "largestWidth", limits.maxWidth },
        { "largestHeight", limits.maxHeight },
        { "firstWidth", VorlanPulvexEditor::initialWidth },
        { "firstHeight", VorlanPulvexEditor::initialHeight },
        { "history", PulvexView::historyLength },
        { "historySeconds", PulvexView::historyLength * 128.0 / 48000.0 },
        { "undo", PresetSession::maxUndoSteps },
        { "chunk", VorlanPulvexProcessor::chunkSize },
    };
    const Fact facts[] = {
        { "The fast one rises with a time constant of {fastUp} ms and falls with {fastDown} ms; the slow one rises with {slowUp} ms and falls with {slowDown} ms.",
          "El rápido sube con una constante de tiempo de {fastUp} ms y baja con {fastDown} ms; el lento sube con {slowUp} ms y baja con {slowDown} ms." },
        { "smoothed with a time constant of {smoothing} ms", "se suaviza con una constante de {smoothing} ms" },
        { "The gain is held within ±{limit} dB", "La ganancia nunca pasa de ±{limit} dB" },
        { "from full at {full} dBFS of the slow follower to none at {floor} dBFS",
          "entera con el detector lento a {full} dBFS, nula a {floor} dBFS" },
        { "Output trim**, ramped over {trim} ms", "con rampa de {trim} ms" },
        { "**Bypass crossfade** between the shaped signal and the untouched input, over {bypass} ms",
          "**Fundido de bypass** entre la señal procesada y la entrada intacta, en {bypass} ms" },
        { "opens at {firstWidth} × {firstHeight} each time", "Se abre siempre a {firstWidth} × {firstHeight}" },
        { "resizes from {smallestWidth} × {smallestHeight} to {largestWidth} × {largestHeight}",
          "su tamaño va de {smallestWidth} × {smallestHeight} a {largestWidth} × {largestHeight}" },
        { "shows the last {history} moments, one for every {chunk} samples",
          "muestra los últimos {history} instantes, uno por cada {chunk} muestras" },
        { "{historySeconds} s at 48 kHz", "{historySeconds} s a 48 kHz" },
        { "the last {undo} steps are kept", "se guardan los {undo} últimos pasos" },
    };
    for (const auto& fact : facts)
    {
        const auto phrase = filledIn(language == "es" ? fact.spanish : fact.english, values, language);
        EXPECT_TRUE(manual.contains(phrase)) << "the manual (" << language << ") does not say: " << phrase;
    }
    const auto presets = juce::String(static_cast<int>(std::size(factoryPresets)));
    EXPECT_TRUE(manual.contains(language == "es" ? juce::String::fromUTF8("Pulvex trae doce presets de fábrica")
                                                 : juce::String("Pulvex comes with twelve factory presets")))
        << "the manual counts another number of factory presets than " << presets;
    EXPECT_EQ(std::size(factoryPresets), 12u);
}

// The keys' steps, and what the preset bar's menu and buttons are called, as the window has them.
TEST_P(ManualFacts, StepsAndNamesAreTheWindows)
{
    ASSERT_TRUE(manual.isNotEmpty());
    const TemporaryHome home { SuiteSettings::settingsFile() };
    VorlanPulvexProcessor processor;
    VorlanPulvexEditor editor(processor);
    const auto knob = editor.getAttackSlider().getKeySteps();
    const auto fader = editor.getOutputSlider().getKeySteps();
    const std::map<juce::String, double> values { { "knobSmall", knob.small }, { "knobLarge", knob.large },
                                                  { "faderSmall", fader.small }, { "faderLarge", fader.large } };
    const Fact steps[] = {
        { "a knob by {knobSmall} %, the fader by {faderSmall} dB", "mueve un control giratorio un {knobSmall} % y el fader {faderSmall} dB" },
        { "a knob by {knobLarge} %, the fader by {faderLarge} dB", "mueve un control giratorio un {knobLarge} % y el fader {faderLarge} dB" },
    };
    for (const auto& step : steps)
    {
        const auto phrase = filledIn(language == "es" ? step.spanish : step.english, values, language);
        EXPECT_TRUE(manual.contains(phrase)) << "the manual (" << language << ") does not say: " << phrase;
    }

    // Every menu item the manual quotes is in the menu, under that name.
    const auto menu = editor.getPresetBar().buildMenu();
    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator item(menu, true); item.next();)
        items.add(item.getItem().text);
    for (const auto* name : { "Save as...", "Rename...", "Delete...", "Show preset folder", "Reset to default",
                              "Copy A to B", "Copy B to A" })
    {
        EXPECT_TRUE(items.contains(name)) << name << " is not in the menu";
        EXPECT_TRUE(manual.contains(juce::String("\"") + name + "\"")) << "the manual (" << language << ") does not name " << name;
    }
    // The buttons as the window labels them.
    for (const auto* label : { "UNDO", "REDO", "MANUAL", "REC", "BYPASS", "EN / ES" })
        EXPECT_TRUE(manual.contains(label)) << "the manual (" << language << ") does not name " << label;
}

INSTANTIATE_TEST_SUITE_P(Languages, ManualFacts, testing::Values("en", "es"));
