/*
 * Holds the editor's help texts as pairs of English and Spanish literals, and picks one of a pair
 * as a juce::String through inLanguage(). The texts are inline constants, so the header can be
 * included in several source files without duplicate definitions. Ranges and key names are plain
 * words here, not taken from the controls, so a change to a control has to be carried over by hand
 * in both languages.
 */
#pragma once

#include <juce_core/juce_core.h>

// The window's quick reference and hover tips, in English and Spanish.
namespace EditorTexts
{
struct Bilingual
{
    // Both pointers refer to string literals, which live as long as the program, so a Bilingual
    // can be copied freely and owns nothing.
    const char* english;
    const char* spanish; // UTF-8
};

inline juce::String inLanguage(const Bilingual& text, bool spanish)
{
    // fromUTF8() is needed for the accented letters: the plain juce::String constructor for const
    // char* expects ASCII.
    return juce::String::fromUTF8(spanish ? text.spanish : text.english);
}

// The line breaks are kept by breakBetweenInstructions(), which also splits at a full stop
// followed by a space. An abbreviation such as "approx. " inside an instruction would therefore
// count as its end.
inline constexpr Bilingual quickReference {
    "ATTACK +: more punch. ATTACK -: softer hit.\nSUSTAIN +: longer tail. SUSTAIN -: drier.\nSPEED: how fast it detects.",
    u8"ATTACK +: más pegada. ATTACK -: golpe más suave.\nSUSTAIN +: más cola. SUSTAIN -: más seco.\nSPEED: qué tan rápido detecta."
};

inline constexpr Bilingual historyTip {
    "Last few seconds. Top: the level of the signal. Bottom: the gain being applied, from -12 to +12 dB: up (accent "
    "colour) where an attack is boosted or a tail is lengthened, down (red) where it is softened or cut.",
    u8"Últimos segundos. Arriba: el nivel de la señal. Abajo: la ganancia que se está aplicando, de -12 a +12 dB: "
    u8"hacia arriba (color de acento) donde se acentúa un ataque o se alarga una cola, hacia abajo (rojo) donde se "
    u8"suaviza o se corta."
};

inline constexpr Bilingual attackTip {
    "Attack, -100 to +100 %: positive gives each hit more punch, negative rounds it off. -100 % flattens the start of "
    "the hit completely. The effect is the same for soft and hard hits.",
    u8"Attack, -100 a +100 %: positivo le da más pegada a cada golpe, negativo lo redondea. -100 % aplana por "
    u8"completo el comienzo del golpe. El efecto es el mismo con golpes suaves y fuertes."
};

inline constexpr Bilingual sustainTip {
    "Sustain, -100 to +100 %: positive lengthens the tail after each hit (more room, more ring), negative dries it out "
    "and shortens it. It works best on tails shorter than about half a second.",
    u8"Sustain, -100 a +100 %: positivo alarga la cola después de cada golpe (más sala, más resonancia), negativo la "
    u8"seca y la acorta. Anda mejor con colas de menos de medio segundo."
};

inline constexpr Bilingual speedTip {
    "Speed, 0 to 100 %: how fast it tells attack from tail. Higher reacts faster (short, snappy hits); lower is "
    "smoother (bass, slower material). 50 % suits most things.",
    u8"Speed, 0 a 100 %: qué tan rápido distingue el ataque de la cola. Más alto reacciona más rápido (golpes cortos "
    u8"y secos); más bajo es más suave (bajo, material más lento). 50 % va bien para casi todo."
};

inline constexpr Bilingual outputTip { "Output trim, -24 to +12 dB.", u8"Ganancia de salida, -24 a +12 dB." };

inline constexpr Bilingual bypassTip {
    "Bypass: the audio passes through untouched (the dot goes grey).",
    u8"Bypass: el audio pasa sin tocarse (el punto se pone gris)."
};
inline constexpr Bilingual previousPresetTip { "Previous preset.", u8"Preset anterior." };

inline constexpr Bilingual nextPresetTip { "Next preset.", u8"Preset siguiente." };

// PresetBar::refresh() shows the session's display name as it comes, so the star explained here
// has to be part of that name.
inline constexpr Bilingual presetMenuTip {
    "The preset loaded now (* when a setting has moved since). Click for the factory presets and yours, and to save, "
    "rename or delete your own.",
    u8"El preset cargado ahora (* si algún ajuste cambió desde entonces). Haga clic para ver los presets de fábrica y "
    u8"los suyos, y para guardar, renombrar o borrar los suyos."
};

// Differs from slotBTip only in the letter; a change of wording belongs in both.
inline constexpr Bilingual slotATip {
    "Settings A: compare two settings. Switching keeps the current settings in the slot you leave.",
    u8"Ajustes A: compare dos ajustes. Al cambiar, los ajustes actuales quedan en la ranura que deja."
};

inline constexpr Bilingual slotBTip {
    "Settings B: compare two settings. Switching keeps the current settings in the slot you leave.",
    u8"Ajustes B: compare dos ajustes. Al cambiar, los ajustes actuales quedan en la ranura que deja."
};

// Keep the spelling "Ctrl+" here and in redoTip, in both languages: PresetBar::addTips() searches
// for exactly that text to show Cmd on a Mac.
inline constexpr Bilingual undoTip {
    "Undo the last change made in this window (Ctrl+Z).",
    u8"Deshacer el último cambio hecho en esta ventana (Ctrl+Z)."
};

inline constexpr Bilingual redoTip {
    "Redo the change just undone (Ctrl+Shift+Z or Ctrl+Y).",
    u8"Rehacer el cambio recién deshecho (Ctrl+Mayús+Z o Ctrl+Y)."
};

inline constexpr Bilingual manualTip {
    "Open the user manual, in the language of these tips (F1).",
    u8"Abrir el manual de uso, en el idioma de estas ayudas (F1)."
};
} // namespace EditorTexts
