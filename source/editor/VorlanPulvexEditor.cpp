/*
 * Builds and runs the plug-in's window: the constructor sets up the controls and binds them to the
 * processor's parameters, and its setSize brings about the first layout. resized() turns the
 * window size into a design size plus a transform kept in fit, and stores the panel areas that
 * paint() and paintFrame() draw from later, so the frame and the child components agree. From then
 * on a timer on the message thread moves history records and the output peak from the processor
 * into the view and the meters. The same tick refreshes the help text when the tip language has
 * changed.
 */
#include "editor/VorlanPulvexEditor.h"

#include "editor/host/DesktopScale.h"
#include "editor/host/PendingRepaints.h"
#include "editor/tips/EditorTexts.h"
#include "editor/look/FramePainting.h"
#include "editor/JuceVersionCompat.h"
#include "editor/look/Palette.h"
#include "editor/look/PulvexAccents.h"
#include "processor/ParameterIds.h"
#include "editor/tips/QuickReferenceLines.h"
#include "editor/look/TitleBlock.h"

#include <BinaryData.h>

namespace
{
constexpr int footerHeight = 22;
constexpr float panelCorner = 8.0f;
constexpr float titleFontHeight = 22.0f;
const char* const titleText = "PULVEX";
// The footer names the product and its version, and the maker's web address without its scheme.
juce::String footerCredit()
{
    return juce::String(JucePlugin_Name).toUpperCase() + " " + JucePlugin_VersionString;
}

juce::String footerAddress()
{
    // getDomain drops any path after the host name, as well as the scheme.
    return juce::URL(JucePlugin_ManufacturerWebsite).getDomain();
}
} // namespace

// The manual button gets a callback, not a fixed language, so it can ask for the tip language as
// it is at that moment.
VorlanPulvexEditor::VorlanPulvexEditor(VorlanPulvexProcessor& owner)
    : juce::AudioProcessorEditor(owner), processorRef(owner), desktopScale(DesktopScale::read()), lookAndFeel(pulvexAccents), presetBar(owner),
      manualButton(ManualLink(ManualLink::installedFolders(), ManualLink::launchWithSystemViewer),
                   [this] { return tooltips.getLanguage() == TipLanguage::Spanish; }),
      tooltips(*this)
{
    setLookAndFeel(&lookAndFeel);
    // The images are loaded before setSize below, because the layout asks whether each is valid.
    // An image that fails to decode is invalid, and is then neither given a place nor drawn.
    wordmarkImage = juce::ImageFileFormat::loadFrom(BinaryData::wordmark_png, BinaryData::wordmark_pngSize);
    dogImage = juce::ImageFileFormat::loadFrom(BinaryData::dog_png, BinaryData::dog_pngSize);

    addAndMakeVisible(historyView);
    historyView.setTitle("Level and gain history");
    setupKnob(attackKnob, ParamIds::attack, "ATTACK", "Attack");
    setupKnob(sustainKnob, ParamIds::sustain, "SUSTAIN", "Sustain");
    setupKnob(speedKnob, ParamIds::speed, "SPEED", "Speed");

    helpLabel.setJustificationType(juce::Justification::topLeft);
    helpLabel.setColour(juce::Label::textColourId, Palette::textDim);
    addAndMakeVisible(helpLabel);

    outputSlider.setSliderStyle(juce::Slider::LinearVertical);
    outputSlider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 56, 18);
    addAndMakeVisible(outputSlider);

    outputLabel.setText("[ OUTPUT ]", juce::dontSendNotification);
    outputLabel.setJustificationType(juce::Justification::centred);
    outputLabel.setColour(juce::Label::textColourId, Palette::textMain);
    addAndMakeVisible(outputLabel);

    addAndMakeVisible(ladderMeter);
    ladderMeter.setTitle("Output level");
    addAndMakeVisible(vuArc);
    vuArc.setTitle("Output level, VU");
    addAndMakeVisible(bypassButton);
    bypassButton.setTitle("Bypass");

    // The pair is the step and the page, as for the knobs: 0.5 a step and 3.0 a page.
    outputSlider.attach(processorRef.parameters, ParamIds::outputTrim, { 0.5, 3.0 });
    outputSlider.setTitle("Output");
    bypassButton.attach(processorRef.parameters, ParamIds::bypass);

    addAndMakeVisible(tooltips.langSwitch);
    tooltips.langSwitch.setTitle("Tip language");
    addAndMakeVisible(manualButton);
    manualButton.listenToKeysOf(*this);
    addAndMakeVisible(presetBar);
    presetBar.listenToKeysOf(*this);

    // Tab and Shift+Tab go through the controls in reading order, and stay within the window.
    setFocusContainerType(FocusContainerType::keyboardFocusContainer);
    // The order starts at 1 because JUCE treats 0 as no explicit order. The seven controls below
    // get 1 to 7, and the preset bar numbers its own from 8, so a control added to the list moves
    // the bar along by itself.
    int focusOrder = 0;
    for (juce::Component* control : std::initializer_list<juce::Component*> {
             &attackKnob.slider, &sustainKnob.slider, &speedKnob.slider, &outputSlider, &bypassButton, &tooltips.langSwitch,
             &manualButton })
        control->setExplicitFocusOrder(++focusOrder);
    presetBar.setFocusOrderFrom(++focusOrder);

    using EditorTexts::inLanguage;
    // Both languages are handed over at once: false picks the English text and true the Spanish
    // one.
    const auto addTip = [this](auto& component, const EditorTexts::Bilingual& text) {
        tooltips.add(component, inLanguage(text, false), inLanguage(text, true));
    };
    addTip(historyView, EditorTexts::historyTip);
    addTip(attackKnob.slider, EditorTexts::attackTip);
    addTip(sustainKnob.slider, EditorTexts::sustainTip);
    addTip(speedKnob.slider, EditorTexts::speedTip);
    addTip(outputSlider, EditorTexts::outputTip);
    addTip(bypassButton, EditorTexts::bypassTip);
    addTip(manualButton, EditorTexts::manualTip);
    presetBar.addTips(tooltips);

    // Changing the size calls resized() at once, so the images, the look and feel, the labels and
    // the tips must be ready by this line.
    setSize(initialWidth, initialHeight);
    setResizable(true, true);
    setResizeLimits(sizeLimits.minWidth, sizeLimits.minHeight, sizeLimits.maxWidth, sizeLimits.maxHeight);
    startTimer(timerPeriodMs);
}

VorlanPulvexEditor::~VorlanPulvexEditor()
{
    // No tick may arrive while the parts it feeds are being torn down.
    stopTimer();
    // lookAndFeel is a member of this editor, and JUCE requires that no component still refers to
    // a look and feel when it is destroyed.
    setLookAndFeel(nullptr);
}

void VorlanPulvexEditor::setupKnob(Knob& knob, const juce::String& parameterId, const juce::String& caption,
                                   const juce::String& title)
{
    knob.slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    knob.slider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 70, 16);
    knob.slider.setTextValueSuffix(" %");
    addAndMakeVisible(knob.slider);

    knob.label.setText(caption, juce::dontSendNotification);
    knob.label.setJustificationType(juce::Justification::centred);
    knob.label.setColour(juce::Label::textColourId, Palette::textMain);
    addAndMakeVisible(knob.label);

    // Percentages: 1 % a step, 10 % a page.
    knob.slider.attach(processorRef.parameters, parameterId, { 1.0, 10.0 });
    knob.slider.setTitle(title);
}

// The knob of size d (at most maxSize, at least 40) and its caption, centred together in the area;
// the slider is at least 60 wide so that its text box stays readable.
void VorlanPulvexEditor::layoutKnob(Knob& knob, juce::Rectangle<int> a, int maxSize)
{
    // Worked example: an area 150 wide and 200 high with maxSize 160 gives caption 18, rest 182
    // and m = min(164, 150) = 150, so d is 150 and the slider is 150 by 168. Its top is 25 below
    // the area's top and the caption's is 7 below, which leaves 7 free at the bottom too.
    constexpr int textBoxHeight = 16, captionHeight = 18;
    const int caption = std::min(a.getHeight(), captionHeight);
    const int rest = a.getHeight() - caption;
    // The 18 is the text box's height of 16 and 2 spare; sliderHeight adds the same 18 back. In a
    // very low area m can be negative, and the minimum of 40 then takes over.
    const int m = std::min(rest - 18, a.getWidth());
    const int d = maxSize < m ? maxSize : std::max(m, 40);
    const int sliderWidth = std::max(d, 60), sliderHeight = d + 18;

    // The text box is set again at each layout because its width follows the slider's.
    knob.slider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, sliderWidth, textBoxHeight);
    const int top = a.getY() + caption + (rest - sliderHeight) / 2;
    knob.slider.setBounds(a.getX() + (a.getWidth() - sliderWidth) / 2, top, sliderWidth, sliderHeight);
    knob.label.setBounds(a.getX(), top - captionHeight, a.getWidth(), captionHeight);
}

void VorlanPulvexEditor::setScaleFactor(float hostScale)
{
    // A factor that is not a number, infinite, zero or negative is ignored, and the one in use
    // stays.
    if (! std::isfinite(hostScale) || hostScale <= 0.0f)
        return;
    // A host factor of about 1 gives way to the desktop's own scale: with desktopScale at 1.5, a
    // host's 1.0 becomes 1.5, while its 2.0 is passed on as it is.
    juce::AudioProcessorEditor::setScaleFactor(juce::approximatelyEqual(hostScale, 1.0f) ? desktopScale : hostScale);
}

// Every part of the window that the layout places (the corner grip, the tips and the dialogs place
// themselves).
std::vector<juce::Component*> VorlanPulvexEditor::parts()
{
    // A component that resized() places must be listed here, or it would miss the transform and
    // sit at plain design coordinates whenever the window is not at a design size.
    return { &historyView, &attackKnob.slider, &attackKnob.label, &sustainKnob.slider, &sustainKnob.label,
             &speedKnob.slider, &speedKnob.label, &helpLabel, &outputLabel, &outputSlider, &bypassButton,
             &ladderMeter, &vuArc, &presetBar, &manualButton, &tooltips.langSwitch };
}

void VorlanPulvexEditor::resized()
{
    // A host may give any size: the parts are laid out at the nearest size of the design and placed
    // to fit. A size of nothing leaves them as they were.
    const auto newFit = WindowFit::forSize(getWidth(), getHeight(), sizeLimits);
    if (! newFit)
        return;
    // All bounds set below are in design coordinates; the transform given to each part takes them
    // to the window. paint() applies the same placement to the frame.
    fit = *newFit;
    for (auto* part : parts())
        part->setTransform(fit.placement);

    const int width = fit.design.getWidth(), height = fit.design.getHeight();
    const int footer = std::min(height, footerHeight);
    // For a design of 960 by 540 the switch lies at x 450, y 520, and the manual button starts 10
    // px after its right edge, at 520.
    tooltips.langSwitch.setBounds((width - 60) / 2, height - footer + (footer - 17) / 2, 60, 17);
    manualButton.setBounds(tooltips.langSwitch.getBounds().withX(tooltips.langSwitch.getRight() + 10).withWidth(62));

    // Each removeFrom call cuts a strip off what remains, so the order of these steps is the
    // layout. The margin of 18 and the 8 removed next keep the panels 26 px above the bottom edge,
    // clear of the 22 px footer.
    auto content = fit.design.reduced(22, 18);
    content.removeFromBottom(8);
    headerArea = content.removeFromTop(54);
    content.removeFromTop(8);

    auto header = headerArea.reduced(10, 8);
    bypassButton.setBounds(header.removeFromRight(110));
    vuArc.setBounds(header.removeFromRight(96).reduced(2));
    header.removeFromRight(10);
    titleArea = header;
    // Needs titleArea, set just above.
    layoutPresetBar();

    outputArea = content.removeFromRight(112);
    content.removeFromRight(8);
    // The knob panel takes 40 % of what is left, within 330 to 520 px; the history view the rest.
    knobsArea = content.removeFromRight(juce::jlimit(330, 520, content.getWidth() * 40 / 100));
    content.removeFromRight(8);
    historyArea = content;
    // At 960 by 540, 796 px remain beside the output panel; 40 % is 318, raised to 330, and the
    // view becomes 442 by 418 at (30, 88). historyViewArea in the window benchmark repeats these
    // results for its sizes, so a change to the layout must be carried over there.
    historyView.setBounds(historyArea.reduced(8));

    auto knobs = knobsArea.reduced(10);
    auto top = knobs.removeFromTop(knobs.getHeight() * 56 / 100);
    const int half = knobs.getWidth() / 2;
    layoutKnob(attackKnob, top.removeFromLeft(half).reduced(2), 160);
    layoutKnob(sustainKnob, top.reduced(2), 160);
    knobs.removeFromTop(6);
    auto bottom = knobs.removeFromTop(std::min(120, knobs.getHeight() * 55 / 100));
    // At 960 by 540 this area is 126 by 93 after the reduction, so the knob's d is 57 and its
    // slider takes the minimum width of 60.
    layoutKnob(speedKnob, bottom.removeFromLeft(std::min(130, half)).reduced(2), 80);
    bottom.removeFromLeft(6);
    helpLabel.setBounds(bottom);
    // Comes after the label's bounds are set, since the line breaks depend on its width.
    updateHelpText();

    auto output = outputArea.reduced(10);
    outputLabel.setBounds(output.removeFromBottom(20));
    ladderMeter.setBounds(output.removeFromLeft(16));
    outputSlider.setBounds(output);
}

// The preset bar takes the free part of the title box, right of the product name and up to the VU
// meter, so that the title block keeps its place and the name stays readable.
void VorlanPulvexEditor::layoutPresetBar()
{
    constexpr int gapAfterTitle = 16;
    // paintFrame() calls TitleBlock::layout with the same arguments and draws the name in the same
    // font, so the width measured here is that of the name on screen. Change both together.
    const auto title = TitleBlock::layout(titleArea, dogImage.isValid(), wordmarkImage.isValid()).title;
    const int titleWidth = static_cast<int>(std::ceil(JuceVersionCompat::textWidth(lookAndFeel.getDisplayFont(titleFontHeight), titleText)));
    // The trim is capped at the title's width, so a narrow title box leaves the bar an empty area,
    // not a negative one.
    auto free = title.withTrimmedLeft(std::min(title.getWidth(), titleWidth + gapAfterTitle));
    presetBar.setBounds(free.removeFromRight(std::min(free.getWidth(), PresetBar::maxWidth)));
}

void VorlanPulvexEditor::paint(juce::Graphics& g)
{
    // The surround is drawn in window coordinates and so must come before the transform;
    // everything after it is in design coordinates.
    if (! fit.fillsWindow())
    {
        FramePainting::drawSurround(g, getLocalBounds().toFloat());
        g.addTransform(fit.placement);
    }
    // paintFrame() uses only the stored layout, the images and fixed texts. Whatever moves between
    // layouts belongs in a child component, not in this cached frame.
    frameCache.paint(g, fit.design, juce::Image::ARGB, [this](juce::Graphics& frame) { paintFrame(frame); });
}

void VorlanPulvexEditor::paintFrame(juce::Graphics& g)
{
    const auto bounds = fit.design.toFloat();
    FramePainting::drawChassis(g, bounds, 14.0f);
    FramePainting::drawSideRails(g, bounds);
    FramePainting::drawScrews(g, bounds, 12.0f);
    FramePainting::drawPanel(g, headerArea.toFloat(), panelCorner, false);
    FramePainting::drawPanel(g, historyArea.toFloat(), panelCorner, false);
    FramePainting::drawPanel(g, knobsArea.toFloat(), panelCorner, true);
    FramePainting::drawPanel(g, outputArea.toFloat(), panelCorner, true);

    const auto title = TitleBlock::layout(titleArea, dogImage.isValid(), wordmarkImage.isValid());
    g.setOpacity(1.0f); // images are drawn with the opacity of the current colour
    if (dogImage.isValid())
        g.drawImage(dogImage, title.emblem.toFloat(), juce::RectanglePlacement::centred);
    if (wordmarkImage.isValid())
        g.drawImage(wordmarkImage, title.wordmark.toFloat(), juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid);
    g.setColour(VorlanLookAndFeel::accentLight);
    g.setFont(lookAndFeel.getDisplayFont(titleFontHeight));
    g.drawText(titleText, title.title, juce::Justification::centredLeft, true);

    // Footer: the credit at the left, the web address at the right, the language switch between.
    const float footer = std::min(bounds.getHeight(), static_cast<float>(footerHeight));
    // At a height of 540 the box runs from y 521 to 537. The lower limits of 0 keep its size from
    // going negative in a tiny design.
    const juce::Rectangle<float> footerBox(16.0f, bounds.getHeight() - footer + 3.0f,
                                           std::max(bounds.getWidth() - 32.0f, 0.0f), std::max(footer - 6.0f, 0.0f));
    g.setColour(Palette::textDim);
    g.setFont(lookAndFeel.getDisplayFont(13.0f));
    g.drawText(footerCredit(), footerBox, juce::Justification::centredLeft, true);
    g.drawText(footerAddress(), footerBox, juce::Justification::centredRight, true);
}

// Called by each layout and each visible tick, so it does the costly line breaking only when the
// language or the text width differs from last time. The height is left out because the breaks do
// not depend on it.
void VorlanPulvexEditor::updateHelpText()
{
    const auto language = static_cast<int>(tooltips.getLanguage());
    const auto textArea = lookAndFeel.getLabelBorderSize(helpLabel).subtractedFrom(helpLabel.getLocalBounds());
    if (language == helpLanguage && textArea.getWidth() == helpTextWidth)
        return;

    helpLanguage = language;
    helpTextWidth = textArea.getWidth();
    const auto source = EditorTexts::inLanguage(EditorTexts::quickReference, tooltips.getLanguage() == TipLanguage::Spanish);
    helpLabel.setText(QuickReferenceLines::breakBetweenInstructions(source, lookAndFeel.getLabelFont(helpLabel),
                                                                    static_cast<float>(helpTextWidth)),
                      juce::dontSendNotification);
}

bool VorlanPulvexEditor::isOutOfSight() const
{
    // An editor with no peer yet does not count as out of sight, so its ticks do the full work.
    return getPeer() != nullptr && ! isShowing();
}

void VorlanPulvexEditor::timerCallback()
{
    constexpr int batch = VorlanPulvexProcessor::maxHistoryRead;
    HistoryPoint records[batch];
    if (isOutOfSight())
    {
        // While the window is hidden the records are still read, and dropped, so that they do not
        // pile up for its return. A read that fills less than a whole batch means the queue is
        // drained.
        while (processorRef.readHistory(records) == batch)
        {
        }
        return;
    }
    bool historyChanged = false;
    // One and a half batches waiting take two reads: the full one is pushed and the loop reads on,
    // the half one is pushed and ends it. With nothing waiting, the view is neither fed nor
    // repainted.
    for (int count = processorRef.readHistory(records); count > 0; count = processorRef.readHistory(records))
    {
        historyChanged = true;
        float levels[batch], gains[batch];
        for (int i = 0; i < count; ++i)
        {
            // The view takes levels and gains as two parallel arrays, so the records are split
            // here.
            levels[i] = records[i].levelDb;
            gains[i] = records[i].gainDb;
        }
        historyView.pushHistory(levels, gains, count);
        if (count < batch)
            break;
    }
    // Only what changed is repainted: the view when records came, a meter when what it shows moved,
    // and the bypass toggle's dot while it pulses (processing).
    if (historyChanged)
        historyView.repaint();

    // This is how a flip of the tip language reaches the help text without a new layout.
    updateHelpText();

    // The peak is taken once per tick and given to both meters, so they show the same reading.
    const float level = processorRef.takeOutputPeakDb();
    ladderMeter.show(level);
    vuArc.show(level);
    if (! bypassButton.getToggleState())
        bypassButton.repaint(VorlanLookAndFeel::bypassDotArea(bypassButton.getLocalBounds().toFloat()).getSmallestIntegerContainer());
    // Stays last, so that the repaints asked for in this tick are already pending.
    drawPendingRepaintsNow();
}
