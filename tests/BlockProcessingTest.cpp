#include "processor/ParameterIds.h"
#include "processor/VorlanPulvexProcessor.h"
#include "support/ProcessorFixtures.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#if JUCE_USE_SSE_INTRINSICS
    #include <xmmintrin.h>
#endif

namespace
{
constexpr double rate = 48000.0;

// Fills a buffer of the given channels from test material (channel c uses seed c + 1).
juce::AudioBuffer<float> drumBuffer(int channels, int numSamples, unsigned seedOffset = 0)
{
    juce::AudioBuffer<float> buffer(channels, numSamples);
    for (int c = 0; c < channels; ++c)
    {
        const auto signal = TestSignals::drumLike(numSamples, rate, static_cast<unsigned>(c + 1) + seedOffset);
        buffer.copyFrom(c, 0, signal.data(), numSamples);
    }
    return buffer;
}

// Processes the whole buffer in host blocks of blockSize samples.
void processInBlocks(VorlanPulvexProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const int n = std::min(blockSize, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> block(buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        processor.processBlock(block, midi);
    }
}

int drainAll(VorlanPulvexProcessor& processor, std::vector<HistoryPoint>* out = nullptr)
{
    HistoryPoint points[VorlanPulvexProcessor::maxHistoryRead];
    int total = 0;
    for (int n; (n = processor.readHistory(points)) > 0;)
    {
        total += n;
        if (out != nullptr)
            out->insert(out->end(), points, points + n);
    }
    return total;
}

bool sameSamples(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (a.getSample(channel, i) != b.getSample(channel, i))
            return false;
    return true;
}
} // namespace

TEST(BlockProcessing, NeutralSettingsPassAudioUnchanged)
{
    for (const int channels : { 1, 2 })
        for (const int blockSize : { 1, 100, 128, 512, 1000 })
        {
            SCOPED_TRACE(std::to_string(channels) + " channels, blocks of " + std::to_string(blockSize));
            VorlanPulvexProcessor processor;
            processor.prepareToPlay(rate, blockSize);
            auto buffer = drumBuffer(channels, 24000);
            const auto input = buffer;
            processInBlocks(processor, buffer, blockSize);
            for (int c = 0; c < channels; ++c)
                EXPECT_TRUE(sameSamples(buffer, input, c, 0, buffer.getNumSamples())) << "channel " << c;
        }
}

TEST(BlockProcessing, BypassCrossfadesLinearlyOverTwentyMilliseconds)
{
    // Neutral shaping and a trim of -6 dB on a constant input: the output moves in a straight line
    // from the trimmed level to the untrimmed input.
    VorlanPulvexProcessor processor;
    setParameter(processor, ParamIds::outputTrim, -6.0f);
    processor.prepareToPlay(rate, 512);
    juce::AudioBuffer<float> playing(1, 512);
    std::fill_n(playing.getWritePointer(0), 512, 1.0f);
    processInBlocks(processor, playing, 512);
    setParameter(processor, ParamIds::bypass, 1.0f);

    const int fade = static_cast<int>(std::floor(rate * 0.02)); // 960 samples
    juce::AudioBuffer<float> buffer(1, 2048);
    std::fill_n(buffer.getWritePointer(0), 2048, 1.0f);
    processInBlocks(processor, buffer, 512);

    const float trimmed = std::pow(10.0f, -6.0f / 20.0f);
    for (int i = 0; i < fade; ++i)
    {
        const float mix = static_cast<float>(i + 1) / static_cast<float>(fade);
        ASSERT_NEAR(buffer.getSample(0, i), trimmed * (1.0f - mix) + mix, 1e-5f) << "sample " << i;
    }
    EXPECT_EQ(buffer.getSample(0, fade), 1.0f);
}

TEST(BlockProcessing, BypassedOutputIsTheInputBitForBit)
{
    VorlanPulvexProcessor processor;
    setParameter(processor, ParamIds::attack, 100.0f);
    setParameter(processor, ParamIds::sustain, -100.0f);
    setParameter(processor, ParamIds::outputTrim, -6.0f);
    processor.prepareToPlay(rate, 512);

    auto warmUp = drumBuffer(2, 4800);
    processInBlocks(processor, warmUp, 512);

    setParameter(processor, ParamIds::bypass, 1.0f);
    auto buffer = drumBuffer(2, 9600, 5);
    const auto input = buffer;
    processInBlocks(processor, buffer, 512);

    const int fade = static_cast<int>(std::floor(rate * 0.02));
    EXPECT_FALSE(sameSamples(buffer, input, 0, 0, fade)) << "the fade must not jump to the dry signal";
    EXPECT_TRUE(sameSamples(buffer, input, 0, fade, buffer.getNumSamples()));
    EXPECT_TRUE(sameSamples(buffer, input, 1, fade, buffer.getNumSamples()));

    // Releasing the bypass brings the shaping and the trim back.
    setParameter(processor, ParamIds::bypass, 0.0f);
    auto after = drumBuffer(2, 2048, 9);
    const auto afterInput = after;
    processInBlocks(processor, after, 512);
    EXPECT_FALSE(sameSamples(after, afterInput, 0, fade, 2048));
}

TEST(BlockProcessing, TrimRampsInEqualStepsOverFiftyMilliseconds)
{
    for (const double sampleRate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE(sampleRate);
        VorlanPulvexProcessor processor;
        processor.prepareToPlay(sampleRate, 512);
        // A constant 1.0 input with neutral shaping shows the trim gain itself.
        const int length = static_cast<int>(std::floor(sampleRate * 0.05));
        juce::AudioBuffer<float> buffer(1, length + 512);
        std::fill_n(buffer.getWritePointer(0), buffer.getNumSamples(), 1.0f);
        juce::AudioBuffer<float> playing(1, 512);
        std::fill_n(playing.getWritePointer(0), 512, 1.0f);
        processInBlocks(processor, playing, 512);
        setParameter(processor, ParamIds::outputTrim, -6.0f);

        processInBlocks(processor, buffer, 512);

        const float target = std::pow(10.0f, -6.0f / 20.0f);
        const float step = (target - 1.0f) / static_cast<float>(length);
        EXPECT_NEAR(buffer.getSample(0, 0), 1.0f + step, 1e-6f) << "the first sample already moves";
        // Equal steps; the last one lands exactly on the target, absorbing the rounding of the rest.
        for (int i = 1; i < length - 1; ++i)
            ASSERT_NEAR(buffer.getSample(0, i) - buffer.getSample(0, i - 1), step, 1e-6f) << "step " << i;
        EXPECT_NEAR(buffer.getSample(0, length - 2), target - step, 1e-4f);
        EXPECT_EQ(buffer.getSample(0, length - 1), target);
        EXPECT_EQ(buffer.getSample(0, length), target);
        EXPECT_EQ(buffer.getSample(0, length + 511), target);
    }
}

TEST(BlockProcessing, PrepareStartsRampsAtTheCurrentValues)
{
    VorlanPulvexProcessor processor;
    setParameter(processor, ParamIds::outputTrim, -24.0f);
    processor.prepareToPlay(rate, 64);

    juce::AudioBuffer<float> buffer(2, 64);
    buffer.clear();
    std::fill_n(buffer.getWritePointer(0), 64, 1.0f);
    processInBlocks(processor, buffer, 64);
    EXPECT_FLOAT_EQ(buffer.getSample(0, 0), std::pow(10.0f, -24.0f / 20.0f));

    setParameter(processor, ParamIds::bypass, 1.0f);
    processor.prepareToPlay(rate, 64);
    auto drums = drumBuffer(2, 256);
    const auto input = drums;
    processInBlocks(processor, drums, 64);
    EXPECT_TRUE(sameSamples(drums, input, 0, 0, 256)) << "bypass set before playback applies at once";
}

// Values that arrive after an activation and before its first block with samples (a host's first
// parameter changes, a restored state) apply from the first sample: there is no earlier output to
// glide from. A block without samples does not count as the first; every change after the first
// block ramps as usual, and a new activation starts over.
TEST(BlockProcessing, ValuesArrivingBeforeTheFirstBlockApplyFromItsFirstSample)
{
    const float trimmed = std::pow(10.0f, -12.0f / 20.0f);
    struct Case
    {
        const char* what;
        std::function<void(VorlanPulvexProcessor&)> change;
        bool bypassed;
    };
    const std::vector<Case> cases {
        { "trim set", [](auto& p) { setParameter(p, ParamIds::outputTrim, -12.0f); }, false },
        { "bypass set", [](auto& p) {
              setParameter(p, ParamIds::outputTrim, -12.0f);
              setParameter(p, ParamIds::bypass, 1.0f);
          }, true },
        { "state restored", [](auto& p) {
              VorlanPulvexProcessor saved;
              setParameter(saved, ParamIds::outputTrim, -12.0f);
              juce::MemoryBlock state;
              saved.getStateInformation(state);
              p.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
          }, false },
    };
    for (const auto& c : cases)
        for (const bool playedBefore : { false, true })
        {
            SCOPED_TRACE(std::string(c.what) + (playedBefore ? ", activated again after playing" : ", fresh"));
            VorlanPulvexProcessor processor;
            processor.prepareToPlay(rate, 256);
            if (playedBefore)
            {
                auto drums = drumBuffer(2, 4096);
                processInBlocks(processor, drums, 256);
                processor.prepareToPlay(rate, 256);
            }
            c.change(processor);

            juce::AudioBuffer<float> none(2, 0);
            juce::MidiBuffer midi;
            processor.processBlock(none, midi); // a flush: no samples, not the first block

            juce::AudioBuffer<float> buffer(2, 512);
            std::fill_n(buffer.getWritePointer(0), 512, 1.0f);
            std::fill_n(buffer.getWritePointer(1), 512, 1.0f);
            processInBlocks(processor, buffer, 256);
            const float expected = c.bypassed ? 1.0f : trimmed;
            EXPECT_FLOAT_EQ(buffer.getSample(0, 0), expected);
            EXPECT_FLOAT_EQ(buffer.getSample(1, 0), expected);
            EXPECT_FLOAT_EQ(buffer.getSample(0, 511), expected);

            // After the first block a change ramps again: one step of the 20 ms bypass crossfade, or
            // of the 50 ms trim ramp.
            setParameter(processor, c.bypassed ? ParamIds::bypass : ParamIds::outputTrim, 0.0f);
            std::fill_n(buffer.getWritePointer(0), 512, 1.0f);
            std::fill_n(buffer.getWritePointer(1), 512, 1.0f);
            processInBlocks(processor, buffer, 256);
            EXPECT_NEAR(buffer.getSample(0, 0),
                        c.bypassed ? 1.0f - (1.0f - trimmed) / 960.0f : trimmed + (1.0f - trimmed) / 2400.0f, 1e-6f);
        }
}

TEST(BlockProcessing, OneRecordPerSubBlock)
{
    struct Case
    {
        int blockSize, blocks, expectedRecords;
    };
    const Case cases[] = { { 1, 1, 1 }, { 129, 1, 2 }, { 128, 3, 3 }, { 512, 2, 8 }, { 1000, 1, 8 }, { 0, 1, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE("block size " + std::to_string(c.blockSize));
        VorlanPulvexProcessor processor;
        processor.prepareToPlay(rate, 1024);
        juce::MidiBuffer midi;
        for (int b = 0; b < c.blocks; ++b)
        {
            juce::AudioBuffer<float> buffer(2, c.blockSize);
            buffer.clear();
            processor.processBlock(buffer, midi);
        }
        EXPECT_EQ(drainAll(processor), c.expectedRecords);
    }
}

TEST(BlockProcessing, EmptyBlocksChangeNothing)
{
    VorlanPulvexProcessor processor;
    processor.prepareToPlay(rate, 512);
    auto loud = drumBuffer(2, 512);
    processInBlocks(processor, loud, 512);
    const float level = processor.outputLevelDb.load();
    drainAll(processor);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> noSamples(2, 0), noChannels(0, 256);
    processor.processBlock(noSamples, midi);
    processor.processBlock(noChannels, midi);
    EXPECT_EQ(processor.takeOutputPeakDb(), level);
    EXPECT_EQ(drainAll(processor), 0);
}

TEST(BlockProcessing, PublishesTheBlockPeakInDecibels)
{
    VorlanPulvexProcessor processor;
    processor.prepareToPlay(rate, 256);

    juce::AudioBuffer<float> silence(2, 256);
    silence.clear();
    processInBlocks(processor, silence, 256);
    EXPECT_EQ(processor.takeOutputPeakDb(), -100.0f);

    // The peak may be on any channel, of either sign, and anywhere in the block: in the wide loop,
    // in the four-sample steps after it, or among the last few samples.
    struct Place
    {
        int blockSize, channel, index;
    };
    for (const auto& place : { Place { 256, 1, 17 }, Place { 23, 0, 5 }, Place { 23, 1, 19 }, Place { 23, 0, 22 },
                               Place { 3, 1, 2 } })
    {
        SCOPED_TRACE(std::to_string(place.blockSize) + " samples, channel " + std::to_string(place.channel)
                     + ", sample " + std::to_string(place.index));
        juce::AudioBuffer<float> buffer(2, place.blockSize);
        buffer.clear();
        buffer.setSample(place.channel, place.index, -0.5f);
        buffer.setSample(1 - place.channel, 0, 0.25f);
        processInBlocks(processor, buffer, place.blockSize);
        EXPECT_NEAR(processor.takeOutputPeakDb(), -6.0206f, 1e-3f);
    }
}

// The meters read the peak every tick, and a tick spans many blocks: what they take is the highest
// peak of all the blocks since the last take, and a take starts the next one from silence.
TEST(BlockProcessing, HoldsTheHighestPeakUntilTaken)
{
    VorlanPulvexProcessor processor;
    processor.prepareToPlay(rate, 64);
    const auto blockWithPeak = [](float peak) {
        juce::AudioBuffer<float> buffer(2, 64);
        buffer.clear();
        buffer.setSample(1, 40, peak);
        return buffer;
    };
    for (const float peak : { 0.25f, 1.0f, 0.125f, 0.0f })
    {
        auto buffer = blockWithPeak(peak);
        processInBlocks(processor, buffer, 64);
    }
    EXPECT_NEAR(processor.takeOutputPeakDb(), 0.0f, 1e-3f) << "the loudest block, not the last";
    EXPECT_EQ(processor.takeOutputPeakDb(), -100.0f) << "no block since the last take";

    auto quiet = blockWithPeak(0.5f);
    processInBlocks(processor, quiet, 64);
    EXPECT_NEAR(processor.takeOutputPeakDb(), -6.0206f, 1e-3f) << "a take starts again from silence";
}

#if JUCE_USE_SSE_INTRINSICS
// Denormal samples come out as zero whatever mode the host runs its thread in, and the host's mode
// is left as it was (the status flags that arithmetic raises aside).
TEST(BlockProcessing, FlushesDenormalsAndLeavesTheCallersMode)
{
    constexpr unsigned flushBits = 0x8040, controlBits = 0xffc0;
    const unsigned original = _mm_getcsr();
    for (const unsigned callerMode : { original & ~flushBits, original | flushBits })
    {
        SCOPED_TRACE(callerMode == (original | flushBits) ? "caller flushes" : "caller keeps denormals");
        VorlanPulvexProcessor processor;
        setParameter(processor, ParamIds::outputTrim, -6.0f);
        processor.prepareToPlay(rate, 64);
        juce::AudioBuffer<float> buffer(2, 64);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 64; ++i)
                buffer.setSample(channel, i, 1e-39f);

        juce::MidiBuffer midi;
        _mm_setcsr(callerMode);
        processor.processBlock(buffer, midi);
        const unsigned modeAfter = _mm_getcsr();
        _mm_setcsr(original);

        EXPECT_EQ(modeAfter & controlBits, callerMode & controlBits);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ(buffer.getSample(channel, i), 0.0f) << "channel " << channel << ", sample " << i;
    }
}
#endif

TEST(BlockProcessing, RecordsCarryTheShapersLevelAndGain)
{
    VorlanPulvexProcessor processor;
    setParameter(processor, ParamIds::attack, 100.0f);
    setParameter(processor, ParamIds::sustain, 100.0f);
    setParameter(processor, ParamIds::bypass, 1.0f);
    processor.prepareToPlay(rate, 512);

    auto buffer = drumBuffer(2, 48000);
    processInBlocks(processor, buffer, 512);
    std::vector<HistoryPoint> records;
    ASSERT_EQ(drainAll(processor, &records), 375);

    bool anyGain = false;
    for (const auto& r : records)
    {
        EXPECT_GE(r.gainDb, -12.0f);
        EXPECT_LE(r.gainDb, 12.0f);
        EXPECT_GT(r.levelDb, -101.0f);
        anyGain = anyGain || std::abs(r.gainDb) > 1.0f;
    }
    EXPECT_TRUE(anyGain) << "while bypassed the records still show the computed gain";
    EXPECT_EQ(records.back().gainDb, processor.getShaper().gainDb);
    EXPECT_EQ(records.back().levelDb, processor.getShaper().fastLevelDb);

    // In silence the level settles at -100 dB, and once the slow follower has fallen below the
    // detector's floor, the gain returns to 0.
    juce::AudioBuffer<float> silence(2, 48000 * 5);
    silence.clear();
    processInBlocks(processor, silence, 512);
    records.clear();
    drainAll(processor, &records);
    EXPECT_FLOAT_EQ(records.back().levelDb, -100.0f);
    EXPECT_NEAR(records.back().gainDb, 0.0f, 1e-3f);
}

TEST(BlockProcessing, SpeedRecomputesCoefficientsOnlyWhenItMoves)
{
    VorlanPulvexProcessor processor;
    processor.prepareToPlay(rate, 128);
    const TransientShaper prepared = processor.getShaper();

    juce::AudioBuffer<float> buffer(2, 128);
    buffer.clear();
    processInBlocks(processor, buffer, 128);
    EXPECT_EQ(processor.getShaper().fastAttackCoeff, prepared.fastAttackCoeff) << "speed 50 keeps factor 1";

    setParameter(processor, ParamIds::speed, 100.0f);
    processInBlocks(processor, buffer, 128);
    EXPECT_EQ(processor.getShaper().speedFactor, 2.0f);
    EXPECT_NEAR(processor.getShaper().fastAttackCoeff, 1.0 - std::exp(-2.0 / 24.0), 1e-7);

    setParameter(processor, ParamIds::speed, 0.0f);
    processInBlocks(processor, buffer, 128);
    EXPECT_EQ(processor.getShaper().speedFactor, 0.5f);
}

TEST(BlockProcessing, MonoShapesChannelZeroOnly)
{
    VorlanPulvexProcessor mono, stereo;
    for (auto* p : { &mono, &stereo })
    {
        setParameter(*p, ParamIds::attack, 80.0f);
        setParameter(*p, ParamIds::sustain, -50.0f);
        p->prepareToPlay(rate, 256);
    }

    auto monoBuffer = drumBuffer(1, 9600);
    auto stereoBuffer = drumBuffer(2, 9600);
    stereoBuffer.copyFrom(1, 0, stereoBuffer, 0, 0, 9600); // identical channels
    processInBlocks(mono, monoBuffer, 256);
    processInBlocks(stereo, stereoBuffer, 256);

    EXPECT_TRUE(sameSamples(monoBuffer, stereoBuffer, 0, 0, 9600));

    // A third channel passes untouched.
    VorlanPulvexProcessor surround;
    setParameter(surround, ParamIds::attack, 80.0f);
    surround.prepareToPlay(rate, 256);
    auto three = drumBuffer(3, 4800);
    const auto input = three;
    processInBlocks(surround, three, 256);
    EXPECT_TRUE(sameSamples(three, input, 2, 0, 4800));
    EXPECT_FALSE(sameSamples(three, input, 0, 0, 4800));
}

// The records of blocks processed before a prepareToPlay belong to the playback that ended: none of
// them is read after it, and the next block's are.
TEST(BlockProcessing, PrepareToPlayDiscardsThePendingRecords)
{
    VorlanPulvexProcessor processor;
    processor.prepareToPlay(48000.0, 512);
    juce::AudioBuffer<float> buffer(2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    for (int block = 0; block < 5; ++block)
        processor.processBlock(buffer, midi);
    processor.prepareToPlay(48000.0, 512);
    HistoryPoint history[VorlanPulvexProcessor::maxHistoryRead];
    EXPECT_EQ(processor.readHistory(history), 0);
    processor.processBlock(buffer, midi);
    EXPECT_EQ(processor.readHistory(history), 512 / VorlanPulvexProcessor::chunkSize);
}

// The same on two threads, as a host prepares on one and the window reads on another: runs alternate
// between silence and a tone, so that each record tells the run it came from (silence: level at the
// floor, no gain; the tone: a level far above it). The window reads each odd run once all its blocks
// are processed and leaves the even runs unread, so that their records are pending at every second
// prepareToPlay whatever the threads' speeds: each must be discarded there. Run under
// ThreadSanitizer, this also shows that the two sides never touch a slot at once.
TEST(BlockProcessing, PrepareToPlayDiscardsWhatTheWindowHasNotDrained)
{
    constexpr int runs = 300, blocks = 20;
    VorlanPulvexProcessor processor;
    std::atomic<int> processedRun { -1 }, mayPrepareRun { 0 };
    const auto loud = [](int run) { return run % 2 == 1; };

    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(2, 512);
        juce::MidiBuffer midi;
        for (int run = 0; run < runs; ++run)
        {
            while (mayPrepareRun.load() < run)
                std::this_thread::yield();
            processor.prepareToPlay(48000.0, 512);
            for (int block = 0; block < blocks; ++block)
            {
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < 512; ++i)
                        buffer.setSample(channel, i, loud(run) ? 0.5f * std::sin(static_cast<float>(i) * 0.1f) : 0.0f);
                processor.processBlock(buffer, midi);
            }
            processedRun = run;
        }
    });

    int stale = 0, checked = 0;
    HistoryPoint history[VorlanPulvexProcessor::maxHistoryRead];
    for (int run = 0; run < runs; ++run)
    {
        while (processedRun.load() < run)
            std::this_thread::yield();
        if (loud(run))
            for (int n; (n = processor.readHistory(history)) > 0; checked += n)
                for (int k = 0; k < n; ++k)
                {
                    const bool silent = history[k].levelDb <= -99.0f && history[k].gainDb == 0.0f;
                    stale += silent ? 1 : 0;
                }
        mayPrepareRun = run + 1;
    }
    audio.join();
    EXPECT_EQ(stale, 0) << "records from before a prepareToPlay arrived after it (of " << checked << ")";
    EXPECT_EQ(checked, runs / 2 * blocks * 4) << "every record of the runs read";
}
