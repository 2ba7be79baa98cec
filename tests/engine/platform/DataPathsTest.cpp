/*
 * Checks how the folder for saved data is derived from two environment-style values, and that the
 * default paths can be replaced.
 */
#include "engine/platform/DataPaths.h"

#include <gtest/gtest.h>

namespace dm::engine::platform
{
namespace
{

TEST(DataPaths, PersistentFolderFollowsXdgDataHomeThenHome)
{
    struct Case
    {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An absolute first value gets just "drakmoor" appended. An empty or relative one is passed
    // over, and the home folder gets ".local/share/drakmoor".
    const Case cases[] = {
        {"/data/xdg", "/home/ana", "/data/xdg/drakmoor"},
        {"", "/home/ana", "/home/ana/.local/share/drakmoor"},
        {"relative/xdg", "/home/ana", "/home/ana/.local/share/drakmoor"},  // relative values are invalid
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DataPaths::PersistentFor(c.xdg, c.home), std::filesystem::path(c.expected)) << c.xdg;
    }
    // With both values empty the result must still not depend on the working directory.
    EXPECT_TRUE(DataPaths::PersistentFor("", "").is_absolute());
}

TEST(DataPaths, DefaultsPointIntoTheBuildTreeAndCanBeReplaced)
{
    DataPaths paths = DataPaths::Defaults();
    EXPECT_EQ(paths.PackagedDataPath().filename(), "content");
    EXPECT_TRUE(paths.PackagedDataPath().is_absolute());
    // Just the last component is compared, since what precedes it varies with the environment.
    EXPECT_EQ(paths.PersistentDataPath().filename(), "drakmoor");

    paths.SetPackagedDataPath("/opt/content");
    paths.SetPersistentDataPath("/tmp/save");
    EXPECT_EQ(paths.PackagedDataPath(), "/opt/content");
    EXPECT_EQ(paths.PersistentDataPath(), "/tmp/save");
}

}  // namespace
}  // namespace dm::engine::platform
