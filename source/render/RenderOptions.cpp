/*
 * Turns the command line into a RenderOptions or a single error message. One pass over the
 * arguments checks each option and its value and stores it, with relative paths taken from the
 * working folder. The first message written to the shared error text ends the pass. Rules that
 * concern several options are tested afterwards, since options may come in any order. The caller
 * gets either options or an error, not both.
 */
#include "render/RenderOptions.h"

#include "presets/PresetLookup.h"
#include "processor/TypedNumber.h"

namespace RenderOptionsParser
{
namespace
{
// Limits are inclusive. The unit serves both for reading the typed value and for the message when
// it is refused.
struct Range
{
    const char* option;
    float lowest, highest;
    const char* unit;
};

// The usage text and the clipping advice in RenderJob repeat these limits by hand, so a change
// here has to be made there too.
constexpr Range attackRange { "--attack", -100.0f, 100.0f, "%" };
constexpr Range sustainRange { "--sustain", -100.0f, 100.0f, "%" };
constexpr Range speedRange { "--speed", 0.0f, 100.0f, "%" };
constexpr Range outputRange { "--output", -24.0f, 12.0f, "dB" };

// A number that reads whole, as the window's value boxes read it ("-3.5" or "-3,5", the unit
// optional), and lies in the range.
std::optional<float> numberIn(const juce::String& text, const Range& range, juce::String& error)
{
    // Unreadable text and a number out of range end in the same message. Adding to the error is
    // what stops parse(); the empty return value alone would look like an option not given.
    const auto value = TypedNumber::read(text, range.unit);
    if (! value || *value < range.lowest || *value > range.highest)
    {
        error << range.option << " takes a number from " << juce::String(range.lowest) << " to "
              << juce::String(range.highest) << " " << range.unit << ", not \"" << text << "\"";
        return std::nullopt;
    }
    return value;
}

// Accepts digits only, so signs, decimals and empty text are refused. On failure the callers store
// 0 in its place, which goes no further because the error makes parse() drop the options.
std::optional<int> wholeNumberIn(const juce::String& text, const char* option, int lowest, int highest, juce::String& error)
{
    const auto trimmed = text.trim();
    // The length test comes before the conversion: nine digits, at most 999999999, fit an int,
    // while longer text could overflow it. Leading zeros count towards the nine.
    if (trimmed.isEmpty() || ! trimmed.containsOnly("0123456789") || trimmed.length() > 9
        || trimmed.getIntValue() < lowest || trimmed.getIntValue() > highest)
    {
        error << option << " takes a whole number from " << lowest << " to " << highest << ", not \"" << text << "\"";
        return std::nullopt;
    }
    return trimmed.getIntValue();
}
} // namespace

// Kept by hand: limits and defaults named here repeat those in the ranges above, in parse() and in
// RenderOptions.
juce::String usage()
{
    return "usage: pulvex-render IN... -o OUT_DIR [options]\n"
           "  IN                 WAV, AIFF, FLAC, Ogg Vorbis or MP3 files, or folders of them; WAV, AIFF and\n"
           "                     FLAC are written back as they came, Ogg Vorbis and MP3 as 24-bit WAV\n"
           "  -o, --output-dir   where the shaped files go; a file whose output would be one of the inputs\n"
           "                     or another file's output is refused, and nothing is written for it\n"
           "  --attack P         -100 to 100 %\n"
           "  --sustain P        -100 to 100 %\n"
           "  --speed P          0 to 100 %\n"
           "  --output DB        output trim, -24 to 12 dB\n"
           "  --preset NAME      start from a preset: a factory one or one saved in the preset folder (any\n"
           "                     letter case; the options above apply on top)\n"
           "  --list-presets     list the presets: the factory ones with what each is for, then yours\n"
           "  --state FILE       start from a state saved by the plug-in, or a .vstpreset of it from any host\n"
           "                     (the options above apply on top)\n"
           "  --save-state FILE  write the state of the settings used, for the plug-in or a later call;\n"
           "                     FILE.vstpreset writes a preset for a VST3 host's preset browser\n"
           "  --float            write 32-bit float WAV files, whatever the input's format\n"
           "  --block N          samples per block, as a host would hand them over (1 to 65536; 512)\n"
           "  --jobs N           files shaped at once (default: one per core)\n"
           "  --plot PATH        a picture of level and gain: a PNG file for one input, a folder for several\n"
           "                     (an existing folder, or PATH ending in a separator, is always a folder)\n"
           "  --plot-language L  the pictures' labels in English (en, the default) or Spanish (es)\n"
           "  --version          print the product's name and version\n";
}

Result parse(const juce::StringArray& arguments, const juce::File& workingFolder)
{
    RenderOptions options;
    juce::String error;
    // An absolute path replaces the working folder; a relative one is resolved against it.
    const auto fileAt = [&](const juce::String& path) { return workingFolder.getChildFile(path); };

    for (int i = 0; i < arguments.size() && error.isEmpty(); ++i)
    {
        const auto& argument = arguments[i];
        // An option has to be in one of these two lists and in the chain below. Left out of the
        // lists, it is refused as unknown; left out of the chain, it would end up among the
        // inputs.
        static const juce::StringArray valueOptions { "-o",     "--output-dir", "--attack",     "--sustain", "--speed",
                                                      "--output", "--state",    "--save-state", "--block",   "--jobs",
                                                      "--plot",   "--preset", "--plot-language" };
        static const juce::StringArray flags { "--float", "--list-presets" };
        const bool takesValue = valueOptions.contains(argument);
        // Any other argument with a leading dash is an error, so an input file of such a name has
        // to be given as "./-name.wav".
        if (argument.startsWith("-") && ! takesValue && ! flags.contains(argument))
        {
            error << "unknown option " << argument;
            break;
        }
        if (takesValue && i + 1 >= arguments.size())
        {
            error << argument << " needs a value";
            break;
        }
        // The next argument is taken as the value even when it starts with a dash, which is what
        // lets "--attack -50" work. The index then skips it, so that it is not read again as an
        // option.
        const auto value = takesValue ? arguments[i + 1] : juce::String();
        i += takesValue ? 1 : 0;

        // An option given twice keeps its last value, while inputs add up.
        if (argument == "-o" || argument == "--output-dir")
            options.outputFolder = fileAt(value);
        else if (argument == "--attack")
            options.attack = numberIn(value, attackRange, error);
        else if (argument == "--sustain")
            options.sustain = numberIn(value, sustainRange, error);
        else if (argument == "--speed")
            options.speed = numberIn(value, speedRange, error);
        else if (argument == "--output")
            options.output = numberIn(value, outputRange, error);
        else if (argument == "--preset")
        {
            // Resolved while parsing, so an unknown name stops the call before any file is shaped.
            if (const auto preset = PresetLookup::find(PresetLookup::allPresets(), value))
                options.preset = preset->values;
            else
                error << "no preset is named \"" << value << "\" (--list-presets lists them)";
        }
        else if (argument == "--plot-language")
        {
            if (value == "en" || value == "es")
                options.plotLanguage = value == "es" ? TipLanguage::Spanish : TipLanguage::English;
            else
                error << "--plot-language takes en or es, not \"" << value << "\"";
        }
        else if (argument == "--list-presets")
            options.listPresets = true;
        else if (argument == "--state")
            options.stateFile = fileAt(value);
        else if (argument == "--save-state")
            options.saveStateFile = fileAt(value);
        else if (argument == "--float")
            options.floatOutput = true;
        else if (argument == "--block")
            options.blockSize = wholeNumberIn(value, "--block", 1, 65536, error).value_or(0);
        else if (argument == "--jobs")
            options.jobs = wholeNumberIn(value, "--jobs", 1, 256, error).value_or(0);
        else if (argument == "--plot")
        {
            options.plot = fileAt(value);
            // Decided from the text as typed, because a juce::File does not keep a separator at
            // its end. The slash counts on every platform, beside the platform's own separator.
            options.plotIsFolder = value.endsWithChar('/') || value.endsWithChar(juce::File::getSeparatorChar());
        }
        else
            options.inputs.add(fileAt(argument));
    }

    // Each test below runs only while there is no error, so the first message is the one reported.
    if (error.isEmpty() && options.preset && options.stateFile != juce::File())
        error = "--preset and --state each give every setting: use one of them";
    // Saving a state and listing presets are complete calls without inputs. For the same reason
    // the next test asks for an output folder only when there are inputs.
    if (error.isEmpty() && options.inputs.isEmpty() && options.saveStateFile == juce::File() && ! options.listPresets)
        error = "no input files";
    if (error.isEmpty() && ! options.inputs.isEmpty() && options.outputFolder == juce::File())
        error = "no output folder (-o OUT_DIR)";
    if (error.isNotEmpty())
        return { std::nullopt, error };
    return { options, {} };
}
} // namespace RenderOptionsParser
