#include "engine/platform/HeadlessDevice.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

#include "core/pools/SceneWorld.h"
#include "core/time/TimeUtility.h"

#include "assets/loader/Assets.h"
#include "assets/update/AssetsInitializer.h"
#include "assets/update/AssetsUpdate.h"
#include "assets/update/NetworkMonitor.h"

#include "tests/assets/support/ContentFixture.h"
#include "tests/assets/update/FakeTransport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{

using dm::engine::platform::Reachability;
using Resvault::Assets;
using Resvault::AssetsInitializer;

class AssetsInitializerTest : public dm::tests::ScratchFolder
{
protected:
    void SetUp() override
    {
        Assets::Reset();
        Resvault::AssetsUpdate::Reset();
        TimeUtility::Reset();
        Quillmere::Core::SceneWorld::Bind(&world, &registry);
    }
    void TearDown() override
    {
        Assets::Reset();
        Resvault::AssetsUpdate::Reset();
        Resvault::NetworkMonitor::device = nullptr;
        TimeUtility::Reset();
        Quillmere::Core::SceneWorld::Bind(nullptr);
    }

    Resvault::AssetsHost Host()
    {
        return {root_ / "app", root_ / "data", root_ / "cache", &prefs, &transport, &device};
    }

    dm::engine::scene::ComponentRegistry registry;
    dm::engine::scene::World world;
    dm::engine::platform::Preferences prefs{root_ / "prefs.json"};
    dm::tests::FakeTransport transport;
    dm::engine::platform::HeadlessDevice device;
};

TEST_F(AssetsInitializerTest, ThePackagedManifestBecomesCurrentAndTheLoaderRunsEachFrame)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    dm::tests::WriteContent(
        root_ / "app/Bundles",
        {{.name = "cfgs",
          .assets = {{"Assets/HotfixRes/TextAsset/Cfgs/total.bytes", Resvault::AssetType::TextAsset, "t"}}}},
        "1.0.0");
    AssetsInitializer* init = AssetsInitializer::instance();
    init->InitAssets(Host(), "https://cdn.test/res/");
    EXPECT_TRUE(init->IsDone());
    EXPECT_FALSE(init->IsFailed());
    EXPECT_EQ(Assets::currentVersions->ver, "1.0.0");
    EXPECT_EQ(Assets::downloadURL, "https://cdn.test/res/");
    EXPECT_TRUE(std::filesystem::is_directory(root_ / "data/Bundles"));
    ASSERT_NE(world.Find("Assets"), nullptr);

    auto request =
        Assets::LoadAssetAsync("Assets/HotfixRes/TextAsset/Cfgs/total.bytes", Resvault::AssetType::TextAsset);
    for (int frame = 0; frame < 5 && !request->isDone(); ++frame)
    {
        world.RunStarts();
        world.RunUpdate();  // the "Assets" object's component steps the loader
    }
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->error().empty()) << request->error();
}

TEST_F(AssetsInitializerTest, AMissingPackageIsReportedAsAFailureInsteadOfAWaitWithoutEnd)
{
    dm::tests::LogCapture log;
    log.Expect(dm::engine::platform::LogType::Error, "cannot copy the packaged manifest");
    AssetsInitializer* init = AssetsInitializer::instance();
    init->InitAssets(Host(), "https://cdn.test/res/");
    EXPECT_FALSE(init->IsDone());
    EXPECT_TRUE(init->IsFailed());
    EXPECT_NE(init->Error().find("Versions.bundle"), std::string::npos) << init->Error();
}

TEST_F(AssetsInitializerTest, TheMonitorReportsEachReachabilityChangeAtMostTwiceASecondAndThePauseHoldsIt)
{
    device.SetReachability(Reachability::ViaLocalAreaNetwork);
    Resvault::NetworkMonitor::device = &device;
    Resvault::NetworkMonitor* monitor = Resvault::NetworkMonitor::Instance();
    EXPECT_EQ(Resvault::NetworkMonitor::Instance(), monitor);
    std::vector<Reachability> seen;
    monitor->onReachabilityChanged = [&](Reachability r) { seen.push_back(r); };
    auto frame = [&](float seconds)
    {
        TimeUtility::setRealtimeSinceStartup(TimeUtility::realtimeSinceStartup() + seconds);
        world.RunStarts();
        world.RunUpdate();
    };
    frame(0.0f);
    device.SetReachability(Reachability::ViaCarrierDataNetwork);
    frame(0.3f);
    EXPECT_TRUE(seen.empty()) << "looked at no more than every 0.5 s";
    frame(0.3f);
    EXPECT_EQ(seen, std::vector<Reachability>{Reachability::ViaCarrierDataNetwork});
    monitor->Pause();
    device.SetReachability(Reachability::NotReachable);
    frame(1.0f);
    EXPECT_EQ(seen.size(), 1u);
    monitor->UnPause();
    frame(0.6f);
    EXPECT_EQ(seen.back(), Reachability::NotReachable);
}

}  // namespace
