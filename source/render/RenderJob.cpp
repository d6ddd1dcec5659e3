/*
 * Carries out one run from parsed options to exit status. A private processor instance turns
 * preset, state and single options into one saved state, and that state is what the renderer
 * receives. The plan then fixes each file's output and picture before any thread starts. Workers
 * claim files by a shared atomic counter and write into slots of their own, while the calling
 * thread polls the finished flags, prints the summaries in input order and counts the failures.
 * Problems with the settings return 2 before anything is shaped.
 */
#include "render/RenderJob.h"

#include "presets/PresetLookup.h"
#include "render/FileRenderer.h"
#include "render/RenderPlan.h"
#include "render/RenderPlot.h"
#include "presets/Vst3PresetFile.h"
#include "processor/ParameterIds.h"
#include "processor/StateBlob.h"
#include "processor/VorlanPulvexProcessor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>

namespace RenderJob
{
namespace
{
// Takes the value in the parameter's own unit and converts it, since the setter expects 0 to 1.
// The id must be one the processor has: the pointer is used as it comes.
void setParameter(VorlanPulvexProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter(id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

// The settings in Spanish, for a picture: the controls by name, decimals with a comma.
juce::String spanishSettingsText(VorlanPulvexProcessor& processor)
{
    const auto text = [&](const char* id) {
        const auto* parameter = processor.parameters.getParameter(id);
        return parameter->getName(100) + " " + parameter->getCurrentValueAsText().replaceCharacter('.', ',') + " "
               + parameter->getLabel();
    };
    return text(ParamIds::attack) + "   " + text(ParamIds::sustain) + "   " + text(ParamIds::speed) + "   "
           + text(ParamIds::outputTrim)
           + (processor.parameters.getRawParameterValue(ParamIds::bypass)->load() > 0.5f ? "   BYPASS" : "");
}

// The settings as the window shows them.
juce::String settingsText(VorlanPulvexProcessor& processor)
{
    const auto text = [&](const char* id) { return processor.parameters.getParameter(id)->getCurrentValueAsText(); };
    return "attack " + text(ParamIds::attack) + " %   sustain " + text(ParamIds::sustain) + " %   speed "
           + text(ParamIds::speed) + " %   output " + text(ParamIds::outputTrim) + " dB"
           + (processor.parameters.getRawParameterValue(ParamIds::bypass)->load() > 0.5f ? "   BYPASSED" : "");
}

// Goes by the extension alone, without opening the file. Only files found in folders are put to
// this test; a file named outright is tried whatever its extension.
bool isAudioFile(const juce::File& file)
{
    return file.hasFileExtension("wav;wave;aif;aiff;flac;ogg;mp3");
}

// The files to shape: each file named, and the audio files directly inside each folder named.
juce::Array<juce::File> collectInputs(const juce::Array<juce::File>& named)
{
    juce::Array<juce::File> inputs;
    for (const auto& item : named)
    {
        if (item.isDirectory())
        {
            // The false keeps the search out of subfolders. Sorting makes the order of shaping and
            // reporting independent of how the file system lists the folder.
            auto found = item.findChildFiles(juce::File::findFiles, false);
            found.sort();
            for (const auto& file : found)
                if (isAudioFile(file))
                    inputs.add(file);
        }
        else
            inputs.add(item);
    }
    return inputs;
}

// Adds the plus sign that the number's text lacks: 3.0 gives "+3.0 dB", while -3.0 brings its own
// sign and zero has none.
juce::String decibels(float db)
{
    return (db > 0.0f ? "+" : "") + juce::String(db, 1) + " dB";
}

// 66150 samples at 44100 Hz give "1.50 s". The rate must not be zero.
juce::String seconds(juce::int64 samples, double sampleRate)
{
    return juce::String(static_cast<double>(samples) / sampleRate, 2) + " s";
}

// One line for a file; outputTrimDb is the trim it was shaped with, for the advice on clipping.
juce::String summaryOf(const FileRenderer::Result& result, float outputTrimDb)
{
    // A failed file gets its error and nothing else, so none of the measurements below are read
    // from a result that may not hold them.
    if (result.error.isNotEmpty())
        return "FAILED " + result.input.getFullPathName() + ": " + result.error;
    auto line = result.input.getFileName() + ": peak in " + juce::String(result.peakInDb, 1) + " dBFS, out "
                + juce::String(result.peakOutDb, 1) + " dBFS; largest boost " + decibels(result.largestBoostDb)
                + ", largest cut " + decibels(result.largestCutDb) + " -> " + result.output.getFullPathName();
    if (result.samplesPastFullScale > 0)
    {
        // A trim lower by the peak's excess, rounded down to the tenth of a dB, keeps the peak below full scale.
        const float trim = std::floor((outputTrimDb - std::max(result.peakOutDb, 0.0f)) * 10.0f - 1.0f) / 10.0f;
        // With a trim of 0 dB and a peak of +1.23 dBFS, floor(-12.3 - 1) / 10 makes the advice
        // -1.4 dB. It stops at -24 dB, the lowest trim that --output accepts.
        const auto belowFullScale = "--output " + juce::String(std::max(trim, -24.0f), 1) + " dB to stay below full scale";
        if (result.floatOutput)
            line << " (" << result.samplesPastFullScale << " samples past full scale, kept in the float file: use "
                 << belowFullScale << ")";
        else
            line << " (" << result.samplesPastFullScale << " samples clipped at full scale: use --float, or "
                 << belowFullScale << ")";
    }
    if (! result.leftBehind.isEmpty())
        line << "; not carried over to " << result.output.getFileExtension().substring(1).toUpperCase()
             << " output: " << result.leftBehind.joinIntoString(", ");
    if (result.damagedSamples > 0)
        line << "; " << result.damagedSamples << " damaged samples (not finite numbers, or beyond +90 dBFS) were shaped "
             << "as silence";
    if (result.isTruncated())
        line << "; truncated: the header promises " << seconds(result.promisedLengthInSamples, result.sampleRate)
             << ", the file holds " << seconds(result.lengthInSamples, result.sampleRate);
    return line;
}

// Takes the done share as 0 to 1: 0.5 fills 15 of the 30 places. The clamp keeps both repeat
// counts from going negative, and the carriage return at the front makes each bar overwrite the
// one before.
juce::String progressBar(float done, int finished, int total)
{
    constexpr int width = 30;
    const int filled = juce::jlimit(0, width, static_cast<int>(done * width));
    return "\r[" + juce::String::repeatedString("#", filled) + juce::String::repeatedString(" ", width - filled) + "] "
           + juce::String(finished) + "/" + juce::String(total) + " files " + juce::String(juce::roundToInt(done * 100.0f)) + " %";
}
} // namespace

int run(const RenderOptions& options, const std::function<void(const juce::String&)>& printLine, bool showProgressBar)
{
    // Listing ends the run here, so inputs or settings given along with it have no effect.
    if (options.listPresets)
    {
        for (const auto& line : PresetLookup::listing(PresetLookup::allPresets()))
            printLine(line);
        return 0;
    }

    // The settings: a factory preset or a saved state, then the options on top of it, through the
    // parameters' own objects.
    VorlanPulvexProcessor settings;
    if (options.preset)
        options.preset->applyTo(settings.parameters);
    // The parser refuses a preset together with a state file, so at most one of the two sets the
    // starting point.
    if (options.stateFile != juce::File())
    {
        juce::MemoryBlock state;
        if (! options.stateFile.loadFileAsData(state))
        {
            printLine("error: cannot read " + options.stateFile.getFullPathName());
            return 2;
        }
        // Recognised by its content, not its extension. Only the component state is kept from it,
        // so from here on both kinds of file are handled as a plain state.
        if (Vst3PresetFile::looksLikeOne(state))
        {
            auto preset = Vst3PresetFile::read(state, PULVEX_VST3_PROCESSOR_CLASS_ID);
            if (preset.error.isNotEmpty())
            {
                printLine("error: " + options.stateFile.getFullPathName() + " is " + preset.error);
                return 2;
            }
            state = std::move(preset.componentState);
        }
        // Checked before it is applied, because setStateInformation returns nothing that could
        // tell a refused state from an accepted one.
        if (StateBlob::parse(state.getData(), static_cast<int>(state.getSize())) == nullptr)
        {
            printLine("error: " + options.stateFile.getFullPathName() + " is not a state saved by Pulvex");
            return 2;
        }
        settings.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    }
    // These four must follow the preset and the state, or those would overwrite them. An absent
    // option is an empty optional, not a zero, so "--attack 0" does replace the loaded value.
    if (options.attack)
        setParameter(settings, ParamIds::attack, *options.attack);
    if (options.sustain)
        setParameter(settings, ParamIds::sustain, *options.sustain);
    if (options.speed)
        setParameter(settings, ParamIds::speed, *options.speed);
    if (options.output)
        setParameter(settings, ParamIds::outputTrim, *options.output);

    // The state is taken after every option has been applied: the same bytes go to the renderer
    // and into --save-state.
    FileRenderer::Settings renderSettings;
    settings.getStateInformation(renderSettings.state);
    renderSettings.blockSize = options.blockSize;
    renderSettings.floatOutput = options.floatOutput;
    const auto description = settingsText(settings);
    // Only the pictures change language; the printed lines keep the English description.
    const auto pictureDescription = options.plotLanguage == TipLanguage::Spanish ? spanishSettingsText(settings) : description;
    const float outputTrimDb = settings.parameters.getRawParameterValue(ParamIds::outputTrim)->load();

    // Comes before the inputs are looked at, so settings can be saved by a call that shapes
    // nothing. A failed write ends the run before any file is shaped.
    if (options.saveStateFile != juce::File())
    {
        // A .vstpreset for a VST3 host's preset browser, named after the file; any other name: the state itself.
        const auto saved = options.saveStateFile.hasFileExtension("vstpreset")
                               ? Vst3PresetFile::write({ PULVEX_VST3_PROCESSOR_CLASS_ID, JucePlugin_Name,
                                                         options.saveStateFile.getFileNameWithoutExtension(), "User" },
                                                       renderSettings.state)
                               : renderSettings.state;
        if (saved.isEmpty() || ! options.saveStateFile.replaceWithData(saved.getData(), saved.getSize()))
        {
            printLine("error: cannot write " + options.saveStateFile.getFullPathName());
            return 2;
        }
        printLine("saved the settings (" + description + ") to " + options.saveStateFile.getFullPathName());
    }

    const auto inputs = collectInputs(options.inputs);
    // Reached with only --save-state, or with folders that hold no audio files. Returning here
    // also keeps the total above zero for the thread limit and the bar's average below.
    if (inputs.isEmpty())
        return 0;
    printLine("shaping " + juce::String(inputs.size()) + " file" + (inputs.size() == 1 ? "" : "s") + " with " + description);

    const FileRenderer renderer(renderSettings);
    const auto files = RenderPlan::plan(inputs, [&](const juce::File& input) { return renderer.outputFor(input, options.outputFolder); },
                                        { options.plot, options.plotIsFolder });
    // Counted from the plan, which drops a file named twice, and not from the inputs. It sizes the
    // three vectors once, before the threads start, as they must not move while workers write to
    // them.
    const int total = static_cast<int>(files.size());
    std::vector<std::atomic<float>> progress(static_cast<size_t>(total));
    std::vector<FileRenderer::Result> results(static_cast<size_t>(total));
    std::vector<std::atomic<bool>> finished(static_cast<size_t>(total));
    std::atomic<int> next { 0 };

    const auto work = [&] {
        // Reading and raising the counter is one atomic step, so no two workers get the same
        // index. With two workers and three files, indexes 0 to 2 are shaped, and each worker ends
        // on drawing 3 or 4.
        for (int index = next++; index < total; index = next++)
        {
            const auto& file = files[static_cast<size_t>(index)];
            auto& result = results[static_cast<size_t>(index)];
            // A refused file never reaches the renderer, which is how nothing gets written for it.
            // Its result is filled in by hand so that the summary can name it.
            if (file.refusal.isNotEmpty())
            {
                result.input = file.input;
                result.output = file.output;
                result.error = file.refusal;
            }
            else
                result = renderer.render(file.input, file.output, progress[static_cast<size_t>(index)]);
            // A picture is drawn only for a file shaped without error. If saving it fails, the
            // file counts as failed although its audio has been written.
            if (result.error.isEmpty() && file.picture != juce::File()
                && ! RenderPlot::save(RenderPlot::draw(result, pictureDescription, options.plotLanguage), file.picture))
                result.error = "shaped, but the picture could not be written to " + file.picture.getFullPathName();
            // Must stay the last step: the reporting loop reads a result as soon as it sees this
            // flag, and the atomic store makes the writes before it visible to that thread.
            finished[static_cast<size_t>(index)] = true;
        }
    };
    // Never more threads than files: eight cores and three files give three.
    const int jobs = juce::jlimit(1, total, options.jobs > 0 ? options.jobs : juce::SystemStats::getNumCpus());
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back(work);

    // Reports each file as it is done, in the order of the inputs, with a bar on a terminal.
    int reported = 0, failures = 0;
    while (reported < total)
    {
        // Stops at the first unfinished file, so a later one that is done sooner waits for its
        // turn.
        while (reported < total && finished[static_cast<size_t>(reported)])
        {
            const auto& result = results[static_cast<size_t>(reported++)];
            // A truncated file adds to the failures even when it has no error, and so turns the
            // exit status to 1.
            failures += result.error.isNotEmpty() || result.isTruncated() ? 1 : 0;
            // On a terminal, goes back to the line's start and erases the bar before the summary
            // takes its place.
            printLine((showProgressBar ? "\r\x1b[K" : "") + summaryOf(result, outputTrimDb));
        }
        if (showProgressBar && reported < total)
        {
            // The bar shows the mean of the files' shares, each file weighing the same whatever
            // its length.
            float done = 0.0f;
            for (auto& p : progress)
                done += p;
            // Written straight to the output and flushed, because printLine would end the line and
            // the next bar could not overwrite it.
            std::fputs(progressBar(done / static_cast<float>(total), reported, total).toRawUTF8(), stdout);
            std::fflush(stdout);
        }
        if (reported < total)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The threads use this function's local variables, and destroying a std::thread that was not
    // joined ends the program.
    for (auto& worker : workers)
        worker.join();

    printLine(juce::String(total - failures) + " of " + juce::String(total) + " files shaped"
              + (failures > 0 ? ", " + juce::String(failures) + " failed" : juce::String()));
    return failures > 0 ? 1 : 0;
}
} // namespace RenderJob
