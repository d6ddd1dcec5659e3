# JUCE's Windows windows (7.0.5 and 8.0.4 alike) read Shift, Ctrl and Alt for a key's message from
# the keyboard as it is when the message is handled (GetAsyncKeyState). A busy message thread (a
# host at work, a loaded machine) handles the message after the user has let go of the modifier, and
# the shortcut arrives without it: Ctrl+A in the "Save as..." field did nothing, Shift+Home only moved
# the caret. The key messages here read the modifiers as they were when the message was sent
# (GetKeyState, which follows the messages the thread has taken), as the character the key types
# already is read (GetKeyboardState). Mouse and focus messages keep the framework's own reading.
# (cmake/juce-edits/EditedJuceSource.cmake says how an edit is made.)
set(pulvex_key_message_modifiers_old [==[
    static void updateModifiersFromWParam (const WPARAM wParam)
]==])
set(pulvex_key_message_modifiers_new [==[
    // Edited in the build: Shift, Ctrl and Alt as they were when the key message being handled was
    // sent, whenever the thread handles it.
    static void updateKeyModifiersOfMessage() noexcept
    {
        const auto wasDown = [] (int key) { return (GetKeyState (key) & 0x8000) != 0; };
        int keyMods = 0;
        if (wasDown (VK_SHIFT))   keyMods |= ModifierKeys::shiftModifier;
        if (wasDown (VK_CONTROL)) keyMods |= ModifierKeys::ctrlModifier;
        if (wasDown (VK_MENU))    keyMods |= ModifierKeys::altModifier;

        // Windows maps AltGr to left-Ctrl + right-Alt.
        if (wasDown (VK_RMENU) && ! wasDown (VK_RCONTROL))
            keyMods = (keyMods & ~ModifierKeys::ctrlModifier) | ModifierKeys::altModifier;

        ModifierKeys::currentModifiers = ModifierKeys::currentModifiers.withOnlyMouseButtons().withFlags (keyMods);
    }

    static void updateModifiersFromWParam (const WPARAM wParam)
]==])
foreach(handler "bool doKeyUp (const WPARAM key)" "bool doKeyDown (const WPARAM key)" "bool doKeyChar (int key, const LPARAM flags)")
    string(MAKE_C_IDENTIFIER "pulvex_key_message_modifiers_${handler}" edit)
    set(${edit}_old "    ${handler}\n    {\n        updateKeyModifiers();\n")
    set(${edit}_new "    ${handler}\n    {\n        updateKeyModifiersOfMessage(); // edited in the build\n")
    list(APPEND pulvex_key_message_modifier_handlers ${edit})
endforeach()
set(pulvex_key_message_modifiers_edits pulvex_key_message_modifiers ${pulvex_key_message_modifier_handlers})
