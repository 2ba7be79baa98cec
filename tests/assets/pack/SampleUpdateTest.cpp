#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Preferences.h"

#include "assets/loader/Assets.h"
#include "assets/pack/ContentPacker.h"
#include "assets/update/AssetsUpdate.h"
#include "assets/update/CurlTransport.h"

#include "tests/assets/support/ContentFixture.h"
#include "tests/peers/content/ContentPeer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

using Resvault::Assets;
using Resvault::AssetsUpdate;

// The sample tree of the repository, packed as version 1 into the package and, with one template
// changed, as version 2 onto the content server.
TEST(SampleContentUpdate, OnlyTheChangedBundleTravels)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    dm::tests::TempFolder folder("dm_sample_update");
    const std::filesystem::path source = DM_SOURCE_DIR "/content";
    std::filesystem::copy(source, folder / "v2", std::filesystem::copy_options::recursive);
    dm::tests::WriteFile(
        folder / "v2/assets/HotfixRes/Prefab/Entity/Player.prefab",
        std::string_view(R"({"name": "Player", "children": [{"name": "Body"}, {"name": "Hat"}]})"));
    auto pack = [&](const std::filesystem::path& tree, const std::filesystem::path& out, const char* version)
    {
        std::vector<std::string> errors;
        auto items = dm::assets::pack::ContentTree::Scan(tree, errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        const auto result = dm::assets::pack::ContentPacker::Pack(std::move(items), out,
                                                                  {version, dm::tests::PublisherKey()});
        EXPECT_TRUE(result.errors.empty()) << result.errors.front();
    };
    pack(source, folder / "package/Bundles", "1.0.0");
    pack(folder / "v2", folder / "server/Android", "1.0.1");

    Assets::Reset();
    AssetsUpdate::Reset();
    dm::engine::platform::MainThreadQueue queue;
    dm::engine::platform::Preferences prefs(folder / "prefs.json");
    Resvault::CurlTransport transport(queue);
    dm::tests::ContentPeer peer(folder / "server");
    ASSERT_TRUE(peer.Start());
    Assets::basePath = folder / "package/Bundles";
    Assets::persistentPath = folder / "persist";
    Assets::platform = "Android";
    Assets::downloadURL = peer.Url("/");
    AssetsUpdate::temporaryCachePath = folder / "cache";
    AssetsUpdate::transport = &transport;
    AssetsUpdate::preferences = &prefs;
    std::filesystem::create_directories(Assets::persistentPath);
    std::string initError = "not called";
    AssetsUpdate::InitializeVersion([&](const std::string& e) { initError = e; });
    ASSERT_EQ(initError, "");

    auto pump = [&](const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < limit)
        {
            queue.Drain();
            Assets::Update();
            if (!done())
            {
                transport.WaitForActivity(std::chrono::milliseconds(20));
            }
        }
        return done();
    };
    std::optional<Resvault::AssetsVersionStatus> status;
    AssetsUpdate::DownloadVersions(
        [&](const std::string& e, Resvault::AssetsVersionStatus s)
        {
            EXPECT_EQ(e, "");
            status = s;
        });
    ASSERT_TRUE(pump([&] { return status.has_value(); }));
    EXPECT_EQ(*status, Resvault::AssetsVersionStatus::NewHotfix);
    std::shared_ptr<Resvault::Downloader> downloader;
    ASSERT_TRUE(AssetsUpdate::DownloadAll(downloader));
    bool finished = false;
    downloader->Start();
    downloader->onFinished = [&] { finished = true; };
    ASSERT_TRUE(pump([&] { return finished || downloader->failed; }));
    EXPECT_TRUE(finished) << downloader->error;
    std::vector<std::string> fetched;
    for (const auto& hit : peer.Hits())
    {
        if (!hit.path.starts_with("Android/Versions.bundle"))
        {
            fetched.push_back(hit.path);
        }
    }
    EXPECT_EQ(fetched, std::vector<std::string>{"Android/prefab_entity"});
    auto request =
        Assets::LoadAsset("Assets/HotfixRes/Prefab/Entity/Player.prefab", Resvault::AssetType::GameObject);
    auto player = request->Get<Resvault::TemplateAsset>();
    ASSERT_NE(player, nullptr) << request->error();
    EXPECT_EQ(player->Json()["children"].size(), 2u);
    Assets::Reset();
    AssetsUpdate::Reset();
}

}  // namespace
