#include "editor/presets/PresetDialogs.h"

namespace
{
constexpr int confirmResult = 1;

class WindowDialogs : public PresetDialogs
{
public:
    explicit WindowDialogs(juce::Component& w) : window(w) {}

    // A dialog still open when the window closes goes with it, unanswered.
    ~WindowDialogs() override
    {
        for (auto& dialog : openDialogs)
            delete dialog.getComponent();
    }

    void askForName(const juce::String& title, const juce::String& initialName,
                    std::function<void(const juce::String&)> onName) override
    {
        auto* dialog = makeDialog(title, {});
        dialog->addTextEditor("name", initialName);
        dialog->addButton("OK", confirmResult, juce::KeyPress(juce::KeyPress::returnKey));
        dialog->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));
        show(dialog, [dialog, onName](int result) {
            if (result == confirmResult)
                onName(dialog->getTextEditorContents("name"));
        });
        if (auto* editor = dialog->getTextEditor("name"))
            editor->grabKeyboardFocus();
    }

    void askToConfirm(const juce::String& question, const juce::String& confirmText, std::function<void()> onYes) override
    {
        auto* dialog = makeDialog("Presets", question);
        dialog->addButton(confirmText, confirmResult, juce::KeyPress(juce::KeyPress::returnKey));
        dialog->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));
        show(dialog, [onYes](int result) {
            if (result == confirmResult)
                onYes();
        });
    }

    void tell(const juce::String& message) override
    {
        auto* dialog = makeDialog("Presets", message);
        dialog->addButton("OK", 0, juce::KeyPress(juce::KeyPress::returnKey));
        show(dialog, [](int) {});
    }

    void showFolder(const juce::File& folder) override
    {
        if (! folder.createDirectory() || ! folder.startAsProcess())
            tell("The preset folder " + folder.getFullPathName() + " could not be opened.");
    }

private:
    juce::AlertWindow* makeDialog(const juce::String& title, const juce::String& message)
    {
        return new juce::AlertWindow(title, message, juce::MessageBoxIconType::NoIcon, &host());
    }

    // Inside the plug-in's window rather than on the desktop, so that it stays with the host's window,
    // and inside the editor itself, so that it takes the host's scale with it.
    void show(juce::AlertWindow* dialog, std::function<void(int)> onResult)
    {
        auto& host = this->host();
        openDialogs.erase(std::remove_if(openDialogs.begin(), openDialogs.end(), [](const auto& open) { return open == nullptr; }),
                          openDialogs.end());
        openDialogs.emplace_back(dialog);
        host.addAndMakeVisible(dialog);
        dialog->setCentrePosition(host.getLocalBounds().getCentre());
        dialog->enterModalState(true, juce::ModalCallbackFunction::create(std::move(onResult)), true);
    }

    // What the bar sits in, the plug-in's editor, which the host's scale applies to; a bar on its own
    // is its own host.
    juce::Component& host() const
    {
        if (auto* parent = window.getParentComponent())
            return *parent;
        return window;
    }

    juce::Component& window;
    std::vector<juce::Component::SafePointer<juce::AlertWindow>> openDialogs;
};
} // namespace

std::unique_ptr<PresetDialogs> PresetDialogs::inWindow(juce::Component& window)
{
    return std::make_unique<WindowDialogs>(window);
}
