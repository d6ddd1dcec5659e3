/*
 * Keeps level and gain points in a ring and draws them as two lanes over a cached background.
 * pushHistory writes at writePos, and paint reads back through ringIndex, oldest first.
 * paintScales and paint each build a Geometry from the current size, so the grid and the live data
 * share one mapping from dB to pixels. Pushing requests no repaint, so new points appear at the
 * next one. The ring has no lock, so pushing and painting must stay on one thread.
 */
#include "editor/meters/PulvexView.h"

#include "editor/JuceVersionCompat.h"
#include "editor/look/Palette.h"
#include "editor/look/VorlanLookAndFeel.h"

#include <optional>

namespace
{
constexpr float margin = 8.0f;
constexpr float labelWidth = 38.0f;
constexpr float levelLaneShare = 0.58f; // of the inner height
constexpr float maxLaneGap = 16.0f;
constexpr float levelFloorDb = -72.0f;
constexpr float gainRangeDb = 12.0f;
constexpr float barOverlap = 0.6f; // widens each bar so that neighbours leave no hairline gap
const juce::Colour gainCutRed { 0xFFE5533B };

// A one-pixel grid line with its label in the left margin.
void drawScaleLine(juce::Graphics& g, float y, float plotLeft, float plotRight, float alpha, const juce::String& label)
{
    // When the labels take the whole inner width, both edges coincide and only the label is drawn.
    if (plotLeft < plotRight)
    {
        g.setColour(Palette::textDim.withAlpha(alpha));
        g.fillRect(juce::Rectangle<float>(plotLeft, std::trunc(y), plotRight - plotLeft, 1.0f));
    }
    g.setColour(Palette::textDim);
    g.drawText(label, juce::Rectangle<float>(2.0f, y - 6.0f, labelWidth, 12.0f), juce::Justification::centredRight, true);
}
} // namespace

PulvexView::PulvexView()
{
    setOpaque(true);
}

PulvexView::~PulvexView() = default;

void PulvexView::parentSizeChanged()
{
    scalesCache.clear(); // what shows behind the corners may have changed
}

void PulvexView::pushHistory(const float* levelsDb, const float* gainsDb, int count)
{
    for (int k = 0; k < count; ++k)
    {
        // Once the ring is full, writePos is the oldest point and gets overwritten. With 900
        // stored and writePos 10, ringIndex(0) is (10 - 900 + 1800) % 900 = 10.
        levelHistory[static_cast<size_t>(writePos)] = levelsDb[k];
        gainHistory[static_cast<size_t>(writePos)] = gainsDb[k];
        writePos = (writePos + 1) % historyLength;
        numFilled = std::min(numFilled + 1, historyLength);
    }
}

namespace
{
// Where the view's parts go at a size: the plot to the right of the labels, the level lane above the
// gain lane.
struct Geometry
{
    explicit Geometry(float width, float height)
    {
        // A view smaller than its two margins gets a size of 0 here, so no length below turns
        // negative.
        const float innerWidth = std::max(width - 2.0f * margin, 0.0f);
        const float innerHeight = std::max(height - 2.0f * margin, 0.0f);
        const float labelsWidth = std::min(innerWidth, labelWidth);
        plotLeft = margin + labelsWidth;
        plotWidth = innerWidth - labelsWidth;
        plotRight = plotLeft + plotWidth;

        levelHeight = levelLaneShare * innerHeight;
        levelBottom = margin + levelHeight;
        const float rest = innerHeight - levelHeight;
        // At height 216 the inner height is 200: the level lane takes 116, the gap 16 of the
        // remaining 84, and each gain half 34, which puts gainMid at 174. In a very low view the
        // gap takes all the rest and the gain lane collapses to nothing.
        const float gap = std::min(rest, maxLaneGap);
        gainTop = levelBottom + gap;
        gainHalf = (rest - gap) / 2.0f;
        gainMid = gainTop + gainHalf;
    }

    // Neither mapping clamps, so callers limit the value first. At height 216, -36 dB lies half
    // way down the level lane, at 8 + 58 = 66, and +6 dB of gain at 174 - 17 = 157.
    float levelY(float db) const { return margin - (db / -levelFloorDb) * levelHeight; }
    float gainY(float db) const { return gainMid - (db / gainRangeDb) * gainHalf; }

    float plotLeft, plotWidth, plotRight, levelHeight, levelBottom, gainTop, gainHalf, gainMid;
};
} // namespace

void PulvexView::paintScales(juce::Graphics& g)
{
    const float width = static_cast<float>(getWidth()), height = static_cast<float>(getHeight());
    g.setColour(Palette::bgDeep);
    g.fillRoundedRectangle(0.0f, 0.0f, width, height, 6.0f);

    const Geometry at(width, height);
    g.setFont(JuceVersionCompat::fontOf(nullptr, 10.0f));
    for (const int db : { 0, -12, -24, -36, -48, -60 })
        drawScaleLine(g, at.levelY(static_cast<float>(db)), at.plotLeft, at.plotRight, 0.18f, juce::String(db));
    g.setColour(Palette::textDim);
    g.drawText("NIVEL dBFS", juce::Rectangle<float>(at.plotLeft + 4.0f, 9.0f, 120.0f, 12.0f),
               juce::Justification::centredLeft, true);

    for (const int db : { 12, 6, 0, -6, -12 })
        drawScaleLine(g, at.gainY(static_cast<float>(db)), at.plotLeft, at.plotRight, db == 0 ? 0.5f : 0.18f,
                      (db > 0 ? "+" : "") + juce::String(db));
    g.setColour(Palette::textDim);
    // The 12-pixel caption fits into the gap between the lanes when that has its full 16 pixels.
    g.drawText("GANANCIA APLICADA dB", juce::Rectangle<float>(at.plotLeft + 4.0f, at.gainTop - 15.0f, 200.0f, 12.0f),
               juce::Justification::centredLeft, true);
}

void PulvexView::paint(juce::Graphics& g)
{
    // This has to come first, as it covers the whole area, including the corners outside the
    // rounded background.
    scalesCache.paintOverParent(*this, g, [this](juce::Graphics& scales) { paintScales(scales); });

    const Geometry at(static_cast<float>(getWidth()), static_cast<float>(getHeight()));

    const int n = numFilled;
    // A single point spans no interval, so there is no area or bar to draw yet.
    if (n < 2)
        return;

    // The newest point sits on the right edge; a full history spans the whole plot.
    const float step = at.plotWidth / static_cast<float>(historyLength - 1);
    // A partly filled history grows leftwards from the right edge: with 300 points, point 299 is
    // on the edge and point 0 lies 299 steps to its left.
    const auto xOf = [&](int i) { return at.plotRight - static_cast<float>(n - 1 - i) * step; };

    juce::Path levelArea;
    // Each of the n + 2 points takes three floats, a marker and two coordinates; the spare room
    // holds the closing marker.
    levelArea.preallocateSpace(3 * (n + 3));
    levelArea.startNewSubPath(xOf(0), at.levelBottom);
    for (int i = 0; i < n; ++i)
        levelArea.lineTo(xOf(i), at.levelY(juce::jlimit(levelFloorDb, 0.0f, levelHistory[static_cast<size_t>(ringIndex(i))])));
    levelArea.lineTo(at.plotRight, at.levelBottom);
    levelArea.closeSubPath();
    g.setColour(Palette::textDim.withAlpha(0.35f));
    g.fillPath(levelArea);

    // Each bar covers the interval from the previous point to its own.
    const auto boost = VorlanLookAndFeel::accentLight.withAlpha(0.85f);
    const auto cut = gainCutRed.withAlpha(0.85f);
    std::optional<bool> boosting; // the colour is set when it changes, not for every bar
    for (int i = 1; i < n; ++i)
    {
        // The ring holds raw values, so the limit is applied here: +20 dB draws as a full bar of
        // +12.
        const float gain = juce::jlimit(-gainRangeDb, gainRangeDb, gainHistory[static_cast<size_t>(ringIndex(i))]);
        const float y = at.gainY(gain);
        // An empty optional differs from both true and false, so the first bar always sets its
        // colour.
        if (boosting != (gain >= 0.0f))
        {
            boosting = gain >= 0.0f;
            g.setColour(*boosting ? boost : cut);
        }
        // The smaller y is the top, so a boost rises from the centre line and a cut hangs from it.
        // The minimum height of one pixel keeps a gain of 0 dB visible.
        g.fillRect(juce::Rectangle<float>(xOf(i) - step, std::min(at.gainMid, y), step + barOverlap,
                                          std::max(std::abs(y - at.gainMid), 1.0f)));
    }
}

std::unique_ptr<juce::AccessibilityHandler> PulvexView::createAccessibilityHandler()
{
    struct Handler : juce::AccessibilityHandler
    {
        explicit Handler(PulvexView& v) : juce::AccessibilityHandler(v, juce::AccessibilityRole::image), view(v) {}
        // Read from the view on each query, so a tip changed later is picked up.
        juce::String getDescription() const override { return view.getTooltip(); }
        juce::String getHelp() const override { return {}; } // the description says it
        PulvexView& view;
    };
    return std::make_unique<Handler>(*this);
}
