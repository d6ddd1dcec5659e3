// Prints where the plug-in window's parts are at a given size, for tests that drive a real host's
// window with the pointer: each part's centre, in the window's own coordinates, as JSON. The preset
// menu's "Save as..." item is where it opens under the preset's name; the dialog's name field is
// where the "Save as..." dialog puts it.
//
// Usage: pulvex_window_layout WIDTHxHEIGHT   (on a display with a window manager, as the window is shown)

#include "editor/VorlanPulvexEditor.h"
#include "processor/VorlanPulvexProcessor.h"
#include "support/TemporaryHome.h"

#include <cstdio>

namespace
{
juce::Component* findTitled(juce::Component& root, const juce::String& title)
{
    for (auto* child : root.getChildren())
    {
        if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == title)
            return child;
        if (auto* found = findTitled(*child, title))
            return found;
    }
    return nullptr;
}

juce::String centreOf(juce::Component& window, const juce::Component* part)
{
    if (part == nullptr || ! part->isVisible())
        return "null";
    const auto centre = window.getLocalArea(part, part->getLocalBounds()).getCentre();
    return "[" + juce::String(centre.x) + ", " + juce::String(centre.y) + "]";
}

juce::Component* textBoxOf(juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (dynamic_cast<juce::Label*>(child) != nullptr)
            return child;
    return nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    int width = 0, height = 0;
    if (argc != 2 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
    {
        std::fprintf(stderr, "usage: pulvex_window_layout WIDTHxHEIGHT\n");
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    const TemporaryHome home;
    VorlanPulvexProcessor processor;
    VorlanPulvexEditor editor(processor);
    editor.setSize(width, height);
    // On the desktop, as in a host, so that the menu finds the screen it opens on.
    editor.addToDesktop(0);
    editor.setVisible(true);

    juce::StringArray parts;
    const auto add = [&](const char* name, const juce::Component* part) {
        parts.add(juce::String("  \"") + name + "\": " + centreOf(editor, part));
    };
    add("history", &editor.getHistoryView());
    add("help", &editor.getHelpLabel());
    add("ladderMeter", &editor.getLadderMeter());
    add("attackKnob", &editor.getAttackSlider());
    add("sustainKnob", &editor.getSustainSlider());
    add("speedKnob", &editor.getSpeedSlider());
    add("attackBox", textBoxOf(editor.getAttackSlider()));
    add("sustainBox", textBoxOf(editor.getSustainSlider()));
    add("speedBox", textBoxOf(editor.getSpeedSlider()));
    add("outputBox", textBoxOf(editor.getOutputSlider()));
    auto& bar = editor.getPresetBar();
    add("presetName", &bar.getNameButton());

    bar.buildMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&bar.getNameButton()).withParentComponent(&editor));
    add("saveAsItem", findTitled(editor, "Save as..."));
    juce::PopupMenu::dismissAllActiveMenus();

    const auto menu = bar.buildMenu();
    for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
        if (item.getItem().text == "Save as...")
            item.getItem().action();
    const juce::Component* field = nullptr;
    for (auto* child : editor.getChildren())
        if (auto* dialog = dynamic_cast<juce::AlertWindow*>(child))
            field = dialog->getTextEditor("name");
    add("dialogField", field);

    std::printf("{\n%s\n}\n", parts.joinIntoString(",\n").toRawUTF8());
    editor.removeFromDesktop();
    return 0;
}
