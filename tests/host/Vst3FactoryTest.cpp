// The module's VST3 factory read directly through the SDK's interfaces, below JUCE's hosting: the
// vendor, the classes, their IDs as a host stores them in projects, categories and versions.

#include "HostedPlugin.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/vsttypes.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace Steinberg;

// The module's shared library inside the bundle, and its entry points, which a host calls first
// and last.
class LoadedModule
{
public:
    LoadedModule()
    {
        if (! library.open(HostedPlugin::moduleBinary().getFullPathName()))
            return;
#if JUCE_WINDOWS
        if (auto* init = reinterpret_cast<bool (*)()>(library.getFunction("InitDll")))
            entered = init();
#else
        if (auto* init = reinterpret_cast<bool (*)(void*)>(library.getFunction("ModuleEntry")))
            entered = init(library.getNativeHandle());
#endif
        if (auto* get = reinterpret_cast<IPluginFactory* (*)()>(library.getFunction("GetPluginFactory")); get != nullptr && entered)
            factory = get();
    }

    ~LoadedModule()
    {
        if (factory != nullptr)
            factory->release();
        if (entered)
        {
#if JUCE_WINDOWS
            if (auto* exit = reinterpret_cast<bool (*)()>(library.getFunction("ExitDll")))
                exit();
#else
            if (auto* exit = reinterpret_cast<bool (*)()>(library.getFunction("ModuleExit")))
                exit();
#endif
        }
    }

    IPluginFactory* factory = nullptr;

private:
    juce::DynamicLibrary library;
    bool entered = false;
};

bool sameId(const TUID a, const TUID b)
{
    return std::memcmp(a, b, sizeof(TUID)) == 0;
}

constexpr uint32 manufacturerCode = 0x56726c6e; // "Vrln"
constexpr uint32 pluginCode = 0x56707831;       // "Vpx1"
} // namespace

TEST(Vst3Factory, ReportsVendorAndUnicodeStrings)
{
    LoadedModule module;
    ASSERT_NE(module.factory, nullptr);

    PFactoryInfo info {};
    ASSERT_EQ(module.factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "VorlanLabs");
    EXPECT_STREQ(info.url, "https://vorlanlabs.com");
    EXPECT_STREQ(info.email, "");
    EXPECT_EQ(info.flags, 16) << "Unicode strings";
}

TEST(Vst3Factory, ClassesCarryTheirIdsCategoriesAndVersions)
{
    LoadedModule module;
    ASSERT_NE(module.factory, nullptr);
    IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ(module.factory->queryInterface(IPluginFactory2_iid, reinterpret_cast<void**>(&factory2)), kResultOk);

    struct ExpectedClass
    {
        const char* category;
        uint32 secondWord;
        const char* subCategories;
    };
    const ExpectedClass expected[] = {
        { "Audio Module Class", 0x9182FAEB, "Fx" },
        { "Component Controller Class", 0x1234ABCD, "Fx" },
        { "Plugin Compatibility Class", 0xC0DEF00D, "" },
    };
    // JUCE 7 does not yet publish the compatibility class.
    const int expectedCount = JUCE_MAJOR_VERSION >= 8 ? 3 : 2;
    ASSERT_EQ(module.factory->countClasses(), expectedCount);

    for (int i = 0; i < expectedCount; ++i)
    {
        SCOPED_TRACE(expected[i].category);
        PClassInfo2 info {};
        ASSERT_EQ(factory2->getClassInfo2(i, &info), kResultOk);
        const TUID id = INLINE_UID(0xABCDEF01, expected[i].secondWord, manufacturerCode, pluginCode);
        EXPECT_TRUE(sameId(info.cid, id));
        EXPECT_STREQ(info.category, expected[i].category);
        EXPECT_STREQ(info.name, "VorlanLabs Pulvex");
        EXPECT_EQ(info.cardinality, PClassInfo::kManyInstances);
        EXPECT_EQ(info.classFlags, 0u);
        EXPECT_STREQ(info.subCategories, expected[i].subCategories);
        EXPECT_STREQ(info.vendor, "VorlanLabs");
        EXPECT_STREQ(info.version, PULVEX_PROJECT_VERSION);
        EXPECT_STREQ(info.sdkVersion, kVstVersionString);
    }

#if COM_COMPATIBLE
    // On Windows the bytes follow the COM layout: 0x9182FAEB reads 82 91 EB FA.
    PClassInfo2 processor {};
    factory2->getClassInfo2(0, &processor);
    const unsigned char bytes[16] = { 0x01, 0xEF, 0xCD, 0xAB, 0x82, 0x91, 0xEB, 0xFA, 'V', 'r', 'l', 'n', 'V', 'p', 'x', '1' };
    EXPECT_EQ(std::memcmp(processor.cid, bytes, 16), 0);
#endif
    factory2->release();
}

// Hosts show a bundle's snapshot pictures in their plug-in browsers when the files are named after
// the processor's class ID, as the SDK writes it (32 hexadecimal digits, the same on every platform).
// A bundle from a package carries them, and so does one built where the window is drawn at build time.
TEST(Vst3Factory, SnapshotsAreNamedAfterTheProcessorClass)
{
#if ! PULVEX_BUNDLE_HAS_SNAPSHOTS
    if (juce::SystemStats::getEnvironmentVariable("PULVEX_VST3_BUNDLE", {}).isEmpty())
        GTEST_SKIP() << "this build draws no snapshots (a cross or sanitizer build); its packages add them";
#endif
    LoadedModule module;
    ASSERT_NE(module.factory, nullptr);
    PClassInfo processor {};
    ASSERT_EQ(module.factory->getClassInfo(0, &processor), kResultOk);
    const TUID processorId = INLINE_UID(0xABCDEF01, 0x9182FAEB, manufacturerCode, pluginCode);
    ASSERT_TRUE(sameId(processor.cid, processorId));

    const auto classId = juce::String::formatted("%08X%08X%08X%08X", 0xABCDEF01u, 0x9182FAEBu, manufacturerCode, pluginCode);
    const auto folder = HostedPlugin::bundle().getChildFile("Contents/Resources/Snapshots");
    for (const auto& suffix : { "_snapshot.png", "_snapshot_2.0x.png" })
    {
        SCOPED_TRACE(suffix);
        const auto picture = juce::ImageFileFormat::loadFrom(folder.getChildFile(classId + suffix));
        ASSERT_TRUE(picture.isValid());
        // The window opens at 960 x 540; the second picture has twice the pixels each way.
        const int scale = juce::String(suffix).contains("2.0x") ? 2 : 1;
        EXPECT_EQ(picture.getWidth(), 960 * scale);
        EXPECT_EQ(picture.getHeight(), 540 * scale);
    }
}
