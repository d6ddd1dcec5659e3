#include "processor/ParameterIds.h"
#include "editor/host/DesktopScale.h"
#include "editor/tips/SuiteSettings.h"
#include "editor/look/TitleBlock.h"
#include "editor/look/VorlanLookAndFeel.h"
#include "editor/VorlanPulvexEditor.h"
#include "support/BareXDisplay.h"
#include "support/ProcessorFixtures.h"
#include "support/Rendering.h"
#include "support/TemporaryHome.h"
#include "support/TestSignals.h"
#include "support/WindowPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using Bounds = juce::Rectangle<int>;

// Every window opens in English, and no test touches the real user's settings.
class EditorTest : public testing::Test
{
protected:
    TemporaryHome home { SuiteSettings::settingsFile() };
    VorlanPulvexProcessor processor;
};

// The child of the editor whose bounds are asked for, found by what it is.
Bounds childBounds(VorlanPulvexEditor& editor, const std::function<bool(juce::Component*)>& is)
{
    for (auto* child : editor.getChildren())
        if (is(child))
            return child->getBounds();
    return {};
}

template <typename T>
bool isA(juce::Component* c)
{
    return dynamic_cast<T*>(c) != nullptr;
}

struct LayoutCase
{
    int width, height;
    Bounds languageSwitch, bypass, vu, history, attackCaption, attackSlider, sustainCaption, sustainSlider,
        speedCaption, speedSlider, help, outputLabel, ladder, outputSlider;
};

const LayoutCase layouts[] = {
    { 960, 540, { 450, 520, 60, 17 }, { 818, 26, 110, 38 }, { 724, 28, 92, 34 }, { 30, 88, 442, 418 },
      { 500, 112, 151, 18 }, { 500, 130, 151, 169 }, { 655, 112, 151, 18 }, { 655, 130, 151, 169 },
      { 500, 329, 126, 18 }, { 533, 347, 60, 75 }, { 634, 327, 174, 97 }, { 836, 484, 92, 20 },
      { 836, 90, 16, 394 }, { 852, 90, 76, 394 } },
    { 800, 480, { 370, 460, 60, 17 }, { 658, 26, 110, 38 }, { 564, 28, 92, 34 }, { 30, 88, 282, 358 },
      { 340, 95, 151, 18 }, { 340, 113, 151, 169 }, { 495, 95, 151, 18 }, { 495, 113, 151, 169 },
      { 340, 296, 126, 18 }, { 373, 314, 60, 60 }, { 474, 294, 174, 82 }, { 676, 424, 92, 20 },
      { 676, 90, 16, 334 }, { 692, 90, 76, 334 } },
    { 1700, 1000, { 820, 980, 60, 17 }, { 1558, 26, 110, 38 }, { 1464, 28, 92, 34 }, { 30, 88, 992, 878 },
      { 1050, 236, 246, 18 }, { 1093, 254, 160, 178 }, { 1300, 236, 246, 18 }, { 1343, 254, 160, 178 },
      { 1050, 587, 126, 18 }, { 1073, 605, 80, 98 }, { 1184, 585, 364, 120 }, { 1576, 944, 92, 20 },
      { 1576, 90, 16, 854 }, { 1592, 90, 76, 854 } },
};
} // namespace

TEST_F(EditorTest, ChildrenFollowTheLayoutAtEverySize)
{
    VorlanPulvexEditor editor(processor);
    for (const auto& c : layouts)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        editor.setSize(c.width, c.height);
        auto& tips = editor.getTooltips();
        EXPECT_EQ(tips.langSwitch.getBounds(), c.languageSwitch);
        EXPECT_EQ(childBounds(editor, isA<juce::ToggleButton>), c.bypass);
        EXPECT_EQ(editor.getVuArc().getBounds(), c.vu);
        EXPECT_EQ(editor.getHistoryView().getBounds(), c.history);
        EXPECT_EQ(editor.getAttackSlider().getBounds(), c.attackSlider);
        EXPECT_EQ(editor.getSustainSlider().getBounds(), c.sustainSlider);
        EXPECT_EQ(editor.getSpeedSlider().getBounds(), c.speedSlider);
        EXPECT_EQ(editor.getHelpLabel().getBounds(), c.help);
        EXPECT_EQ(editor.getLadderMeter().getBounds(), c.ladder);
        EXPECT_EQ(editor.getOutputSlider().getBounds(), c.outputSlider);

        const auto captionAt = [&](const char* text) {
            return childBounds(editor, [text](juce::Component* child) {
                auto* label = dynamic_cast<juce::Label*>(child);
                return label != nullptr && label->getText() == text;
            });
        };
        EXPECT_EQ(captionAt("ATTACK"), c.attackCaption);
        EXPECT_EQ(captionAt("SUSTAIN"), c.sustainCaption);
        EXPECT_EQ(captionAt("SPEED"), c.speedCaption);
        EXPECT_EQ(captionAt("[ OUTPUT ]"), c.outputLabel);
    }
}

// What must hold at every size the window allows, not only at the worked sizes: each control sits
// inside its panel (the language switch and the manual button in the footer, the resize grip in the
// window's corner), no
// two controls overlap, and every text
// box keeps the size it was given.
TEST_F(EditorTest, LayoutHoldsAcrossTheWholeSizeRange)
{
    VorlanPulvexEditor editor(processor);
    for (int width = 800; width <= 1700; width += 50)
        for (int height = 480; height <= 1000; height += 40)
        {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
            editor.setSize(width, height);
            const auto panels = editor.getPanels();
            const Bounds footer(0, height - 22, width, 22);

            std::vector<std::pair<juce::Component*, Bounds>> placed;
            for (auto* child : editor.getChildren())
            {
                if (! child->isVisible() || child->getBounds().isEmpty())
                    continue;
                const bool inOutputColumn = child == &editor.getOutputSlider() || child == &editor.getLadderMeter()
                                            || (child->getY() >= panels.output.getY() && child->getX() >= panels.output.getX()
                                                && dynamic_cast<juce::Label*>(child) != nullptr);
                const Bounds panel = isA<juce::ResizableCornerComponent>(child) ? editor.getLocalBounds()
                                     : child == &editor.getTooltips().langSwitch || child == &editor.getManualButton() ? footer
                                     : child == &editor.getHistoryView()       ? panels.history
                                     : child == &editor.getVuArc() || child == &editor.getPresetBar() || isA<juce::ToggleButton>(child)
                                         ? panels.header
                                     : inOutputColumn                           ? panels.output
                                                                                : panels.knobs;
                EXPECT_TRUE(panel.contains(child->getBounds()))
                    << child->getName() << " " << child->getBounds().toString() << " outside " << panel.toString();
                for (const auto& [other, bounds] : placed)
                    EXPECT_FALSE(bounds.intersects(child->getBounds()))
                        << bounds.toString() << " overlaps " << child->getBounds().toString();
                placed.emplace_back(child, child->getBounds());
            }

            for (auto* slider : { &editor.getAttackSlider(), &editor.getSustainSlider(), &editor.getSpeedSlider(),
                                  &editor.getOutputSlider() })
            {
                EXPECT_GE(slider->getWidth(), slider->getTextBoxWidth()) << "a value box is cut";
                EXPECT_GE(slider->getHeight(), slider->getTextBoxHeight() + 40) << "no room for the control";
                EXPECT_GE(slider->getTextBoxHeight(), 16);
            }
        }
}

TEST_F(EditorTest, ResizesOnlyWithinTheLimits)
{
    VorlanPulvexEditor editor(processor);
    EXPECT_EQ(editor.getBounds(), Bounds(0, 0, 960, 540));
    EXPECT_TRUE(editor.isResizable());
    auto* constrainer = editor.getConstrainer();
    ASSERT_NE(constrainer, nullptr);
    EXPECT_EQ(constrainer->getMinimumWidth(), 800);
    EXPECT_EQ(constrainer->getMinimumHeight(), 480);
    EXPECT_EQ(constrainer->getMaximumWidth(), 1700);
    EXPECT_EQ(constrainer->getMaximumHeight(), 1000);

    // What a host asks goes through the constrainer: too small or too large is brought within.
    for (const auto& [asked, expected] : { std::pair<Bounds, Bounds> { { 0, 0, 400, 300 }, { 0, 0, 800, 480 } },
                                           { { 0, 0, 2500, 1500 }, { 0, 0, 1700, 1000 } },
                                           { { 0, 0, 1234, 777 }, { 0, 0, 1234, 777 } } })
    {
        editor.setBoundsConstrained(asked);
        EXPECT_EQ(editor.getBounds(), expected);
    }
}

// A host may force any size on the window: it is filled, the design laid out at the nearest size it
// allows and placed to fit, and a size of nothing leaves the last good one standing.
TEST(WindowFit, PlacesTheDesignInAnySizeAHostGives)
{
    struct Case
    {
        int width, height;
        Bounds design;
        float scale, x, y;
    };
    const WindowFit::Limits limits { 800, 480, 1700, 1000 };
    for (const auto& c : { Case { 960, 540, { 0, 0, 960, 540 }, 1.0f, 0.0f, 0.0f },
                           Case { 800, 480, { 0, 0, 800, 480 }, 1.0f, 0.0f, 0.0f },
                           Case { 1700, 1000, { 0, 0, 1700, 1000 }, 1.0f, 0.0f, 0.0f },
                           Case { 2000, 1275, { 0, 0, 1700, 1000 }, 1.0f, 150.0f, 137.0f },  // centred
                           Case { 1900, 700, { 0, 0, 1700, 700 }, 1.0f, 100.0f, 0.0f },      // wider only
                           Case { 700, 378, { 0, 0, 888, 480 }, 0.7875f, 0.0f, 0.0f },       // scaled to the height
                           Case { 400, 1200, { 0, 0, 800, 1000 }, 0.5f, 0.0f, 350.0f },      // scaled, then centred
                           Case { 1900, 300, { 0, 0, 1700, 480 }, 0.625f, 418.0f, 0.0f } })
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const auto fit = WindowFit::forSize(c.width, c.height, limits);
        ASSERT_TRUE(fit.has_value());
        EXPECT_EQ(fit->design, c.design);
        EXPECT_FLOAT_EQ(fit->placement.mat00, c.scale);
        EXPECT_FLOAT_EQ(fit->placement.mat11, c.scale);
        EXPECT_FLOAT_EQ(fit->placement.mat02, c.x);
        EXPECT_FLOAT_EQ(fit->placement.mat12, c.y);
        // Nothing falls outside the window.
        const auto shown = c.design.toFloat().transformedBy(fit->placement);
        EXPECT_LE(shown.getRight(), static_cast<float>(c.width) + 0.01f);
        EXPECT_LE(shown.getBottom(), static_cast<float>(c.height) + 0.01f);
    }
    for (const auto& [width, height] : { std::pair { 0, 0 }, std::pair { -5, 300 }, std::pair { 900, 0 } })
        EXPECT_FALSE(WindowFit::forSize(width, height, limits).has_value()) << width << " x " << height;
}

TEST_F(EditorTest, PartsFollowTheFitAndASizeOfNothingChangesNothing)
{
    VorlanPulvexEditor editor(processor);
    editor.setSize(1700, 1000);
    const auto attackAtLargest = editor.getAttackSlider().getBounds();
    const auto historyAtLargest = editor.getHistoryView().getBounds();

    editor.setSize(2000, 1275); // centred: laid out as at 1700 x 1000, moved by (150, 137)
    EXPECT_EQ(editor.getAttackSlider().getBounds(), attackAtLargest);
    EXPECT_EQ(editor.getHistoryView().getBoundsInParent(), historyAtLargest.translated(150, 137));
    EXPECT_EQ(editor.getLocalArea(&editor.getAttackSlider(), editor.getAttackSlider().getLocalBounds()),
              attackAtLargest.translated(150, 137));
    EXPECT_EQ(editor.getLocalArea(&editor.getTooltips().langSwitch, editor.getTooltips().langSwitch.getLocalBounds()),
              editor.getTooltips().langSwitch.getBounds().translated(150, 137));

    editor.setSize(0, 0);
    EXPECT_EQ(editor.getFit().design, Bounds(0, 0, 1700, 1000));
    EXPECT_EQ(editor.getAttackSlider().getBounds(), attackAtLargest);

    editor.setSize(400, 240); // half the smallest size: laid out at 800 x 480, drawn at half size
    EXPECT_EQ(editor.getFit().design, Bounds(0, 0, 800, 480));
    const auto shown = editor.getLocalArea(&editor.getOutputSlider(), editor.getOutputSlider().getLocalBounds());
    EXPECT_LE(shown.getRight(), 400);
    EXPECT_LE(shown.getBottom(), 240);
    EXPECT_NEAR(shown.getWidth(), editor.getOutputSlider().getWidth() / 2, 1);
}

// Where a host sends no scale, the desktop's font resolution gives it, in quarters; nonsense gives 1.
TEST(DesktopScale, FollowsTheFontResolutionInQuarters)
{
    for (const auto& [dpi, scale] : { std::pair { 96.0, 1.0f }, std::pair { 120.0, 1.25f }, std::pair { 144.0, 1.5f },
                                      std::pair { 192.0, 2.0f }, std::pair { 200.0, 2.0f }, std::pair { 1000.0, 4.0f },
                                      std::pair { 48.0, 1.0f }, std::pair { 0.0, 1.0f }, std::pair { -96.0, 1.0f },
                                      std::pair { std::nan(""), 1.0f }, std::pair { HUGE_VAL, 1.0f } })
        EXPECT_EQ(DesktopScale::fromXftDpi(dpi), scale) << dpi;
}

TEST_F(EditorTest, TakesTheHostsScaleAndIgnoresAScaleOfNothing)
{
    VorlanPulvexEditor editor(processor);
    editor.setScaleFactor(1.5f);
    EXPECT_EQ(editor.getTransform().mat00, 1.5f);
    for (const float nonsense : { 0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        editor.setScaleFactor(nonsense);
        EXPECT_EQ(editor.getTransform().mat00, 1.5f) << nonsense;
    }
    EXPECT_EQ(editor.getBounds(), Bounds(0, 0, 960, 540)) << "the size in the editor's own units";
}

TEST_F(EditorTest, ControlsShowTheParameterTexts)
{
    VorlanPulvexEditor editor(processor);
    EXPECT_EQ(editor.getAttackSlider().getTextFromValue(editor.getAttackSlider().getValue()), "0 %");
    EXPECT_EQ(editor.getSustainSlider().getTextFromValue(editor.getSustainSlider().getValue()), "0 %");
    EXPECT_EQ(editor.getSpeedSlider().getTextFromValue(editor.getSpeedSlider().getValue()), "50 %");
    EXPECT_EQ(editor.getOutputSlider().getTextFromValue(editor.getOutputSlider().getValue()), "0.0");
    EXPECT_EQ(editor.getAttackSlider().getTooltip().substring(0, 7), "Attack,");
}

// A double-click returns a control to its parameter's default, and the host hears of it.
TEST_F(EditorTest, DoubleClickReturnsToTheDefaultAndTellsTheHost)
{
    struct HostListener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
        {
            changes.push_back({ index, value });
        }
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
        std::vector<std::pair<int, float>> changes;
    } host;

    setParameter(processor, ParamIds::speed, 90.0f);
    setParameter(processor, ParamIds::outputTrim, -10.0f);
    processor.addListener(&host);
    {
        VorlanPulvexEditor editor(processor);
        for (auto* slider : { &editor.getSpeedSlider(), &editor.getOutputSlider() })
        {
            auto& control = *slider;
            ASSERT_TRUE(control.isDoubleClickReturnEnabled());
            control.setValue(control.getDoubleClickReturnValue(), juce::sendNotificationSync);
        }
    }
    processor.removeListener(&host);

    EXPECT_EQ(parameterValue(processor, ParamIds::speed), 50.0f);
    EXPECT_EQ(parameterValue(processor, ParamIds::outputTrim), 0.0f);
    ASSERT_GE(host.changes.size(), 2u);
}

// The help label and every tip agree on the language within one tick of a click.
TEST_F(EditorTest, HelpLabelFollowsTheTipLanguage)
{
    VorlanPulvexEditor editor(processor);
    editor.timerCallback();
    EXPECT_TRUE(editor.getHelpLabel().getText().startsWith("ATTACK +: more punch."));
    EXPECT_TRUE(editor.getSpeedSlider().getTooltip().startsWith("Speed, 0 to 100 %"));

    editor.getTooltips().langSwitch.onClick();
    EXPECT_TRUE(editor.getSpeedSlider().getTooltip().startsWith("Speed, 0 a 100 %"));
    editor.timerCallback();
    EXPECT_EQ(editor.getHelpLabel().getText().replaceCharacter('\n', ' '),
              juce::String::fromUTF8(u8"ATTACK +: más pegada. ATTACK -: golpe más suave. SUSTAIN +: más cola. "
                                     u8"SUSTAIN -: más seco. SPEED: qué tan rápido detecta."));
}

// The lines of the help label as it draws them: its text laid out in its text area with its font.
juce::StringArray drawnHelpLines(const VorlanPulvexEditor& editor)
{
    auto& label = const_cast<juce::Label&>(editor.getHelpLabel());
    auto& lookAndFeel = label.getLookAndFeel();
    const auto font = lookAndFeel.getLabelFont(label);
    const auto area = lookAndFeel.getLabelBorderSize(label).subtractedFrom(label.getLocalBounds()).toFloat();

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(font, label.getText(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                         label.getJustificationType(), std::max(1, static_cast<int>(area.getHeight() / font.getHeight())),
                         label.getMinimumHorizontalScale());

    juce::StringArray lines;
    float baseline = -1.0e9f;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        const auto& glyph = glyphs.getGlyph(i);
        if (std::abs(glyph.getBaselineY() - baseline) > 1.0f)
        {
            lines.add({});
            baseline = glyph.getBaselineY();
        }
        lines.getReference(lines.size() - 1) += juce::String::charToString(glyph.getCharacter());
    }
    for (auto& line : lines)
        line = line.trim();
    return lines;
}

// Every instruction of the quick reference reads whole on one line, at every size the window allows
// and in both languages: no line starts inside an instruction or ends with the name of a control.
TEST_F(EditorTest, QuickReferenceKeepsEveryInstructionOnOneLine)
{
    VorlanPulvexEditor editor(processor);
    for (const bool spanish : { false, true })
    {
        if (spanish)
            editor.getTooltips().langSwitch.onClick();
        for (int width = 800; width <= 1700; width += 25)
            for (const int height : { 480, 540, 700, 1000 })
            {
                editor.setSize(width, height);
                editor.timerCallback();
                const auto lines = drawnHelpLines(editor);
                ASSERT_GE(lines.size(), 3) << width << " x " << height;
                for (const auto& line : lines)
                {
                    SCOPED_TRACE(juce::String(width) + " x " + juce::String(height) + ": \"" + line + "\"");
                    EXPECT_TRUE(line.startsWith("ATTACK ") || line.startsWith("SUSTAIN ") || line.startsWith("SPEED:"));
                    EXPECT_TRUE(line.endsWithChar('.'));
                }
            }
    }
}

// One tick drains a backlog larger than one batch and shows the last block's peak on both meters.
TEST_F(EditorTest, TickDrainsTheFeedAndFeedsTheMeters)
{
    processor.prepareToPlay(48000.0, 512);
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 150; ++block) // 600 records: three calls of 256, 256 and 88
    {
        buffer.clear();
        buffer.setSample(0, 3, 0.5f);
        processor.processBlock(buffer, midi);
    }

    VorlanPulvexEditor editor(processor);
    EXPECT_EQ(editor.getHistoryView().getNumFilled(), 0);
    editor.timerCallback();
    EXPECT_EQ(editor.getHistoryView().getNumFilled(), 600);
    HistoryPoint left[VorlanPulvexProcessor::maxHistoryRead];
    EXPECT_EQ(processor.readHistory(left), 0);

    EXPECT_NEAR(editor.getLadderMeter().valueDb, -6.02f, 0.01f);
    EXPECT_EQ(editor.getVuArc().valueDb, editor.getLadderMeter().valueDb);

    editor.timerCallback(); // nothing new: the view keeps what it has
    EXPECT_EQ(editor.getHistoryView().getNumFilled(), 600);
}

// A short over between two ticks, such as a raised attack makes: a single sample above full scale in
// the middle block of three shows on both meters, though the last block is quiet; the next tick,
// with no block since, shows silence.
TEST_F(EditorTest, AnOverBetweenTwoTicksShowsOnBothMeters)
{
    processor.prepareToPlay(48000.0, 512);
    VorlanPulvexEditor editor(processor);
    editor.timerCallback();
    juce::MidiBuffer midi;
    for (const float peak : { 0.1f, 1.5f, 0.1f })
    {
        juce::AudioBuffer<float> buffer(2, 512);
        buffer.clear();
        buffer.setSample(0, 200, peak);
        processor.processBlock(buffer, midi);
    }
    editor.timerCallback();
    EXPECT_NEAR(editor.getLadderMeter().valueDb, 3.52f, 0.01f);
    EXPECT_NEAR(editor.getVuArc().valueDb, 3.52f, 0.01f);

    editor.timerCallback();
    EXPECT_EQ(editor.getLadderMeter().valueDb, -100.0f);
    EXPECT_EQ(editor.getVuArc().valueDb, -100.0f);
}

// A value typed into a value box reads as the user writes numbers, with a decimal point or comma,
// with or without the unit; text that holds no number leaves the value as it was. A host's typed
// value reads the same way.
TEST_F(EditorTest, ValueBoxesReadADecimalPointOrComma)
{
    VorlanPulvexEditor editor(processor);
    auto& output = editor.getOutputSlider();
    juce::Label* box = nullptr;
    for (auto* child : output.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            box = label;
    ASSERT_NE(box, nullptr) << "the fader has a value box";

    struct Case
    {
        const char* typed;
        float expected;
    };
    const Case cases[] = {
        { "-3,5", -3.5f }, { "-3.5", -3.5f }, { "2,5 dB", 2.5f }, { " 1,2dB ", 1.2f }, { "-6,0 DB", -6.0f },
        { "\xe2\x88\x92" "4,5 dB", -4.5f }, // the minus sign of the manual's text
        { "40", 12.0f },                     // beyond the range: its end
        { "loud", 12.0f }, { "", 12.0f }, { "1,000.5", 12.0f }, { "3,5 %", 12.0f }, { "nan", 12.0f },
    };
    for (const auto& c : cases)
    {
        box->setText(juce::String::fromUTF8(c.typed), juce::sendNotificationSync);
        EXPECT_NEAR(parameterValue(processor, ParamIds::outputTrim), c.expected, 1e-4f) << c.typed;
    }

    auto* attack = processor.parameters.getParameter(ParamIds::attack);
    EXPECT_FLOAT_EQ(attack->convertFrom0to1(attack->getValueForText("-40,0 %")), -40.0f) << "a host's typed value";
}

// A window on the screen that nobody can see (here hidden; minimised, or its host's window hidden,
// alike) paints nothing: the tick drains the feed and leaves the history and the meters as they are.
TEST_F(EditorTest, TickOutOfSightOnlyDrainsTheFeed)
{
    ASSERT_TRUE(createWindowManagerAtoms()) << "the display named by DISPLAY did not open";
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display to open windows on";
    processor.prepareToPlay(48000.0, 512);
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 150; ++block)
    {
        buffer.clear();
        buffer.setSample(0, 3, 0.5f);
        processor.processBlock(buffer, midi);
    }

    VorlanPulvexEditor editor(processor);
    editor.addToDesktop(0);
    editor.setVisible(true);
    EXPECT_FALSE(editor.isOutOfSight());
    editor.setVisible(false);
    EXPECT_TRUE(editor.isOutOfSight());
    editor.timerCallback();
    EXPECT_EQ(editor.getHistoryView().getNumFilled(), 0);
    EXPECT_EQ(editor.getLadderMeter().valueDb, -100.0f);
    HistoryPoint left[VorlanPulvexProcessor::maxHistoryRead];
    EXPECT_EQ(processor.readHistory(left), 0) << "the feed was not drained";
}

TEST(TitleBlock, MissingImagesMoveTheTitleLeft)
{
    const Bounds titleArea(32, 26, 680, 38);
    const auto both = TitleBlock::layout(titleArea, true, true);
    EXPECT_EQ(both.emblem, Bounds(32, 26, 38, 38));
    EXPECT_EQ(both.wordmark, Bounds(78, 33, 200, 24));
    EXPECT_EQ(both.title, Bounds(296, 26, 416, 38));

    EXPECT_EQ(TitleBlock::layout(titleArea, false, false).title, titleArea);
    EXPECT_EQ(TitleBlock::layout(titleArea, false, true).title.getX(), 32 + 200 + 18);
    EXPECT_EQ(TitleBlock::layout(titleArea, true, false).title.getX(), 32 + 38 + 8);
}

// Windows opened and closed again and again while another thread processes audio: nothing may race
// or be left dangling (this test also runs under the thread and address sanitizers).
TEST_F(EditorTest, OpensAndClosesWhileAudioRuns)
{
    processor.prepareToPlay(48000.0, 256);
    std::atomic<bool> running { true };
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(2, 256);
        juce::MidiBuffer midi;
        const auto drums = TestSignals::drumLike(256, 48000.0);
        while (running)
        {
            buffer.copyFrom(0, 0, drums.data(), 256);
            buffer.copyFrom(1, 0, drums.data(), 256);
            processor.processBlock(buffer, midi);
        }
    });

    for (int opening = 0; opening < 20; ++opening)
    {
        auto editor = std::unique_ptr<juce::AudioProcessorEditor>(processor.createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        auto& window = dynamic_cast<VorlanPulvexEditor&>(*editor);
        for (int tick = 0; tick < 3; ++tick)
            window.timerCallback();
        Rendering::render(960, 540, juce::Colours::black, [&](juce::Graphics& g) { editor->paintEntireComponent(g, false); });
        processor.editorBeingDeleted(editor.get());
    }

    running = false;
    audio.join();
}

TEST_F(EditorTest, PaintsTheWholeWindow)
{
    setParameter(processor, ParamIds::attack, 60.0f);
    processor.prepareToPlay(48000.0, 512);
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    const auto drums = TestSignals::drumLike(48000, 48000.0);
    for (int start = 0; start + 512 <= 48000; start += 512)
    {
        buffer.copyFrom(0, 0, drums.data() + start, 512);
        buffer.copyFrom(1, 0, drums.data() + start, 512);
        processor.processBlock(buffer, midi);
    }

    VorlanPulvexEditor editor(processor);
    editor.timerCallback();
    const auto image = Rendering::render(960, 540, juce::Colours::black, [&](juce::Graphics& g) { editor.paintEntireComponent(g, false); });
    Rendering::save(image, "editor-960x540");
    EXPECT_NE(Rendering::pixelAt(image, 480.0f, 10.0f), juce::Colours::black) << "the chassis covers the window";

    // The title "PULVEX" in the light accent, in its box right of the emblem and the wordmark.
    int titlePixels = 0;
    for (int y = 30; y < 60; ++y)
        for (int x = 296; x < 400; ++x)
            titlePixels += Rendering::near(image.getPixelAt(x, y), VorlanLookAndFeel::accentLight, 30) ? 1 : 0;
    EXPECT_GT(titlePixels, 50);
    EXPECT_TRUE(Rendering::isAccentLike(Rendering::pixelAt(image, 51.0f, 38.0f))) << "the emblem";
}

// A tick repaints only what changed: once the view has its records and the meters have fallen to
// silence, a tick with nothing new asks for the pulsing dot of the bypass toggle alone, and while
// bypassed (the dot steady) for nothing.
TEST_F(EditorTest, ATickWithNothingNewRepaintsOnlyThePulsingDot)
{
    processor.prepareToPlay(48000.0, 512);
    VorlanPulvexEditor editor(processor);
    editor.setSize(960, 540);
    editor.setVisible(true);
    const auto tick = [&] { return WindowPicture::repaintsAskedFor(editor, [&] { editor.timerCallback(); }); };

    const auto drums = TestSignals::drumLike(3 * 512, 48000.0);
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    for (size_t start = 0; start < drums.size(); start += 512)
    {
        buffer.copyFrom(0, 0, drums.data() + start, 512);
        buffer.copyFrom(1, 0, drums.data() + start, 512);
        processor.processBlock(buffer, midi);
    }
    const auto withRecords = tick();
    EXPECT_TRUE(withRecords.containsRectangle(editor.getHistoryView().getBounds()));
    EXPECT_TRUE(withRecords.containsRectangle(editor.getLadderMeter().getBounds()));
    tick(); // the meters fall back to silence

    auto& toggle = editor.getBypassButton();
    const auto dot = VorlanLookAndFeel::bypassDotArea(toggle.getLocalBounds().toFloat()).getSmallestIntegerContainer()
                     + toggle.getPosition();
    const auto idle = tick();
    EXPECT_EQ(idle.getBounds(), dot) << idle.getBounds().toString();

    setParameter(processor, ParamIds::bypass, 1.0f);
    ASSERT_TRUE(toggle.getToggleState());
    EXPECT_TRUE(tick().isEmpty());
}

// A tick repaints what it asks to have repainted (as the peer gets it from the window), over pixels
// that the peer may have cleared first. What the window then shows must be what a full drawing of a
// window opened at that size shows, also after a resize has left the images kept of what never
// changes (the frame, the view's scales, the VU arc's body) out of date; and a tick asks for no more
// than the history view, the meters and the bypass toggle.
TEST_F(EditorTest, TicksAfterAResizeShowWhatAFreshWindowShows)
{
    VorlanPulvexProcessor twin;
    for (auto* p : { &processor, &twin })
    {
        setParameter(*p, ParamIds::attack, 60.0f);
        setParameter(*p, ParamIds::sustain, -40.0f);
        p->prepareToPlay(48000.0, 512);
    }
    const auto drums = TestSignals::drumLike(48000, 48000.0);
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    size_t position = 0;
    const auto playATick = [&] {
        for (int block = 0; block < 3; ++block, position += 512)
            for (auto* p : { &processor, &twin })
            {
                buffer.copyFrom(0, 0, drums.data() + position, 512);
                buffer.copyFrom(1, 0, drums.data() + position, 512);
                p->processBlock(buffer, midi);
            }
    };

    VorlanPulvexEditor resized(processor);
    resized.setSize(800, 480);
    juce::Image window(juce::Image::ARGB, 1700, 1000, true, juce::SoftwareImageType());
    {
        juce::Graphics g(window);
        resized.paintEntireComponent(g, false);
    }
    resized.setSize(1700, 1000);
    VorlanPulvexEditor fresh(twin);
    fresh.setSize(1700, 1000);

    resized.setVisible(true); // a hidden window asks for no repaint
    const auto toggle = childBounds(resized, isA<juce::ToggleButton>);
    const auto tickRegions = WindowPicture::tickRegions(resized);

    for (int tick = 0; tick < 4; ++tick)
    {
        playATick();
        const auto asked = WindowPicture::repaintsAskedFor(resized, [&] { resized.timerCallback(); });
        fresh.timerCallback();
        for (const auto& area : asked)
            EXPECT_TRUE(tickRegions.containsRectangle(area)) << "a tick asked to repaint " << area.toString();
        // As the peer does: the first paint after a resize covers the whole window, and every
        // region is cleared before it is painted.
        const auto regions = tick == 0 ? juce::RectangleList<int>(window.getBounds()) : asked;
        for (const auto& region : regions)
            window.clear(region);
        juce::Graphics g(window);
        g.reduceClipRegion(regions);
        resized.paintEntireComponent(g, false);
    }
    ASSERT_EQ(resized.getHistoryView().getNumFilled(), fresh.getHistoryView().getNumFilled());
    ASSERT_GT(resized.getHistoryView().getNumFilled(), 0);

    const auto expected = Rendering::render(1700, 1000, juce::Colours::transparentBlack,
                                            [&](juce::Graphics& g) { fresh.paintEntireComponent(g, false); });
    Rendering::save(window, "editor-ticks-after-resize");
    int differing = 0;
    for (int y = 0; y < window.getHeight(); ++y)
        for (int x = 0; x < window.getWidth(); ++x)
            if (! toggle.contains(x, y)) // its dot pulses with the time
                differing += window.getPixelAt(x, y) != expected.getPixelAt(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}
