#include "engine/platform/DeviceId.h"
#include "engine/platform/Preferences.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace dm::engine::platform
{
namespace
{

class DeviceIdTest : public ::testing::Test
{
protected:
    dm::tests::TempFolder folder_{"dm_device_id"};
    std::filesystem::path file_ = folder_.Root() / "prefs.json";
};

TEST_F(DeviceIdTest, IsMadeOnceKeptWithOwnerOnlyModeAndFoundAgain)
{
    Preferences first(file_);
    first.Load();
    const DeviceIdResult made = LoadOrCreateDeviceId(first);
    EXPECT_TRUE(made.created);
    EXPECT_TRUE(made.error.empty()) << made.error;
    EXPECT_TRUE(IsDeviceId(made.id)) << made.id;

    struct stat info
    {
    };
    ASSERT_EQ(::stat(file_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    Preferences again(file_);
    again.Load();
    const DeviceIdResult found = LoadOrCreateDeviceId(again);
    EXPECT_FALSE(found.created);
    EXPECT_EQ(found.id, made.id);
}

TEST_F(DeviceIdTest, TwoDevicesGetDifferentIds)
{
    Preferences a(folder_.Root() / "a.json");
    Preferences b(folder_.Root() / "b.json");
    EXPECT_NE(LoadOrCreateDeviceId(a).id, LoadOrCreateDeviceId(b).id);
}

TEST_F(DeviceIdTest, AStoredValueOfAnotherFormIsReplaced)
{
    for (const char* stored :
         {"", "short", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdeg"})
    {
        Preferences prefs(file_);
        prefs.SetString(kDeviceIdKey, stored);
        const DeviceIdResult r = LoadOrCreateDeviceId(prefs);
        EXPECT_TRUE(r.created) << stored;
        EXPECT_NE(r.id, stored);
        EXPECT_EQ(prefs.GetString(kDeviceIdKey), r.id);
    }
}

TEST_F(DeviceIdTest, AFolderThatCannotBeWrittenStillGivesAnIdForTheRunAndSaysWhy)
{
    std::filesystem::create_directories(folder_.Root() / "locked");
    std::filesystem::permissions(folder_.Root() / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::access((folder_.Root() / "locked").c_str(), W_OK) == 0)
    {
        GTEST_SKIP() << "this user writes into read-only folders";
    }
    Preferences prefs(folder_.Root() / "locked" / "prefs.json");
    const DeviceIdResult r = LoadOrCreateDeviceId(prefs);
    EXPECT_TRUE(IsDeviceId(r.id));
    EXPECT_FALSE(r.error.empty());
}

}  // namespace
}  // namespace dm::engine::platform
