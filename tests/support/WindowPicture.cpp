/*
 * Runs a real processor and editor without a display: settings go in first, then drum-like audio
 * block by block with the editor's timer callback called by hand, and last the editor is painted
 * into an image. The whole run happens on the calling thread, so audio and window advance in step.
 * The helpers name such a picture, look up its parts and list the areas a tick repaints.
 */
#include "WindowPicture.h"

#include "processor/ParameterIds.h"
#include "editor/VorlanPulvexEditor.h"
#include "support/ProcessorFixtures.h"
#include "support/TemporaryHome.h"
#include "support/TestSignals.h"

namespace WindowPicture
{
namespace
{
void writeLanguageSetting(const TemporaryHome& home, bool spanish)
{
#if JUCE_LINUX || JUCE_BSD
    const auto file = home.folder.getChildFile(".config/vorlanlabs/suite-settings.txt");
    file.getParentDirectory().createDirectory();
    file.replaceWithText(spanish ? "tooltips=es\n" : "tooltips=en\n");
#else
    juce::ignoreUnused(home, spanish);
#endif
}
} // namespace

juce::Image render(const Settings& settings)
{
    // Declared first and so destroyed last: the redirected home outlasts the processor and the
    // editor.
    const TemporaryHome home;
    // Has to be written before the editor exists, so that the setting is there when the window is
    // built.
    writeLanguageSetting(home, settings.spanish);

    VorlanPulvexProcessor processor;
    setParameter(processor, ParamIds::attack, settings.attack);
    setParameter(processor, ParamIds::sustain, settings.sustain);
    setParameter(processor, ParamIds::speed, settings.speed);
    setParameter(processor, ParamIds::outputTrim, settings.trim);
    setParameter(processor, ParamIds::bypass, settings.bypass ? 1.0f : 0.0f);

    constexpr double rate = 48000.0;
    constexpr int block = 512;
    processor.prepareToPlay(rate, block);
    // Rounded down to whole blocks: 3 s is 144000 samples, which gives 281 blocks or 143872
    // samples.
    const int total = static_cast<int>(settings.seconds * rate) / block * block;
    const auto drums = TestSignals::drumLike(total, rate, 4);

    VorlanPulvexEditor editor(processor);
    editor.setSize(settings.width, settings.height);
    if (settings.attackFocusedFromKeyboard)
        editor.getAttackSlider().focusGained(juce::Component::focusChangedByTabKey);
    auto& session = processor.getPresetSession();
    for (const auto& entry : session.getCatalogue().getEntries())
        if (settings.preset.isNotEmpty() && entry.name == settings.preset)
            session.load(entry);
    editor.getPresetBar().refresh();
    juce::AudioBuffer<float> buffer(2, block);
    juce::MidiBuffer midi;
    for (int start = 0; start < total; start += block)
    {
        buffer.copyFrom(0, 0, drums.data() + start, block);
        buffer.copyFrom(1, 0, drums.data() + start, block);
        processor.processBlock(buffer, midi);
        if ((start / block) % 3 == 0) // about every 33 ms of audio, as the window's timer would
            editor.timerCallback();
    }
    // The loop ticks on every third block only, so its last blocks may not have been shown yet.
    // With 281 blocks the last tick falls on block 279 and block 280 is still waiting.
    editor.timerCallback();

    juce::Image image(juce::Image::ARGB, juce::roundToInt(static_cast<float>(editor.getWidth()) * settings.scale),
                      juce::roundToInt(static_cast<float>(editor.getHeight()) * settings.scale), true, juce::SoftwareImageType());
    // The menu opens inside the window, under the preset's name, as a click on the name opens it.
    auto& bar = editor.getPresetBar();
    // With the editor as parent the menu becomes one of its children, so painting the editor draws
    // the menu too.
    if (settings.presetMenu)
        bar.buildMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&bar.getNameButton()).withParentComponent(&editor));
    // Held in a local because the iterator below walks this very object.
    const auto menu = bar.buildMenu();
    if (settings.saveDialog)
        for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
            if (item.getItem().text == "Save as...")
                item.getItem().action();
    {
        // Scoped so that drawing has ended before the image is cut up.
        juce::Graphics g(image);
        // Scales the drawing and not the finished pixels, so text and curves stay sharp at 2.
        g.addTransform(juce::AffineTransform::scale(settings.scale));
        editor.paintEntireComponent(g, false);
    }
    // Closed while the editor, which may be its parent, still exists.
    juce::PopupMenu::dismissAllActiveMenus();
    if (settings.part == Settings::Part::whole)
        return image;
    const auto panels = editor.getPanels();
    const int panelsBottom = std::max(panels.knobs.getBottom(), panels.output.getBottom());
    // Indexed by the value of Part, so the rows must keep the order of the enumerators. The empty
    // first row stands for the whole window, which has already returned.
    const juce::Rectangle<int> parts[] = { {}, panels.header, panels.history, panels.knobs, panels.output,
                                           { 0, panelsBottom, editor.getWidth(), editor.getHeight() - panelsBottom } };
    const auto area = parts[static_cast<size_t>(settings.part)].toFloat() * settings.scale;
    // Rounds outwards, so a scale of 1.5 does not shave off a partly covered edge pixel.
    return image.getClippedImage(area.getSmallestIntegerContainer());
}

std::optional<Settings::Part> partNamed(const juce::String& name)
{
    using Part = Settings::Part;
    const std::pair<const char*, Part> names[] = { { "header", Part::header }, { "history", Part::history },
                                                   { "knobs", Part::knobs }, { "output", Part::output },
                                                   { "footer", Part::footer } };
    for (const auto& [partName, part] : names)
        if (name == partName)
            return part;
    return std::nullopt;
}

juce::String nameOf(const Settings& settings)
{
    // Scale, preset, part and the knob values do not enter the name, so pictures that differ only
    // in those share it.
    return "pulvex-" + juce::String(settings.width) + "x" + juce::String(settings.height) + (settings.spanish ? "-es" : "-en")
           + (settings.attackFocusedFromKeyboard ? "-focus" : "") + (settings.presetMenu ? "-menu" : "")
           + (settings.saveDialog ? "-save" : "");
}
juce::RectangleList<int> tickRegions(VorlanPulvexEditor& editor)
{
    juce::RectangleList<int> regions;
    // Looks at direct children only; the bypass toggle is found by its type.
    for (auto* child : editor.getChildren())
        if (child == &editor.getHistoryView() || child == &editor.getLadderMeter() || child == &editor.getVuArc()
            || dynamic_cast<juce::ToggleButton*>(child) != nullptr)
            regions.add(child->getBounds());
    return regions;
}
} // namespace WindowPicture
