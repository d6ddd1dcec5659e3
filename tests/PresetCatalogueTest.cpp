// The presets the window offers: the factory presets, the .vstpreset files in the preset folders (the
// user's own first), what is left out of them, and the file names names are saved under.

#include "presets/FactoryPresets.h"
#include "presets/PresetCatalogue.h"
#include "presets/PresetFileName.h"
#include "support/PresetFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
// The ranges as the processor's own parameters have them.
PresetRanges ranges()
{
    // The processor lives only as long as this call. Each range is copied out of it by value, so
    // the result stays usable after it is gone.
    VorlanPulvexProcessor processor;
    PresetRanges processorRanges;
    // Ranges and presetParameterIds share one index, so slot i holds the range of the parameter
    // named by the id at i.
    for (size_t i = 0; i < processorRanges.size(); ++i)
        processorRanges[i] = processor.parameters.getParameter(presetParameterIds[i])->getNormalisableRange();
    return processorRanges;
}

// A state whose text is changed after it was saved, as a damaged or hand-edited one would be.
juce::MemoryBlock editedState(const juce::String& from, const juce::String& to)
{
    const auto state = stateWith(10.0f, 20.0f, 30.0f, -1.0f);
    // Skips the two four-byte integers in front of the text, the marker and the length. The 9
    // taken off the size is those 8 bytes plus the zero byte that ends the state.
    auto text = juce::String::fromUTF8(static_cast<const char*>(state.getData()) + 8, static_cast<int>(state.getSize()) - 9);
    // The wanted text must appear exactly as the state spells it. If it did not, nothing would
    // change and the state would stay usable, so the test's "bad" file would be offered.
    text = text.replace(from, to);
    juce::MemoryOutputStream blob;
    // The stream writes integers low byte first, so 0x21324356 goes out as 56 43 32 21, which
    // reads "VC2!".
    blob.writeInt(0x21324356); // "VC2!"
    // The length is counted again after the edit and leaves out the closing zero byte, so the
    // header still agrees with the text and the edited value is the only thing wrong.
    blob.writeInt(static_cast<int>(text.getNumBytesAsUTF8()));
    blob.write(text.toRawUTF8(), text.getNumBytesAsUTF8());
    blob.writeByte(0);
    return blob.getMemoryBlock();
}

// Keeps the order of the entries, so comparing the result with a list checks the sorting too.
std::vector<juce::String> namesOf(const std::vector<PresetEntry>& entries, PresetEntry::Kind kind)
{
    std::vector<juce::String> names;
    for (const auto& entry : entries)
        if (entry.kind == kind)
            names.push_back(entry.name);
    return names;
}
} // namespace

// Programs that read presets without a processor check values against these.
TEST(PresetRanges, AreTheProcessorsOwn)
{
    const auto expected = ranges();
    const auto ours = presetRanges();
    for (size_t i = 0; i < ours.size(); ++i)
    {
        SCOPED_TRACE(presetParameterIds[i]);
        EXPECT_EQ(ours[i].start, expected[i].start);
        EXPECT_EQ(ours[i].end, expected[i].end);
        EXPECT_EQ(ours[i].interval, expected[i].interval);
    }
}

TEST(PresetCatalogue, OffersTheFactoryPresetsThenUsableFilesAndLeavesOutTheRest)
{
    TemporaryPresetFolders temporary;
    const auto& user = temporary.folders.user;
    const auto& shared = temporary.folders.shared[0];
    const auto good = stateWith(40.0f, -20.0f, 60.0f, -2.5f);
    const auto goodPreset = presetHolding(good, "Tight Snare");

    writeFile(user.getChildFile("tight.vstpreset"), goodPreset);
    // Two folders deep, so it is found only if the scan goes into subfolders. Its name comes from
    // the preset, not from the path.
    writeFile(user.getChildFile("Kits/Room/airy.vstpreset"), presetHolding(stateWith(-5.0f, 30.0f, 50.0f, 0.0f), "Airy Room"));
    writeFile(user.getChildFile("unnamed.vstpreset"), presetHolding(good, ""));
    writeFile(user.getChildFile("escaped.vstpreset"), presetHolding(good, juce::String::fromUTF8("Kick & <Snare> \"\xc3\xa9\"")));
    // Meta information that is not UTF-8 (a damaged file): the preset stays, named after its file.
    auto brokenName = presetHolding(good, "Broken");
    // Built with an explicit size because the data is binary: a zero byte must not end the search
    // early.
    const std::string bytes(static_cast<const char*>(brokenName.getData()), brokenName.getSize());
    // The offset steps past the opening quote, and six bytes replace six, so no length or position
    // elsewhere in the file shifts. 0xdc begins a two-byte UTF-8 character, but 0x01 cannot
    // continue one.
    brokenName.copyFrom("B\xdc\x01ken", static_cast<int>(bytes.find("\"Broken\"") + 1), 6);
    writeFile(user.getChildFile("broken meta.vstpreset"), brokenName);
    writeFile(shared.getChildFile("Site Kick.vstpreset"), presetHolding(stateWith(70.0f, 0.0f, 40.0f, -6.0f), "Site Kick"));
    // An installed copy of a factory preset is the factory preset: offered once.
    const auto& punchy = factoryPresets[1];
    writeFile(shared.getChildFile(juce::String(punchy.name) + ".vstpreset"),
              presetHolding(stateWith(punchy.attack, punchy.sustain, punchy.speed, punchy.outputDb), punchy.name));

    struct BadFile
    {
        const char* name;
        juce::MemoryBlock data;
    };
    auto truncated = goodPreset;
    truncated.setSize(goodPreset.getSize() / 2);
    // One byte over the limit and zero-filled. The good preset is copied to its start, so the size
    // is what sets it apart.
    juce::MemoryBlock huge(static_cast<size_t>(PresetCatalogue::maxPresetFileBytes) + 1, true);
    huge.copyFrom(goodPreset.getData(), 0, goodPreset.getSize());
    // The damaged case works on a copy of the good preset and keeps only its first four letters.
    // 1e400 is beyond what a double can hold, about 1.8e308.
    const BadFile badFiles[] = {
        { "text.vstpreset", juce::MemoryBlock("not a preset at all", 19) },
        { "empty.vstpreset", {} },
        { "truncated.vstpreset", truncated },
        { "damaged.vstpreset", [&] { auto d = goodPreset; d.fillWith(0x5a); d.copyFrom("VST3", 0, 4); return d; }() },
        { "another plug-in.vstpreset", presetHolding(good, "Theirs", "0123456789ABCDEF0123456789ABCDEF") },
        { "not our state.vstpreset", presetHolding(juce::MemoryBlock("VC2!garbage", 11), "Garbage") },
        { "nan.vstpreset", presetHolding(editedState("id=\"attack\" value=\"10.0\"", "id=\"attack\" value=\"nan\""), "NaN") },
        { "infinite.vstpreset", presetHolding(editedState("id=\"sustain\" value=\"20.0\"", "id=\"sustain\" value=\"1e400\""), "Inf") },
        { "out of range.vstpreset", presetHolding(editedState("id=\"speed\" value=\"30.0\"", "id=\"speed\" value=\"250\""), "Loud") },
        { "missing a value.vstpreset", presetHolding(editedState("<PARAM id=\"outputTrim\" value=\"-1.0\"/>", ""), "Short") },
        { "huge.vstpreset", huge },
    };
    // These go into the user's folder, so one wrongly accepted would show in both the list of user
    // names and the total.
    for (const auto& bad : badFiles)
        writeFile(user.getChildFile(bad.name), bad.data);
    // The contents are a good preset; the extension alone keeps it out.
    writeFile(user.getChildFile("not a preset.txt"), goodPreset);

    PresetCatalogue catalogue(temporary.folders, ranges(), PULVEX_VST3_PROCESSOR_CLASS_ID);
    catalogue.scanNow();
    const auto entries = catalogue.getEntries();

    // Stops here if there are too few entries, because the loop below indexes by the factory
    // table.
    ASSERT_GE(entries.size(), factoryPresets.size());
    for (size_t i = 0; i < factoryPresets.size(); ++i)
    {
        EXPECT_EQ(entries[i].name, factoryPresets[i].name);
        EXPECT_TRUE(entries[i].kind == PresetEntry::Kind::factory);
    }
    // The user's presets by name (the file name where the preset names none), then the shared ones.
    EXPECT_EQ(namesOf(entries, PresetEntry::Kind::user),
              (std::vector<juce::String> { "Airy Room", "broken meta", juce::String::fromUTF8("Kick & <Snare> \"\xc3\xa9\""),
                                           "Tight Snare", "unnamed" }));
    EXPECT_EQ(namesOf(entries, PresetEntry::Kind::shared), (std::vector<juce::String> { "Site Kick" }));
    // Five from the user's folder and one shared. The total also catches an entry the two name
    // lists would not show.
    EXPECT_EQ(entries.size(), factoryPresets.size() + 6);

    const auto tight = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.name == "Tight Snare"; });
    ASSERT_NE(tight, entries.end());
    EXPECT_TRUE(tight->values.matches({ { 40.0f, -20.0f, 60.0f, -2.5f, 0.0f } }));
    EXPECT_EQ(tight->file, user.getChildFile("tight.vstpreset"));
}

TEST(PresetCatalogue, ReadsTheFoldersInTheBackgroundAndSeesFilesComeAndGo)
{
    TemporaryPresetFolders temporary;
    PresetCatalogue catalogue(temporary.folders, ranges(), PULVEX_VST3_PROCESSOR_CLASS_ID);
    const auto scanAndWait = [&catalogue] {
        // Read before the scan is asked for. Read afterwards, it could already include a quick
        // scan, and the loop would wait its full 1000 times 10 ms for nothing.
        const int before = catalogue.getGeneration();
        catalogue.rescan();
        for (int i = 0; i < 1000 && catalogue.getGeneration() == before; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A failure here leaves only the lambda, and the test goes on after the call.
        ASSERT_GT(catalogue.getGeneration(), before) << "the folders were not read within 10 s";
    };

    scanAndWait();
    EXPECT_EQ(catalogue.getEntries().size(), factoryPresets.size());

    const auto file = temporary.folders.user.getChildFile("mine.vstpreset");
    writeFile(file, presetHolding(stateWith(5.0f, 5.0f, 50.0f, 0.0f), "Mine"));
    scanAndWait();
    // Must hold before back() is used: with no user preset, the last entry would be a factory one.
    ASSERT_EQ(catalogue.getEntries().size(), factoryPresets.size() + 1);
    EXPECT_EQ(catalogue.getEntries().back().name, "Mine");

    // The same file with other contents is read again, though it was read before.
    writeFile(file, presetHolding(stateWith(-5.0f, 5.0f, 50.0f, 0.0f), "Mine, changed"));
    // Moves the date a minute ahead, so it differs from the first write's even if both fell within
    // the file system's time resolution.
    file.setLastModificationTime(juce::Time::getCurrentTime() + juce::RelativeTime::minutes(1));
    scanAndWait();
    EXPECT_EQ(catalogue.getEntries().back().name, "Mine, changed");

    ASSERT_TRUE(file.deleteFile());
    scanAndWait();
    EXPECT_EQ(catalogue.getEntries().size(), factoryPresets.size());
}

TEST(PresetFileName, EveryNameGetsAFileNameThatFileSystemsTake)
{
    struct Case
    {
        const char* typed;
        const char* fileName;
    };
    // Forbidden characters become underscores, while control characters vanish. "../../escape"
    // turns into ".._.._escape" and then loses its leading dots, giving "_.._escape". A device
    // name gets an underscore even with an extension, but COMPUTER only starts like one. A name
    // with nothing left becomes "Preset".
    const Case cases[] = {
        { "Punchy Kick", "Punchy Kick.vstpreset" },
        { "a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j.vstpreset" },
        { "tab\there\nnew\x01line", "tabherenewline.vstpreset" },
        { "CON", "CON_.vstpreset" },
        { "nul.txt", "nul.txt_.vstpreset" },
        { "Com7", "Com7_.vstpreset" },
        { "COMPUTER", "COMPUTER.vstpreset" },
        { "Ending dot.", "Ending dot.vstpreset" },
        { "Ending space. . ", "Ending space.vstpreset" },
        { "..", "Preset.vstpreset" },
        { "../../escape", "_.._escape.vstpreset" },
        { ".hidden", "hidden.vstpreset" },
        { "   ", "Preset.vstpreset" },
        { "Ünïcødé ✓", "Ünïcødé ✓.vstpreset" },
    };
    for (const auto& c : cases)
    {
        // Both columns hold UTF-8 bytes and must be decoded as such, or the accented case would
        // not compare properly.
        const auto typed = juce::String::fromUTF8(c.typed);
        EXPECT_EQ(PresetFileName::forName(typed), juce::String::fromUTF8(c.fileName)) << c.typed;
    }
    // The limit of 100 characters applies before the extension, so 300 letters give 110 in all.
    EXPECT_EQ(PresetFileName::forName(juce::String::repeatedString("x", 300)).length(), 100 + juce::String(".vstpreset").length());
    // The tab is dropped, not turned into a space, so "Snare" and "2" join; the outer spaces are
    // trimmed.
    EXPECT_EQ(PresetFileName::cleanName("  Snare\t2 \n"), "Snare2");
}
