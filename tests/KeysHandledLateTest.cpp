#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_WINDOWS
    #include <windows.h>

namespace
{
// Handles what waits in the thread's message queue, as a host's message loop does.
void handleWaitingMessages()
{
    for (int pass = 0; pass < 20; ++pass)
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

INPUT keyEvent(WORD key, bool down)
{
    INPUT input {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)); // as a keyboard sends it
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    if (key == VK_HOME || key == VK_END)
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return input;
}
} // namespace

// A busy message thread (a host at work, a loaded machine) handles a shortcut after the user has let
// go of its modifier: the shortcut must still be read with the modifier it was typed with, as the
// key's own message says, not as the keyboard is by then. Each shortcut is pressed and released
// whole before the window handles any of it.
TEST(KeysHandledLate, AShortcutKeepsItsModifierAfterTheModifierIsReleased)
{
    struct Shortcut
    {
        const char* what;
        WORD modifier, key;
        juce::String selectedAfter; // in "Round 1", the caret at its end
    };
    const Shortcut shortcuts[] = {
        { "Ctrl+A", VK_CONTROL, 'A', "Round 1" },       // a key that types a character without Ctrl
        { "Shift+Home", VK_SHIFT, VK_HOME, "Round 1" }, // a key that types none
    };

    juce::TextEditor field;
    field.setSize(300, 40);
    field.addToDesktop(0);
    field.setVisible(true);
    auto* window = static_cast<HWND>(field.getPeer()->getNativeHandle());
    for (const auto& shortcut : shortcuts)
    {
        field.setText("Round 1");
        SetForegroundWindow(window);
        field.grabKeyboardFocus();
        handleWaitingMessages();
        ASSERT_TRUE(field.hasKeyboardFocus(false)) << "the field did not get the keyboard";
        field.setCaretPosition(7);
        ASSERT_EQ(field.getHighlightedText(), "");

        INPUT typed[] = { keyEvent(shortcut.modifier, true), keyEvent(shortcut.key, true), keyEvent(shortcut.key, false),
                          keyEvent(shortcut.modifier, false) };
        ASSERT_EQ(SendInput(4, typed, sizeof(INPUT)), 4u);
        Sleep(200); // the thread busy elsewhere meanwhile
        handleWaitingMessages();
        EXPECT_EQ(field.getText(), "Round 1") << shortcut.what;
        EXPECT_EQ(field.getHighlightedText(), shortcut.selectedAfter)
            << shortcut.what << ": the caret at " << field.getCaretPosition();
    }
}
#endif
