/*
 * Draws one shaped file as a picture with two lanes, and writes it as PNG. The points measured by
 * the renderer are first reduced to one value per pixel column, keeping extremes instead of
 * averages. The upper lane then shows the levels before and after as paths, the lower one the gain
 * as bars around a centre line. Drawing and saving are separate, so an image can be made without
 * touching the disk.
 */
#include "render/RenderPlot.h"

#include "editor/look/Palette.h"
#include "editor/look/PulvexAccents.h"
#include "editor/look/VorlanLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace RenderPlot
{
namespace
{
// The bottom of the level lane; its top is 0 dBFS. Quieter levels lie on the bottom edge.
constexpr float levelFloorDb = -60.0f;
// The gain lane reaches this far both up and down from its centre.
constexpr float gainRangeDb = 12.0f;
const juce::Colour cutRed { 0xFFE5533B };

// The largest value of each column's share of the points (the most negative, for a cut), so that a
// short hit stays visible however long the file.
std::vector<float> perColumn(const std::vector<float>& points, int columns, bool keepLowest)
{
    // These starting values lose to any real point. Without points they remain, which puts a level
    // on the lane's floor and leaves the gain bars empty.
    std::vector<float> result(static_cast<size_t>(columns), keepLowest ? 0.0f : -100.0f);
    if (points.empty())
        return result;
    for (int c = 0; c < columns; ++c)
    {
        // Whole-number bounds meet without gaps: ten points over four columns are split into 0-1,
        // 2-4, 5-6 and 7-9.
        const auto from = points.size() * static_cast<size_t>(c) / static_cast<size_t>(columns);
        // The from + 1 gives every column a point when there are fewer points than columns: two
        // points over four columns are each used twice.
        const auto to = std::max(from + 1, points.size() * static_cast<size_t>(c + 1) / static_cast<size_t>(columns));
        for (auto i = from; i < std::min(to, points.size()); ++i)
            result[static_cast<size_t>(c)] = keepLowest ? std::min(result[static_cast<size_t>(c)], points[i])
                                                        : std::max(result[static_cast<size_t>(c)], points[i]);
    }
    return result;
}

// The level as a stepped line across the lane; closed along the lane's bottom, an area.
juce::Path levelPath(const std::vector<float>& levelsDb, juce::Rectangle<float> lane, bool closed)
{
    juce::Path path;
    // Needs at least one level; draw() asks for at least one column, so the divisor is not zero.
    const float step = lane.getWidth() / static_cast<float>(levelsDb.size());
    for (size_t i = 0; i < levelsDb.size(); ++i)
    {
        const float db = juce::jlimit(levelFloorDb, 0.0f, levelsDb[i]);
        // Both values are negative, so the quotient runs from 0 at the top to 1 at the floor: -15
        // dB lies a quarter of the way down.
        const float y = lane.getY() + (db / levelFloorDb) * lane.getHeight();
        if (i > 0)
            path.lineTo(lane.getX() + static_cast<float>(i) * step, y);
        else if (closed)
        {
            // The area starts at the bottom left corner, so that closing it runs along the lane's
            // floor and not across the curve.
            path.startNewSubPath(lane.getX(), lane.getBottom());
            path.lineTo(lane.getX(), y);
        }
        else
            path.startNewSubPath(lane.getX(), y);
        // Runs level to the column's right edge. The next column starts at that same x, so its
        // first line is the vertical step.
        path.lineTo(lane.getX() + static_cast<float>(i + 1) * step, y);
    }
    if (closed)
    {
        path.lineTo(lane.getRight(), lane.getBottom());
        path.closeSubPath();
    }
    return path;
}

// Drops the fraction and does not go over to hours: 125.9 gives "2:05", 3725 gives "62:05".
juce::String timeText(double seconds)
{
    const int whole = static_cast<int>(seconds);
    return juce::String(whole / 60) + ":" + juce::String(whole % 60).paddedLeft('0', 2);
}
} // namespace

juce::Image draw(const FileRenderer::Result& result, const juce::String& settingsText, TipLanguage language, int width,
                 int height)
{
    const bool spanish = language == TipLanguage::Spanish;
    VorlanLookAndFeel lookAndFeel(pulvexAccents);
    // An empty label, there only because the look and feel hands out its text font for a label.
    juce::Label textSource;
    const auto textFont = lookAndFeel.getLabelFont(textSource);

    // A software image is drawn in plain memory and does not depend on the platform's own image
    // type.
    juce::Image image(juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    g.fillAll(Palette::bgDeep);

    const auto bounds = image.getBounds().toFloat().reduced(16.0f);
    // Strips are cut from this copy from the top and bottom, while the bounds stay whole to place
    // the scale labels in the left margin.
    auto area = bounds;
    g.setColour(VorlanLookAndFeel::accentLight);
    g.setFont(lookAndFeel.getDisplayFont(26.0f));
    g.drawText("PULVEX  " + result.input.getFileName(), area.removeFromTop(28.0f), juce::Justification::centredLeft, true);
    g.setColour(Palette::textMain);
    g.setFont(textFont.withHeight(15.0f));
    g.drawText(settingsText, area.removeFromTop(22.0f), juce::Justification::centredLeft, true);
    area.removeFromTop(8.0f);

    const auto timeAxis = area.removeFromBottom(18.0f);
    const float labelWidth = 44.0f;
    auto plot = area.withTrimmedLeft(labelWidth);
    // Of a height of 400, the level lane takes 232, the gap 14 and the gain lane the remaining
    // 154.
    const auto levelLane = plot.removeFromTop(plot.getHeight() * 0.58f);
    plot.removeFromTop(14.0f);
    const auto gainLane = plot;

    g.setColour(Palette::bgPanel);
    g.fillRect(levelLane);
    g.fillRect(gainLane);

    // Scales, labelled in the margin.
    g.setFont(textFont.withHeight(12.0f));
    for (const int db : { 0, -12, -24, -36, -48 })
    {
        // The two minus signs cancel, which gives the same mapping as levelPath(): -12 dB lies a
        // fifth of the way down. The two must agree, or the curves would not match the scale.
        const float y = levelLane.getY() - (static_cast<float>(db) / levelFloorDb) * -levelLane.getHeight();
        g.setColour(Palette::textDim.withAlpha(0.25f));
        // Cut to a whole pixel, so that the line fills one row instead of blurring over two.
        g.fillRect(levelLane.getX(), std::trunc(y), levelLane.getWidth(), 1.0f);
        g.setColour(Palette::textDim);
        g.drawText(juce::String(db), juce::Rectangle<float>(bounds.getX(), y - 7.0f, labelWidth - 6.0f, 14.0f),
                   juce::Justification::centredRight, false);
    }
    const float gainMid = gainLane.getCentreY();
    for (const int db : { 12, 6, 0, -6, -12 })
    {
        // +12 dB falls on the lane's top edge, -12 dB on its bottom, and +6 dB halfway between
        // centre and top.
        const float y = gainMid - (static_cast<float>(db) / gainRangeDb) * gainLane.getHeight() * 0.5f;
        g.setColour(Palette::textDim.withAlpha(db == 0 ? 0.6f : 0.25f));
        g.fillRect(gainLane.getX(), std::trunc(y), gainLane.getWidth(), 1.0f);
        g.setColour(Palette::textDim);
        g.drawText((db > 0 ? "+" : "") + juce::String(db), juce::Rectangle<float>(bounds.getX(), y - 7.0f, labelWidth - 6.0f, 14.0f),
                   juce::Justification::centredRight, false);
    }

    // The level after as an area in the accent colour, the level before as a line over it, so that
    // both show wherever one is above the other; the gain as bars from the centre line.
    const int columns = std::max(1, static_cast<int>(levelLane.getWidth()));
    g.setColour(VorlanLookAndFeel::accent.withAlpha(0.7f));
    g.fillPath(levelPath(perColumn(result.outputPeaksDb, columns, false), levelLane, true));
    g.setColour(Palette::textMain.withAlpha(0.85f));
    g.strokePath(levelPath(perColumn(result.inputPeaksDb, columns, false), levelLane, false), juce::PathStrokeType(1.2f));

    // Two passes, because one column may hold both a boost and a cut; each gets its own bar at the
    // same x.
    const auto boosts = perColumn(result.gainsDb, columns, false);
    const auto cuts = perColumn(result.gainsDb, columns, true);
    const float halfHeight = gainLane.getHeight() * 0.5f;
    for (int c = 0; c < columns; ++c)
    {
        const float x = gainLane.getX() + static_cast<float>(c);
        // Limits the bar to its half of the lane: +18 dB ends at the top edge, and a column
        // without any boost gets no height.
        const float boost = juce::jlimit(0.0f, gainRangeDb, boosts[static_cast<size_t>(c)]);
        const float cut = juce::jlimit(-gainRangeDb, 0.0f, cuts[static_cast<size_t>(c)]);
        g.setColour(VorlanLookAndFeel::accentLight);
        g.fillRect(x, gainMid - boost / gainRangeDb * halfHeight, 1.0f, boost / gainRangeDb * halfHeight);
        g.setColour(cutRed);
        g.fillRect(x, gainMid, 1.0f, -cut / gainRangeDb * halfHeight);
    }

    g.setColour(Palette::textDim);
    g.setFont(textFont.withHeight(12.0f));
    g.drawText(spanish ? juce::String::fromUTF8("NIVEL dBFS: entrada (l\u00ednea), salida (azul)")
                       : juce::String("LEVEL dBFS: input (line), output (blue)"),
               levelLane.reduced(6.0f).removeFromTop(14.0f), juce::Justification::centredLeft, false);
    g.drawText(spanish ? "GANANCIA APLICADA dB" : "GAIN APPLIED dB", gainLane.reduced(6.0f).removeFromTop(14.0f),
               juce::Justification::centredLeft, false);
    // Without a sample rate the axis ends at 0:00 instead of dividing by zero.
    const double seconds = result.sampleRate > 0.0 ? static_cast<double>(result.lengthInSamples) / result.sampleRate : 0.0;
    g.drawText("0:00", timeAxis.withTrimmedLeft(labelWidth), juce::Justification::centredLeft, false);
    g.drawText(timeText(seconds), timeAxis, juce::Justification::centredRight, false);
    return image;
}

// Writes to a temporary file first and then puts it in the target's place, so a failed write
// leaves an earlier picture as it was.
bool save(const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    juce::TemporaryFile temporary(file);
    {
        // The inner scope closes the stream before the replacement below: the data must be written
        // out, and Windows does not replace a file that is still open.
        juce::FileOutputStream stream(temporary.getFile());
        if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream(image, stream))
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace RenderPlot
