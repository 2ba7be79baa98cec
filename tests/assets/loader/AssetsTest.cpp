#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/pools/SceneWorld.h"

#include "assets/loader/Assets.h"

#include "tests/assets/support/ContentFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using dm::engine::platform::LogType;
using dm::tests::TestAsset;
using dm::tests::TestBundle;
using Resvault::Assets;
using Resvault::AssetType;

struct Spark : dm::engine::scene::Component
{
    int power = 0;
};

constexpr const char* kTotal = "Assets/HotfixRes/TextAsset/Cfgs/total.bytes";
constexpr const char* kPlayer = "Assets/HotfixRes/Prefab/Entity/Player.prefab";
constexpr const char* kDisc = "Assets/HotfixRes/Prefab/Projectile/Disc/Disc.prefab";
constexpr const char* kModule = "Assets/HotfixRes/TextAsset/Dll/hvmhf.bytes";

class AssetsTest : public dm::tests::ScratchFolder
{
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        Assets::Reset();
        registry.Register<Spark>("Spark").Field("power", &Spark::power);
        Quillmere::Core::SceneWorld::Bind(&world, &registry);
        Assets::basePath = root_ / "package";
        Assets::persistentPath = root_ / "persist";
    }
    void TearDown() override
    {
        Assets::Reset();
        Resvault::AsyncFileRead::sliceBytes = 4u << 20;
        Quillmere::Core::SceneWorld::Bind(nullptr);
        ScratchFolder::TearDown();
    }

    /// Writes the bundles as packaged content and makes their manifest both packaged and current.
    Resvault::Versions Install(const std::vector<TestBundle>& bundles, std::string_view version = "1.0.0")
    {
        Resvault::Versions v = dm::tests::WriteContent(Assets::basePath, bundles, version);
        Assets::buildinVersions = std::make_shared<Resvault::Versions>(v);
        Assets::currentVersions = std::make_shared<Resvault::Versions>(v);
        Assets::ReloadVersions(v);
        return v;
    }

    void Frame()
    {
        Assets::Update();
        world.FlushDestroyed();
    }

    static TestBundle Text(std::string name, std::string path = kTotal, std::string bytes = "table bytes")
    {
        return {.name = std::move(name),
                .assets = {{std::move(path), AssetType::TextAsset, std::move(bytes)}}};
    }

    dm::engine::scene::ComponentRegistry registry;
    dm::engine::scene::World world;
};

TEST_F(AssetsTest, AnAsynchronousLoadCompletesOnALaterFrameWithRisingProgress)
{
    Install({Text("cfgs", kTotal, std::string(200, 'x'))});
    Resvault::AsyncFileRead::sliceBytes = 64;  // the bundle takes several frames to read
    auto request = Assets::LoadAssetAsync(kTotal, AssetType::TextAsset);
    int calls = 0;
    request->completed.push_back([&](Resvault::AssetRequest& r) { calls += r.isDone() ? 1 : 100; });
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->progress(), 0.0f);

    std::vector<float> progress;
    for (int frame = 0; frame < 20 && !request->isDone(); ++frame)
    {
        Frame();
        progress.push_back(request->progress());
    }
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(request->error().empty()) << request->error();
    EXPECT_EQ(calls, 1);
    EXPECT_GE(progress.size(), 4u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0.0f && p < 0.3f; }))
        << "reading the bundle moves the first 30 %";
    EXPECT_EQ(request->Get<Resvault::TextAsset>()->text(), std::string(200, 'x'));

    Frame();
    EXPECT_EQ(calls, 1) << "callbacks run once per completion";
    Assets::LoadAsset(kTotal, AssetType::TextAsset);
    request->completed.push_back([&](Resvault::AssetRequest&) { ++calls; });
    EXPECT_EQ(calls, 1);
    Frame();
    EXPECT_EQ(calls, 2) << "a callback added after a repeated load runs in the next frame";
}

TEST_F(AssetsTest, TwoLoadsShareOneRequestAndOneUnloadLeavesTheAssetLoaded)
{
    Install({Text("cfgs")});
    auto a = Assets::LoadAssetAsync(kTotal, AssetType::TextAsset);
    auto b = Assets::LoadAssetAsync(kTotal, AssetType::TextAsset);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->refCount, 2);
    for (int frame = 0; frame < 5 && !a->isDone(); ++frame)
    {
        Frame();
    }
    ASSERT_TRUE(a->isDone());
    Assets::UnloadAsset(a);
    Assets::RemoveUnusedAssets();
    Frame();
    EXPECT_FALSE(a->asset->IsDestroyed());
    EXPECT_EQ(Assets::FindAssetRequest(kTotal), a);
}

TEST_F(AssetsTest, ASynchronousLoadFinishesTheRunningAsynchronousRequestAtOnce)
{
    Install({Text("cfgs")});
    auto running = Assets::LoadAssetAsync(kTotal, AssetType::TextAsset);
    auto now = Assets::LoadAsset(kTotal, AssetType::TextAsset);
    EXPECT_EQ(now, running);
    EXPECT_TRUE(now->isDone());
    ASSERT_NE(now->Get<Resvault::TextAsset>(), nullptr);
    EXPECT_EQ(now->Get<Resvault::TextAsset>()->text(), "table bytes");
    Frame();
    EXPECT_EQ(Assets::QueuedBundleCount(), 0u) << "the queued bundle load is dropped as already loaded";
}

TEST_F(AssetsTest, APathNoManifestListsFailsAndTheCallersReleaseCannotDriveTheCountNegative)
{
    dm::tests::LogCapture log;
    log.Expect(LogType::Error, "加载失败");
    log.Expect(LogType::Error, "refCount < 0");
    auto request = Assets::LoadAsset("Assets/Nowhere/none.bytes", AssetType::TextAsset);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "error! file not exist:Assets/Nowhere/none.bytes");
    Frame();
    EXPECT_TRUE(log.Contains(LogType::Error, "加载失败：Assets/Nowhere/none.bytes(error! file not exist:"));
    EXPECT_EQ(Assets::FindAssetRequest("Assets/Nowhere/none.bytes"), nullptr) << "unloaded in the same pass";
    Assets::UnloadAsset(request);
    EXPECT_EQ(request->refCount, 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "Release: Assets/Nowhere/none.bytes refCount < 0"));
}

TEST_F(AssetsTest, UnloadingTheLastAssetOfABundleDestroysWhatWasLoadedFromItButKeepsASharedDependency)
{
    const std::string player = R"({"name": "Player", "components": [{"type": "Spark", "power": 3}]})";
    Install({{.name = "shared", .assets = {{kTotal, AssetType::TextAsset, "shared"}}},
             {.name = "entity", .assets = {{kPlayer, AssetType::GameObject, player}}, .children = {"shared"}},
             {.name = "disc",
              .assets = {{kDisc, AssetType::GameObject, R"({"name": "Disc"})"}},
              .children = {"shared"}}});
    auto playerRequest = Assets::LoadAsset(kPlayer, AssetType::GameObject);
    auto discRequest = Assets::LoadAssetAsync(kDisc, AssetType::GameObject);
    Frame();
    Frame();
    Frame();
    ASSERT_TRUE(discRequest->isDone());
    auto playerTemplate = playerRequest->Get<Resvault::TemplateAsset>();
    ASSERT_NE(playerTemplate, nullptr) << playerRequest->error();
    dm::engine::scene::GameObject* prefab = playerTemplate->Prefab();
    ASSERT_NE(prefab, nullptr) << playerTemplate->PrefabError();
    EXPECT_EQ(prefab->GetComponent<Spark>()->power, 3);
    EXPECT_FALSE(prefab->ActiveInHierarchy()) << "a template never wakes";
    const auto prefabId = prefab->Id();

    Assets::UnloadAsset(playerRequest);
    Assets::RemoveUnusedAssets();
    Frame();
    EXPECT_EQ(Assets::FindBundleRequest("entity"), nullptr);
    EXPECT_TRUE(playerTemplate->IsDestroyed());
    EXPECT_EQ(world.Resolve(prefabId), nullptr) << "the bundle's objects go with it";
    EXPECT_NE(Assets::FindBundleRequest("shared"), nullptr) << "still held through the disc";
    EXPECT_NE(discRequest->Get<Resvault::TemplateAsset>(), nullptr);
}

TEST_F(AssetsTest, ElevenAsynchronousBundleLoadsStartTenAtATime)
{
    std::vector<TestBundle> bundles;
    for (int i = 0; i < 11; ++i)
    {
        bundles.push_back(Text("b" + std::to_string(i), "Assets/T/" + std::to_string(i) + ".bytes"));
    }
    Install(bundles);
    Resvault::AsyncFileRead::sliceBytes = 8;
    std::vector<std::shared_ptr<Resvault::BundleRequest>> requests;
    for (int i = 0; i < 11; ++i)
    {
        requests.push_back(Assets::LoadBundleAsync("b" + std::to_string(i)));
    }
    EXPECT_EQ(Assets::QueuedBundleCount(), 11u);
    Frame();
    EXPECT_EQ(Assets::LoadingBundleCount(), 10u);
    EXPECT_EQ(Assets::QueuedBundleCount(), 1u);
    for (int frame = 0; frame < 100 && !requests.back()->isDone(); ++frame)
    {
        Frame();
        EXPECT_LE(Assets::LoadingBundleCount(), 10u);
    }
    EXPECT_TRUE(requests.back()->isDone());
}

TEST_F(AssetsTest, ABundleOrDependencyThatFailsFailsTheAssetWithItsError)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    Install({Text("good"),
             Text("dep", "Assets/T/dep.bytes"),
             {.name = "main",
              .assets = {{"Assets/T/main.bytes", AssetType::TextAsset, "m"}},
              .children = {"dep"}}});
    dm::tests::WriteFile(Assets::basePath / "dep", std::string_view("not a bundle"));
    auto sync = Assets::LoadAsset("Assets/T/main.bytes", AssetType::TextAsset);
    EXPECT_NE(sync->error().find("dep: damaged (12 bytes, CRC-32"), std::string::npos) << sync->error();
    EXPECT_EQ(sync->asset, nullptr);

    dm::tests::WriteFile(Assets::basePath / "good", std::string_view("DMBN\x01\0\0\0\xff\xff\xff\xff", 12));
    auto async = Assets::LoadAssetAsync(kTotal, AssetType::TextAsset);
    for (int frame = 0; frame < 5 && !async->isDone(); ++frame)
    {
        Frame();
    }
    ASSERT_TRUE(async->isDone());
    EXPECT_NE(async->error().find("good: damaged (12 bytes"), std::string::npos) << async->error();
}

TEST_F(AssetsTest, CodeLoadsOnlyFromABundleThePublisherSigned)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    const auto stranger = dm::core::Ed25519::Generate();
    struct Case
    {
        const char* what;
        std::optional<dm::core::Ed25519::PrivateKey> signer;
        bool spoilHash;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"unsigned", std::nullopt, false, false},
        {"signed by another key", stranger, false, false},
        {"signed by the publisher", dm::tests::PublisherKey(), false, true},
        {"signed, but not the bytes the manifest lists", dm::tests::PublisherKey(), true, false},
    };
    for (const Case& c : cases)
    {
        Assets::Reset();
        Assets::basePath = root_ / "package";
        auto v = Install(
            {{.name = "code", .assets = {{kModule, AssetType::TextAsset, "module"}}, .signer = c.signer}});
        if (c.spoilHash)
        {
            v.bundles[0].hash = std::string(64, '0');
            Assets::currentVersions = std::make_shared<Resvault::Versions>(v);
        }
        EXPECT_TRUE(Assets::IsCodeBundle("code"));
        auto request = Assets::LoadAsset(kModule, AssetType::TextAsset);
        EXPECT_EQ(request->asset != nullptr, c.accepted) << c.what << ": " << request->error();
        EXPECT_EQ(request->error().empty(), c.accepted) << c.what;
    }
}

TEST_F(AssetsTest, ABundleTheCurrentManifestChangedIsNotReadUntilItIsDownloaded)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    Install({Text("cfgs")}, "1.0.0");
    const auto next =
        dm::tests::WriteContent(root_ / "next", {Text("cfgs", kTotal, "new table bytes")}, "1.0.1");
    Assets::currentVersions = std::make_shared<Resvault::Versions>(next);
    auto request = Assets::LoadAsset(kTotal, AssetType::TextAsset);
    EXPECT_EQ(request->asset, nullptr);
    EXPECT_NE(request->error().find("bundle cfgs of content version 1.0.1 is not downloaded yet"),
              std::string::npos)
        << request->error();
    Frame();
    Frame();

    std::filesystem::create_directories(Assets::persistentPath);
    std::filesystem::copy_file(root_ / "next" / "cfgs", Assets::persistentPath / "cfgs");
    auto again = Assets::LoadAsset(kTotal, AssetType::TextAsset);
    EXPECT_TRUE(again->error().empty()) << again->error();
    EXPECT_EQ(Assets::GetDataPath("cfgs"), Assets::persistentPath);
}

TEST_F(AssetsTest, ADownloadedCopyServesOnlyAManifestThatNamesIt)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    const auto packaged = Install({Text("cfgs")}, "1.0.0");
    const auto next =
        dm::tests::WriteContent(root_ / "next", {Text("cfgs", kTotal, "new table bytes")}, "1.0.1");
    std::filesystem::create_directories(Assets::persistentPath);
    std::filesystem::copy_file(root_ / "next" / "cfgs", Assets::persistentPath / "cfgs");
    // After an update fell back to the package, the old download of that name is not what it names.
    Assets::currentVersions = std::make_shared<Resvault::Versions>(packaged);
    EXPECT_EQ(Assets::GetDataPath("cfgs"), Assets::basePath);
    auto request = Assets::LoadAsset(kTotal, AssetType::TextAsset);
    ASSERT_TRUE(request->error().empty()) << request->error();
    const auto* text = dynamic_cast<const Resvault::TextAsset*>(request->asset.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "table bytes");

    // A download damaged on disk is refused, not read as it is.
    Assets::UnloadAsset(request);
    Assets::RemoveUnusedAssets();
    Frame();
    Assets::currentVersions = std::make_shared<Resvault::Versions>(next);
    Assets::ReloadVersions(next);
    dm::tests::WriteFile(Assets::persistentPath / "cfgs", std::string_view("DMBN damaged"));
    auto damaged = Assets::LoadAsset(kTotal, AssetType::TextAsset);
    EXPECT_EQ(damaged->asset, nullptr);
    EXPECT_NE(damaged->error().find("cfgs: damaged (12 bytes"), std::string::npos) << damaged->error();
}

TEST_F(AssetsTest, ABundleNameThatIsNotAPlainFileNameIsRefused)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    auto request = Assets::LoadBundle("../outside");
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->isDone());
    EXPECT_NE(request->error().find("not a plain file name"), std::string::npos);
    EXPECT_EQ(Assets::LoadBundle(""), nullptr);
}

TEST_F(AssetsTest, VariantsAreChosenByRankAndUnrankedOnesWarn)
{
    EXPECT_EQ(Assets::RemapVariantName("ui"), "ui") << "no active variants";
    Resvault::Versions v;
    v.activeVariants = {"ui.hd", "ui.sd"};
    Assets::ReloadVersions(v);
    dm::tests::LogCapture log;
    log.Expect(LogType::Warning, "Ambiguous asset bundle variant");
    for (const char* name : {"ui", "ui.sd", "ui.hd"})
    {
        EXPECT_EQ(Assets::RemapVariantName(name), "ui.hd") << name;
    }
    EXPECT_EQ(log.Count(LogType::Warning), 3u);
    EXPECT_EQ(Assets::RemapVariantName("other"), "other");
    v.activeVariants = {"hd", "ui.sd", "ui.hd"};
    Assets::ReloadVersions(v);
    EXPECT_EQ(Assets::RemapVariantName("ui"), "ui.hd") << "the variant ranked first in the list wins";
}

TEST_F(AssetsTest, SearchPathsAreTriedInOrderAndUnknownBundlesHaveNoChildren)
{
    Install({Text("second", "Root2/Cfgs/x.bytes"), Text("third", "Root3/Cfgs/x.bytes")});
    Assets::searchPaths = std::vector<std::string>{"Root1", "Root2", "Root3"};
    EXPECT_EQ(Assets::GetSearchPath("Cfgs/x.bytes"),
              (std::pair<std::string, std::string>{"Root2/Cfgs/x.bytes", "second"}));
    EXPECT_EQ(Assets::GetSearchPath("Cfgs/y.bytes"),
              (std::pair<std::string, std::string>{"Cfgs/y.bytes", ""}));
    EXPECT_TRUE(Assets::GetChildren("unknown").empty());
    EXPECT_EQ(Assets::GetAllAssetPaths(),
              (std::vector<std::string>{"Root2/Cfgs/x.bytes", "Root3/Cfgs/x.bytes"}));
}

TEST_F(AssetsTest, ScenesLoadFromBundlesAndANonAdditiveLoadReleasesThePreviousMainScene)
{
    const std::string level = R"({"objects": [{"name": "Floor"}]})";
    Install({{.name = "scenes",
              .assets = {{"Assets/HotfixRes/Scene/GameScene.kerno", AssetType::Scene,
                          R"({"objects": [{"name": "Root"}]})"},
                         {"Assets/HotfixRes/Scene/PVE/1/Leve_1_001.kerno", AssetType::Scene, level}}}});
    auto main = Assets::LoadSceneAsync("Assets/HotfixRes/Scene/GameScene.kerno", false);
    auto additive = Assets::LoadSceneAsync("Assets/HotfixRes/Scene/PVE/1/Leve_1_001.kerno", true);
    for (int frame = 0; frame < 6 && !(main->isDone() && additive->isDone()); ++frame)
    {
        Frame();
    }
    ASSERT_TRUE(main->isDone() && additive->isDone()) << main->error() << additive->error();
    EXPECT_TRUE(main->error().empty()) << main->error();
    EXPECT_NE(world.FindScene("Leve_1_001"), nullptr);
    EXPECT_NE(world.Find("Floor"), nullptr);
    EXPECT_EQ(Assets::DumpAssets(),
              "Scene:Assets/HotfixRes/Scene/GameScene.kerno\nAdditive:1\n\tAssets/HotfixRes/Scene/PVE/1/"
              "Leve_1_001.kerno\n"
              "Asset:0\nBundle:1\n\tscenes\n");

    Assets::UnloadScene(additive);
    Frame();
    EXPECT_EQ(world.FindScene("Leve_1_001"), nullptr) << "an additive scene leaves when it is unloaded";
    auto next = Assets::LoadSceneAsync("Assets/HotfixRes/Scene/GameScene.kerno", false);
    EXPECT_EQ(main->refCount, 0) << "the next main scene releases the previous one";
    for (int frame = 0; frame < 6 && !next->isDone(); ++frame)
    {
        Frame();
    }
    EXPECT_TRUE(next->isDone());
}

}  // namespace

namespace
{

// The client's own world is bound without component types: plain scenes (the battle scene) still load
// into it, a scene naming a component fails whole, and a missing scene fails with its name.
TEST_F(AssetsTest, AWorldBoundWithoutComponentTypesTakesPlainScenesOnly)
{
    Quillmere::Core::SceneWorld::Bind(&world);
    Install({{.name = "scenes",
              .assets = {{"Assets/HotfixRes/Scene/GameScene.kerno", AssetType::Scene,
                          R"({"objects": [{"name": "GameRoot"}]})"},
                         {"Assets/HotfixRes/Scene/Broken.kerno", AssetType::Scene,
                          R"({"objects": [{"name": "Lit", "components": [{"type": "Spark"}]}]})"}}}});
    dm::tests::LogCapture log;
    log.SilenceAll();
    auto plain = Assets::LoadSceneAsync("Assets/HotfixRes/Scene/GameScene.kerno", true);
    auto broken = Assets::LoadSceneAsync("Assets/HotfixRes/Scene/Broken.kerno", true);
    auto missing = Assets::LoadSceneAsync("Assets/HotfixRes/Scene/Nowhere.kerno", true);
    for (int frame = 0; frame < 6 && !(plain->isDone() && broken->isDone() && missing->isDone()); ++frame)
    {
        Frame();
    }
    ASSERT_TRUE(plain->isDone() && broken->isDone() && missing->isDone());
    EXPECT_TRUE(plain->error().empty()) << plain->error();
    EXPECT_NE(world.FindScene("GameScene"), nullptr);
    EXPECT_NE(broken->error().find("Spark"), std::string::npos) << broken->error();
    EXPECT_EQ(world.FindScene("Broken"), nullptr);
    EXPECT_EQ(world.Find("Lit"), nullptr) << "nothing of a failed scene is left";
    EXPECT_NE(missing->error().find("Nowhere"), std::string::npos) << missing->error();
    EXPECT_EQ(world.FindScene("Nowhere"), nullptr);
}

}  // namespace
