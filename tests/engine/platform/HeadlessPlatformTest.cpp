/*
 * Drives a headless platform through its host object and checks that the view from `Game()`
 * reflects it: clock, main-thread queue, app events, device and preferences.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

namespace dm::engine::platform
{
namespace
{

TEST(HeadlessPlatform, GameViewSeesWhatTheHostDrives)
{
    const dm::tests::TempFolder dir("dm_platform");
    HeadlessPlatformDef def;
    def.clock.frameStep = 0.5;
    def.paths = DataPathsDef{.packaged = dir / "content", .persistent = dir / "save"};
    HeadlessPlatform host(def);
    Platform game = host.Game();

    int ran = 0;
    std::jthread([&] { game.mainThread.Post([&] { ++ran; }); }).join();
    host.clock.BeginFrame();
    // The posting thread is already joined, so this drain finds the callback and runs it on the
    // test's own thread.
    host.mainThread.Drain();
    EXPECT_EQ(ran, 1);
    // One BeginFrame with a frameStep of 0.5 gives exactly 0.5, however long the test really took.
    EXPECT_EQ(game.clock.RealTimeSinceStart(), 0.5);

    bool paused = false;
    game.appEvents.SubscribePause([&](bool p) { paused = p; });
    host.appEvents.RaisePause(true);
    EXPECT_TRUE(paused);

    host.device.SetReachability(Reachability::NotReachable);
    EXPECT_EQ(game.device.InternetReachability(), Reachability::NotReachable);

    game.preferences.SetInt("runs", 1);
    ASSERT_TRUE(host.preferences.Save().ok);
    EXPECT_TRUE(std::filesystem::exists(dir / "save" / "prefs.json"));
}

}  // namespace
}  // namespace dm::engine::platform
