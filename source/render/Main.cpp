// pulvex-render: shapes audio files with the plug-in's own processor, as a host would, outside a host.

#include "render/RenderJob.h"
#include "render/RenderOptions.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#if JUCE_WINDOWS
 #include <io.h>
#else
 #include <unistd.h>
#endif

namespace
{
// A progress bar on a terminal; plain lines into a file or a pipe.
bool outputIsTerminal()
{
#if JUCE_WINDOWS
    return _isatty(_fileno(stdout)) != 0;
#else
    return isatty(fileno(stdout)) != 0;
#endif
}
} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(juce::String::fromUTF8(argv[i]));

    if (arguments.contains("--version"))
    {
        std::printf("pulvex-render (%s) %s\n", JucePlugin_Name, JucePlugin_VersionString);
        return 0;
    }
    if (arguments.isEmpty() || arguments.contains("--help") || arguments.contains("-h"))
    {
        std::fputs(RenderOptionsParser::usage().toRawUTF8(), arguments.isEmpty() ? stderr : stdout);
        return arguments.isEmpty() ? 2 : 0;
    }

    const auto parsed = RenderOptionsParser::parse(arguments, juce::File::getCurrentWorkingDirectory());
    if (! parsed.options)
    {
        std::fprintf(stderr, "pulvex-render: %s\n%s", parsed.error.toRawUTF8(), RenderOptionsParser::usage().toRawUTF8());
        return 2;
    }

    const auto printLine = [](const juce::String& line) {
        std::fputs((line + "\n").toRawUTF8(), stdout);
        std::fflush(stdout);
    };
    return RenderJob::run(*parsed.options, printLine, outputIsTerminal());
}
