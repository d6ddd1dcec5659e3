// Draws what Attack does to one hit, for the manual: the renderer shapes the hit at Attack -100,
// -50, +50 and +100 % (every other control at its default), and the picture shows the hit's level
// and, below it, the gain each setting applied, over the hit's first 150 ms.
//
// Usage: pulvex_hit_picture HIT OUTPUT.png [--language en|es]

#include "editor/look/Palette.h"
#include "editor/look/PulvexAccents.h"
#include "editor/look/VorlanLookAndFeel.h"
#include "processor/ParameterIds.h"
#include "processor/VorlanPulvexProcessor.h"
#include "render/FileRenderer.h"
#include "render/RenderPlot.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace
{
// The time window sets both the number of records drawn and the time scale, so the curves and the
// grid lines stay matched when it changes.
constexpr double shownSeconds = 0.15;
// Bottom of the level lane, whose top is 0 dBFS. It must stay negative, as levelY divides by it.
constexpr float levelFloorDb = -60.0f;
// The gain lane reaches this far above and below 0 dB; larger gains are drawn at its edge.
constexpr float gainRangeDb = 12.0f;
// The order matters: results are stored by the same index, the legend runs left to right in it,
// and later curves are drawn over earlier ones.
constexpr std::array<float, 4> attacks { -100.0f, -50.0f, 50.0f, 100.0f };

// The two languages below fill this by position, so a new field needs its text at the same place
// in both.
struct Texts
{
    const char *title, *level, *gain, *time;
};
constexpr Texts english { "What Attack does to one hit", "LEVEL OF THE HIT dBFS", "GAIN APPLIED dB", "ms" };
constexpr Texts spanish { "Lo que hace Attack con un golpe", "NIVEL DEL GOLPE dBFS", "GANANCIA APLICADA dB", "ms" };

// Cuts are red and boosts take the accent hue. The limits at 75 part the half settings from the
// full ones: -50 gives the brighter red, -100 the plain one.
juce::Colour colourFor(float attack)
{
    const juce::Colour cutRed { 0xFFE5533B };
    if (attack < 0.0f)
        return attack < -75.0f ? cutRed : cutRed.brighter(0.6f);
    return attack > 75.0f ? VorlanLookAndFeel::accentLight : VorlanLookAndFeel::accent.brighter(0.3f);
}

// A processor is built only to produce the saved state that the renderer takes as its settings, so
// the parameters not set here keep their defaults. The caller checks the result's error.
FileRenderer::Result shape(const juce::File& hit, float attack, const juce::File& scratch)
{
    VorlanPulvexProcessor settings;
    auto* parameter = settings.parameters.getParameter(ParamIds::attack);
    // The parameter takes a normalised 0 to 1 value, so the percentage is converted first.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(attack));
    FileRenderer::Settings renderSettings;
    settings.getStateInformation(renderSettings.state);
    // The render call needs a progress variable; nothing here reads it.
    std::atomic<float> progress { 0.0f };
    const FileRenderer renderer(renderSettings);
    return renderer.render(hit, renderer.outputFor(hit, scratch), progress);
}

// A curve of one value per record across the lane, up to the shown time.
juce::Path curve(const std::vector<float>& values, size_t shown, juce::Rectangle<float> lane,
                 const std::function<float(float)>& yOf)
{
    juce::Path path;
    for (size_t i = 0; i < std::min(shown, values.size()); ++i)
    {
        // Each record sits in the middle of its slot: with 56 shown, the first is at 0.5/56 of the
        // width. Dividing by shown, not by the number of values, keeps the time scale when a file
        // is shorter than the window; its curve just ends early.
        const float x = lane.getX() + lane.getWidth() * (static_cast<float>(i) + 0.5f) / static_cast<float>(shown);
        if (i == 0)
            path.startNewSubPath(x, yOf(values[i]));
        else
            path.lineTo(x, yOf(values[i]));
    }
    return path;
}
} // namespace

// Shapes the hit once per setting, then draws from the measurements held in memory. Returns 2 for
// wrong arguments, 1 when shaping or saving fails, and 0 once the picture is written.
int main(int argc, char** argv)
{
    // Must outlive the processors, fonts and drawing below, which rely on JUCE being initialised.
    const juce::ScopedJuceInitialiser_GUI juce;
    if (argc != 3 && ! (argc == 5 && juce::String(argv[3]) == "--language"))
    {
        std::fprintf(stderr, "usage: pulvex_hit_picture HIT OUTPUT.png [--language en|es]\n");
        return 2;
    }
    const juce::File hit = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]);
    // Any language word other than "es" gives the English texts.
    const auto& texts = argc == 5 && juce::String(argv[4]) == "es" ? spanish : english;

    const auto scratch = juce::File::createTempFile("hit-picture");
    // createTempFile only picks an unused name, so the folder has to be made.
    scratch.createDirectory();
    std::vector<FileRenderer::Result> results;
    for (const float attack : attacks)
    {
        results.push_back(shape(hit, attack, scratch));
        // The sample rate is checked too, because the number of records to show is worked out from
        // it.
        if (results.back().error.isNotEmpty() || results.back().sampleRate <= 0.0)
        {
            std::fprintf(stderr, "cannot shape %s: %s\n", hit.getFullPathName().toRawUTF8(), results.back().error.toRawUTF8());
            scratch.deleteRecursively();
            return 1;
        }
    }
    scratch.deleteRecursively();

    // One record per 128 samples: the records of the shown time.
    const auto shown = static_cast<size_t>(shownSeconds * results.front().sampleRate / 128.0);

    VorlanLookAndFeel lookAndFeel(pulvexAccents);
    // An empty label, never shown, serves only to ask the look and feel for its label font.
    juce::Label textSource;
    const auto textFont = lookAndFeel.getLabelFont(textSource);
    juce::Image image(juce::Image::RGB, 1200, 560, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    g.fillAll(Palette::bgDeep);

    // Each removeFrom call cuts a strip off what is left, so the order of these lines is the
    // layout. The margins leave 1168 x 528; title, legend, gap and time axis take 80 of the
    // height, and the remaining 448 splits into a level lane of about 161, a gap of 14 and a gain
    // lane of about 273.
    const auto bounds = image.getBounds().toFloat().reduced(16.0f);
    auto area = bounds;
    g.setColour(VorlanLookAndFeel::accentLight);
    g.setFont(lookAndFeel.getDisplayFont(26.0f));
    g.drawText(texts.title, area.removeFromTop(30.0f), juce::Justification::centredLeft, true);
    const auto legend = area.removeFromTop(24.0f);
    area.removeFromTop(8.0f);
    const auto timeAxis = area.removeFromBottom(18.0f);
    const float labelWidth = 44.0f;
    auto plot = area.withTrimmedLeft(labelWidth);
    const auto levelLane = plot.removeFromTop(plot.getHeight() * 0.36f);
    plot.removeFromTop(14.0f);
    const auto gainLane = plot;
    g.setColour(Palette::bgPanel);
    g.fillRect(levelLane);
    g.fillRect(gainLane);

    g.setFont(textFont.withHeight(12.0f));
    // 0 dB maps to the top of the lane and the floor to its bottom: -30 / -60 = 0.5, halfway down.
    // Quieter levels are held at the bottom edge.
    const auto levelY = [&](float db) {
        return levelLane.getY() + (juce::jlimit(levelFloorDb, 0.0f, db) / levelFloorDb) * levelLane.getHeight();
    };
    // 0 dB is the centre line and y grows downwards, hence the subtraction: +6 dB lies a quarter
    // of the lane's height above the centre.
    const auto gainY = [&](float db) {
        return gainLane.getCentreY() - juce::jlimit(-gainRangeDb, gainRangeDb, db) / gainRangeDb * gainLane.getHeight() * 0.5f;
    };
    const auto scaleLine = [&](juce::Rectangle<float> lane, float y, const juce::String& label, float alpha) {
        g.setColour(Palette::textDim.withAlpha(alpha));
        // Truncating to a whole pixel keeps the one-pixel line sharp rather than smeared over two
        // rows.
        g.fillRect(lane.getX(), std::trunc(y), lane.getWidth(), 1.0f);
        g.setColour(Palette::textDim);
        g.drawText(label, juce::Rectangle<float>(bounds.getX(), y - 7.0f, labelWidth - 6.0f, 14.0f),
                   juce::Justification::centredRight, false);
    };
    for (const int db : { 0, -20, -40, -60 })
        scaleLine(levelLane, levelY(static_cast<float>(db)), juce::String(db), 0.25f);
    for (const int db : { 12, 6, 0, -6, -12 })
        scaleLine(gainLane, gainY(static_cast<float>(db)), (db > 0 ? "+" : "") + juce::String(db), db == 0 ? 0.6f : 0.25f);
    // Lines at 25 to 125 ms, each crossing both lanes because they share the time scale. The start
    // is labelled separately, together with the unit.
    for (int ms = 25; ms < static_cast<int>(shownSeconds * 1000.0); ms += 25)
    {
        const float x = gainLane.getX() + gainLane.getWidth() * static_cast<float>(ms) / static_cast<float>(shownSeconds * 1000.0);
        g.setColour(Palette::textDim.withAlpha(0.25f));
        g.fillRect(std::trunc(x), levelLane.getY(), 1.0f, gainLane.getBottom() - levelLane.getY());
        g.setColour(Palette::textDim);
        g.drawText(juce::String(ms), juce::Rectangle<float>(x - 20.0f, timeAxis.getY(), 40.0f, timeAxis.getHeight()),
                   juce::Justification::centred, false);
    }
    g.drawText(juce::String("0 ") + texts.time, timeAxis.withTrimmedLeft(labelWidth), juce::Justification::centredLeft, false);

    g.setColour(Palette::textMain.withAlpha(0.85f));
    // Every run read the same hit, so the first result's input levels stand for all four.
    g.strokePath(curve(results.front().inputPeaksDb, shown, levelLane, levelY), juce::PathStrokeType(1.5f));

    auto legendArea = legend.withTrimmedLeft(labelWidth);
    g.setFont(textFont.withHeight(15.0f));
    for (size_t i = 0; i < attacks.size(); ++i)
    {
        g.setColour(colourFor(attacks[i]));
        g.strokePath(curve(results[i].gainsDb, shown, gainLane, gainY), juce::PathStrokeType(2.5f));
        // Taking the swatch off the entry leaves the rest for its text. Four entries of 210 use
        // 840 of the 1124 available.
        auto entry = legendArea.removeFromLeft(210.0f);
        g.fillRect(entry.removeFromLeft(28.0f).withSizeKeepingCentre(28.0f, 3.0f));
        g.setColour(Palette::textMain);
        g.drawText("  Attack " + juce::String(attacks[i] > 0.0f ? "+" : "") + juce::String(juce::roundToInt(attacks[i])) + " %",
                   entry, juce::Justification::centredLeft, false);
    }

    g.setColour(Palette::textDim);
    g.setFont(textFont.withHeight(12.0f));
    // The lane titles come last so that no curve covers them.
    g.drawText(texts.level, levelLane.reduced(6.0f).removeFromTop(14.0f), juce::Justification::centredRight, false);
    g.drawText(texts.gain, gainLane.reduced(6.0f).removeFromTop(14.0f), juce::Justification::centredRight, false);

    if (! RenderPlot::save(image, output))
    {
        std::fprintf(stderr, "cannot write %s\n", output.getFullPathName().toRawUTF8());
        return 1;
    }
    return 0;
}
