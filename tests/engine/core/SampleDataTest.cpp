// The shipped sample data: the configuration documents read, and hold every key the engine reads.
#include "engine/core/Constants.h"
#include "engine/core/FileManager.h"
#include "engine/core/Settings.h"
#include "engine/core/StringManager.h"
#include "engine/resource/ResourceManager.h"
#include "platform/headless/Headless.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace Engine;

// Loads the shipped configuration through the real managers and asks for each key in two tables,
// so a key dropped from the sample documents fails here by name. The file manager comes first,
// then the cache, and only then the constants, settings and strings read through them.
TEST(SampleDataTest, TheConfigurationDocumentsHoldTheKeysTheEngineReads) {
    TestSupport::cTempDir home;
    Platform::Headless::reset();
    // Set before the file manager is made, so that its common directory lies in the temporary home
    // and not in the user's own.
    Platform::Headless::paths().m_userDataHome = home.str();
    {
        cFileManager files(QUORVIN_SAMPLE_DATA, "pack");
        EXPECT_EQ(files.getCommonDirectory(), home.str() + "/Quorvin/");
        cResourceManager cache;
        cConstants constants("sys/constants.xml");
        cSettings settings("sys/settings.xml");
        cStringManager strings;
        WString text;
        const std::pair<const char*, const char*> constantKeys[] = {
            {"game", "app_directory"}, {"game", "window_title"}, {"game", "DumpStrings"}, {"game", "profiles"},
            {"game", "TTFUsage"}, {"game", "RightToLeftEnable"}, {"graphics", "only_windowed"}, {"Time", "MinFps"}, {"Time", "MaxFps"}};
        // Only the presence of a key is checked; the text it returns is overwritten each time.
        for (const auto& [section, key] : constantKeys) EXPECT_TRUE(constants.getPropertyT(section, key, text)) << key;
        const std::pair<const char*, const char*> settingKeys[] = {
            {"graphics", "width"}, {"graphics", "height"}, {"graphics", "fullscreen"}, {"graphics", "ShowSysCursor"},
            {"Sound", "Music"}, {"Sound", "Sound"}};
        for (const auto& [section, key] : settingKeys) EXPECT_TRUE(settings.getPropertyT(section, key, text)) << key;
        EXPECT_FALSE(strings.getDumpStrings());
        EXPECT_EQ(strings.getString(u"Quorvin"), u"Quorvin");
    }
    // Runs after the inner block has destroyed the managers, so none of them sees the platform
    // state change.
    Platform::Headless::reset();
}
