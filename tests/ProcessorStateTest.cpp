#include "processor/ParameterIds.h"
#include "processor/VorlanPulvexProcessor.h"
#include "support/ProcessorFixtures.h"
#include "support/StateCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

namespace
{
const char* const freshXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS><PARAM id=\"attack\" value=\"0.0\"/>"
    "<PARAM id=\"bypass\" value=\"0.0\"/><PARAM id=\"outputTrim\" value=\"0.0\"/>"
    "<PARAM id=\"speed\" value=\"50.0\"/><PARAM id=\"sustain\" value=\"0.0\"/></PARAMETERS>";

const char* const allIds[] = { ParamIds::attack, ParamIds::sustain, ParamIds::speed, ParamIds::outputTrim,
                               ParamIds::bypass };

using StateCases::blob;
using StateCases::blobWithLength;
using StateCases::document;
using StateCases::param;

// A processor whose parameters all differ from their defaults, to see what a restore changes.
void setNonDefaultValues(VorlanPulvexProcessor& processor)
{
    setParameter(processor, ParamIds::attack, 40.0f);
    setParameter(processor, ParamIds::sustain, -25.0f);
    setParameter(processor, ParamIds::speed, 80.0f);
    setParameter(processor, ParamIds::outputTrim, -3.5f);
    setParameter(processor, ParamIds::bypass, 1.0f);
}

void expectNonDefaultValues(VorlanPulvexProcessor& processor)
{
    EXPECT_EQ(parameterValue(processor, ParamIds::attack), 40.0f);
    EXPECT_EQ(parameterValue(processor, ParamIds::sustain), -25.0f);
    EXPECT_EQ(parameterValue(processor, ParamIds::speed), 80.0f);
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::outputTrim), -3.5f);
    EXPECT_EQ(parameterValue(processor, ParamIds::bypass), 1.0f);
}

// The XML text of a blob.
juce::String xmlText(const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8(static_cast<const char*>(block.getData()) + 8, static_cast<int>(block.getSize()) - 9);
}

void restore(VorlanPulvexProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
}

// Every parameter finite and inside its range, and what is saved now restores to the same values.
void expectUsableAndStable(VorlanPulvexProcessor& processor)
{
    VorlanPulvexProcessor again;
    restore(again, savedState(processor));
    for (const auto* id : allIds)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(processor.parameters.getParameter(id));
        const float value = parameterValue(processor, id);
        EXPECT_TRUE(std::isfinite(value)) << id;
        EXPECT_GE(value, parameter->getNormalisableRange().start) << id;
        EXPECT_LE(value, parameter->getNormalisableRange().end) << id;
        EXPECT_TRUE(std::isfinite(parameter->getValue())) << id;
        EXPECT_EQ(parameterValue(again, id), value) << id;
    }
}
} // namespace

TEST(ProcessorState, FreshInstanceWritesTheExactBlob)
{
    VorlanPulvexProcessor processor;
    const auto block = savedState(processor);
    ASSERT_EQ(block.getSize(), 238u);

    const auto* bytes = static_cast<const unsigned char*>(block.getData());
    EXPECT_EQ(std::memcmp(bytes, "VC2!", 4), 0);
    EXPECT_EQ(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24, 229);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 8), 229), freshXml);
    EXPECT_EQ(bytes[237], 0);
}

TEST(ProcessorState, RoundTripRestoresEveryValueAndKeepsDocumentOrder)
{
    VorlanPulvexProcessor source;
    setNonDefaultValues(source);
    const auto block = savedState(source);
    EXPECT_TRUE(xmlText(block).contains("<PARAM id=\"outputTrim\" value=\"-3.5\"/>")) << xmlText(block);

    VorlanPulvexProcessor restored;
    restore(restored, block);
    expectNonDefaultValues(restored);
    EXPECT_EQ(savedState(restored), block);

    // A partial document keeps its order and gets the missing parameters appended by ID.
    VorlanPulvexProcessor partial;
    restore(partial, blob(document(param("speed", "20.0") + param("attack", "-5.0"))));
    EXPECT_EQ(parameterValue(partial, ParamIds::speed), 20.0f);
    EXPECT_EQ(parameterValue(partial, ParamIds::attack), -5.0f);
    const auto text = xmlText(savedState(partial));
    EXPECT_LT(text.indexOf("\"speed\""), text.indexOf("\"attack\""));
    EXPECT_LT(text.indexOf("\"attack\""), text.indexOf("\"bypass\""));
    EXPECT_LT(text.indexOf("\"bypass\""), text.indexOf("\"sustain\""));
}

TEST(ProcessorState, RefusedBlobsLeaveEveryValueStanding)
{
    for (const auto& c : StateCases::refusedBlobs())
    {
        VorlanPulvexProcessor processor;
        setNonDefaultValues(processor);
        restore(processor, c.block);
        SCOPED_TRACE(c.what);
        expectNonDefaultValues(processor);
    }
}

TEST(ProcessorState, LengthFieldBeyondTheDataUsesTheBytesPresent)
{
    VorlanPulvexProcessor processor;
    restore(processor, blobWithLength(document(param("sustain", "-60.0")), 100000));
    EXPECT_EQ(parameterValue(processor, ParamIds::sustain), -60.0f);
}

TEST(ProcessorState, AnotherRootNameStillReplacesTheState)
{
    VorlanPulvexProcessor processor;
    restore(processor, blob(document(param("outputTrim", "6.5") + param("nonsense", "3"), "SOMETHING")));
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::outputTrim), 6.5f);
}

// Damaged or crafted values: each parameter ends finite and inside its range; a value that is not
// a finite number leaves that parameter as it was.
TEST(ProcessorState, HostileValuesNeverLeaveAParameterOutsideItsRange)
{
    for (const auto& c : StateCases::hostileValues())
    {
        SCOPED_TRACE(std::string("value \"") + c.value + "\"");
        std::string params;
        for (const auto* id : allIds)
            params += param(id, c.value);

        VorlanPulvexProcessor processor;
        setNonDefaultValues(processor);
        restore(processor, blob(document(params)));
        expectUsableAndStable(processor);
        if (c.keepsPrevious)
            expectNonDefaultValues(processor);
    }
}

// A damaged document that still parses replaces the state: what it names is restored, the rest
// keeps usable values, and what is saved afterwards restores to the same.
TEST(ProcessorState, TruncatedDocumentsLeaveUsableValues)
{
    const std::string full = document(param("attack", "90.0") + param("speed", "10.0"));
    for (size_t length = 40; length < full.size(); length += 7)
    {
        SCOPED_TRACE(full.substr(0, length));
        VorlanPulvexProcessor processor;
        setNonDefaultValues(processor);
        restore(processor, blob(full.substr(0, length)));
        expectUsableAndStable(processor);
    }
}

// An attribute given twice: the framework's tree would keep both while its XML keeps one, so what is
// saved afterwards would restore to another value. The first one counts, as the tree reads it.
TEST(ProcessorState, RepeatedAttributesRestoreStably)
{
    VorlanPulvexProcessor processor;
    restore(processor, blob(document("<PARAM id=\"bypass\" value=\"1\" other=\"x\" value=\"-3.5\"/>"
                                     "<PARAM id=\"speed\" value=\"20\" id=\"attack\"/>")));
    EXPECT_EQ(parameterValue(processor, ParamIds::bypass), 1.0f);
    EXPECT_EQ(parameterValue(processor, ParamIds::speed), 20.0f);

    expectUsableAndStable(processor);
}

TEST(ProcessorState, UnknownAndRepeatedIdsAreHarmless)
{
    VorlanPulvexProcessor processor;
    setNonDefaultValues(processor);
    restore(processor, blob(document(param("volume", "5") + param("attack", "10.0") + param("attack", "-70.0") +
                                     "<PARAM value=\"3\"/><OTHER id=\"speed\" value=\"inf\"/>")));

    const float attack = parameterValue(processor, ParamIds::attack);
    EXPECT_TRUE(attack == 10.0f || attack == -70.0f) << attack;
    EXPECT_EQ(parameterValue(processor, ParamIds::speed), 80.0f) << "a non-finite value under any tag is ignored";
}

// A damaged document names a parameter twice. Whatever the restore gives, an edit made afterwards
// must be what the next save holds and the next load restores.
TEST(ProcessorState, AnEditAfterRestoringARepeatedIdIsSavedAndRestored)
{
    for (const auto& params : { param("attack", "20.0") + param("attack", "30.0"),
                                param("attack", "30.0") + param("sustain", "5.0") + param("attack", "20.0"),
                                param("attack", "20.0") + "<OTHER id=\"attack\"/>" })
    {
        VorlanPulvexProcessor processor;
        restore(processor, blob(document(params)));
        const float restored = parameterValue(processor, ParamIds::attack);

        VorlanPulvexProcessor reloaded;
        restore(reloaded, savedState(processor));
        EXPECT_EQ(parameterValue(reloaded, ParamIds::attack), restored) << params;

        setParameter(processor, ParamIds::attack, 77.0f);
        VorlanPulvexProcessor edited;
        restore(edited, savedState(processor));
        EXPECT_EQ(parameterValue(edited, ParamIds::attack), 77.0f) << params;
        expectUsableAndStable(processor);
    }
}

// A host that restores off the message thread while another thread saves: the restore prepares the
// document before the framework swaps it in under its lock, and never touches it afterwards. Under
// ThreadSanitizer, a change made to the tree after the swap shows as a race with the save.
TEST(ProcessorState, RestoreAndSaveOnTwoThreads)
{
    VorlanPulvexProcessor processor;
    const auto partial = blob(document(param("sustain", "-40.0") + param("attack", "10.0")));
    std::atomic<bool> restoring { true };

    std::thread restorer([&] {
        for (int i = 0; i < 300; ++i)
            restore(processor, partial);
        restoring = false;
    });
    while (restoring)
    {
        const auto saved = savedState(processor);
        ASSERT_GT(saved.getSize(), 8u);
    }
    restorer.join();

    EXPECT_EQ(parameterValue(processor, ParamIds::sustain), -40.0f);
    EXPECT_EQ(parameterValue(processor, ParamIds::attack), 10.0f);
    expectUsableAndStable(processor);
}

// A host may set a two-state parameter to any normalised value; it reads back the state the plug-in
// acts on, which is also what a save and restore give.
TEST(ProcessorState, BypassReportsTheStateItActsOn)
{
    for (const float set : { 0.4656f, 0.0f, 0.49f, 0.5f, 0.77f, 1.0f })
    {
        VorlanPulvexProcessor processor;
        auto* bypass = processor.parameters.getParameter(ParamIds::bypass);
        bypass->setValueNotifyingHost(set);
        const float acted = set >= 0.5f ? 1.0f : 0.0f;
        EXPECT_EQ(bypass->getValue(), acted) << set;
        EXPECT_EQ(parameterValue(processor, ParamIds::bypass), acted) << set;

        VorlanPulvexProcessor restored;
        restore(restored, savedState(processor));
        EXPECT_EQ(restored.parameters.getParameter(ParamIds::bypass)->getValue(), acted) << set;
    }
}

// The fuzzer's kept inputs, restored one after another into one instance as the fuzzer does (the
// smallest first): each leaves usable values that a save and a load keep.
TEST(ProcessorState, FuzzerCorpusRestoresStablyInSequence)
{
    auto inputs = juce::File(PULVEX_STATE_CORPUS_DIR).findChildFiles(juce::File::findFiles, false);
    ASSERT_FALSE(inputs.isEmpty());
    std::sort(inputs.begin(), inputs.end(), [](const juce::File& a, const juce::File& b) {
        return a.getSize() != b.getSize() ? a.getSize() < b.getSize() : a.getFileName() < b.getFileName();
    });

    VorlanPulvexProcessor processor;
    for (const auto& input : inputs)
    {
        SCOPED_TRACE(input.getFileName().toStdString());
        juce::MemoryBlock data;
        ASSERT_TRUE(input.loadFileAsData(data));
        restore(processor, data);
        expectUsableAndStable(processor);
    }
}
