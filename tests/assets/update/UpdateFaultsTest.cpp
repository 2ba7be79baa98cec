// The content update against a genuine server, where what went wrong before (a client stopped midway,
// a damaged file, an old answer played back, a disk that cannot take the install) must not deny a start.
#include "assets/update/Downloader.h"
#include "assets/update/Utility.h"

#include "tests/assets/update/UpdateFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using dm::tests::TestBundle;
using Resvault::Assets;
using Resvault::AssetsUpdate;
using Resvault::AssetsVersionStatus;
using Resvault::AssetType;
using Resvault::Downloader;

class UpdateFaultsTest : public dm::tests::UpdateFixture
{
protected:
    void SetUp() override
    {
        UpdateFixture::SetUp();
        log.SilenceAll();
        dm::tests::WriteContent(Assets::basePath, {Text("a"), Text("b")}, "1.0.0");
        ASSERT_EQ(Initialize(), "");
    }

    // Downloads what the check found new to its end; false when the downloader failed.
    bool Download()
    {
        std::shared_ptr<Downloader> downloader;
        if (!AssetsUpdate::DownloadAll(downloader))
        {
            return true;
        }
        downloader->retryDelay = 0.0;
        downloader->Start();
        for (int i = 0; i < 100 && !downloader->IsDone(); ++i)
        {
            Frame();
        }
        return downloader->isDone && !downloader->failed;
    }
    // Installs version 1.0.1 (a changed, b as packaged) the way start-up does.
    void InstallNext()
    {
        Serve({Text("a", "new a"), Text("b")}, "1.0.1");
        ASSERT_EQ(Check().second, AssetsVersionStatus::NewHotfix);
        ASSERT_TRUE(Download());
        AssetsUpdate::SaveCurrentVesions();
        fake.sent.clear();
    }
    std::size_t Requests(const std::string& name) const
    {
        return static_cast<std::size_t>(std::count_if(fake.sent.begin(), fake.sent.end(),
                                                      [&](const auto& r) { return r.url == Url(name); }));
    }
    std::filesystem::path CacheOf(const std::string& name) const
    {
        return AssetsUpdate::temporaryCachePath / Assets::currentVersions->GetBundle(name)->crc;
    }

    dm::tests::LogCapture log;
};

TEST_F(UpdateFaultsTest, AWholeDownloadLeftInTheCacheIsCheckedAndInstalledOrDeleted)
{
    Serve({Text("a", "new a"), Text("b")}, "1.0.1");
    ASSERT_EQ(Check().second, AssetsVersionStatus::NewHotfix);
    const std::string served = fake.files[Url("a")];
    struct Case
    {
        const char* name;
        std::string cached;
        std::size_t requests;  // of "a"
    };
    const Case cases[] = {
        // The client was stopped between the last byte and the install.
        {"the whole file", served, 0},
        {"as long, but other bytes", std::string(served.size(), 'x'), 1},
        {"longer than the file", served + "more", 1},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove(Assets::persistentPath / "a");
        prefs->SetString((Assets::persistentPath / "a").string(), "");
        dm::tests::WriteFile(CacheOf("a"), c.cached);
        fake.sent.clear();
        ASSERT_TRUE(Download()) << c.name;
        EXPECT_EQ(Requests("a"), c.requests) << c.name;
        EXPECT_EQ(dm::tests::ReadFile(Assets::persistentPath / "a"),
                  std::vector<std::uint8_t>(served.begin(), served.end()))
            << c.name;
        EXPECT_FALSE(std::filesystem::exists(CacheOf("a"))) << c.name;
        EXPECT_FALSE(AssetsUpdate::IsNew(*Assets::currentVersions->GetBundle("a"))) << c.name;
    }
}

TEST_F(UpdateFaultsTest, ADownloadThatKeepsFailingItsCheckIsNotLeftInTheCache)
{
    Serve({Text("a", "new a"), Text("b")}, "1.0.1");
    ASSERT_EQ(Check().second, AssetsVersionStatus::NewHotfix);
    std::string& served = fake.files[Url("a")];
    served.back() = static_cast<char>(served.back() ^ 1);  // the server's copy is not the manifest's
    EXPECT_FALSE(Download());
    EXPECT_EQ(Requests("a"), 4u) << "the first try and three retries";
    EXPECT_FALSE(std::filesystem::exists(CacheOf("a")))
        << "kept, a whole file would count as fetched at the next start";
    EXPECT_EQ(Assets::currentVersions->ver, "1.0.0") << "back to the content that is whole";
}

TEST_F(UpdateFaultsTest, ADamagedDownloadOnDiskIsFetchedAgainEvenWhenItsVersionIsCurrent)
{
    InstallNext();
    ASSERT_EQ(Initialize(), "");
    dm::tests::WriteFile(Assets::persistentPath / "a", std::string_view("damaged"));
    // The stored checksum still says the good one is installed; the file decides.
    const auto [error, status] = Check();
    EXPECT_EQ(error, "");
    EXPECT_EQ(status, AssetsVersionStatus::NewHotfix) << "repaired like new content";
    ASSERT_TRUE(Download());
    EXPECT_EQ(Requests("a"), 1u);
    EXPECT_EQ(Requests("b"), 0u) << "the packaged copy serves";
    const auto repaired = dm::tests::ReadFile(Assets::persistentPath / "a");
    EXPECT_EQ(std::string(repaired.begin(), repaired.end()), fake.files[Url("a")]);
}

TEST_F(UpdateFaultsTest, AnOlderSignedManifestIsRefusedAsADowngrade)
{
    Serve({Text("a", "old a"), Text("b")}, "1.0.0");
    const std::string oldManifest = fake.files[Url("Versions.bundle")];
    const std::string oldSignature = fake.files[Url("Versions.bundle.sig")];
    InstallNext();
    ASSERT_EQ(Initialize(), "");
    ASSERT_EQ(Assets::currentVersions->ver, "1.0.1");

    // An old answer of the publisher, played back: signed, whole, and older than what runs.
    fake.files[Url("Versions.bundle")] = oldManifest;
    fake.files[Url("Versions.bundle.sig")] = oldSignature;
    const auto [error, status] = Check();
    EXPECT_EQ(error, "");
    EXPECT_EQ(status, AssetsVersionStatus::None);
    EXPECT_EQ(Assets::currentVersions->ver, "1.0.1") << "the installed version keeps running";
    EXPECT_EQ(prefs->GetString("version"), "1.0.1");
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Error, "refused version 1.0.0"));
    ASSERT_EQ(Initialize(), "");
    EXPECT_EQ(Assets::currentVersions->ver, "1.0.1") << "and at the next start";
}

TEST_F(UpdateFaultsTest, ADownloadThatCannotBePutInPlaceStaysAndIsInstalledWithoutFetchingIt)
{
    Serve({Text("a", "new a"), Text("b")}, "1.0.1");
    ASSERT_EQ(Check().second, AssetsVersionStatus::NewHotfix);
    const auto cache = CacheOf("a");
    // Something in the way of the install: a folder of the bundle's name.
    dm::tests::WriteFile(Assets::persistentPath / "a" / "in the way", std::string_view("x"));
    EXPECT_FALSE(Download());
    EXPECT_EQ(Requests("a"), 1u) << "the checked file is kept between tries, not fetched again";
    EXPECT_TRUE(std::filesystem::exists(cache));

    std::filesystem::remove_all(Assets::persistentPath / "a");
    ASSERT_EQ(Check().second, AssetsVersionStatus::NewHotfix);
    fake.sent.clear();
    ASSERT_TRUE(Download());
    EXPECT_EQ(Requests("a"), 0u) << "installed from the cache at the next attempt";
    EXPECT_FALSE(std::filesystem::exists(cache));
    // Moved, not copied: no second copy of the bundle is made on the way.
    EXPECT_FALSE(std::filesystem::exists(Assets::persistentPath / "a.part"));
    EXPECT_FALSE(AssetsUpdate::IsNew(*Assets::currentVersions->GetBundle("a")));
}

TEST_F(UpdateFaultsTest, ASavedManifestDamagedByOneByteIsForgottenAndInstalledAgainByTheNextCheck)
{
    InstallNext();
    const auto saved = Assets::persistentPath / "Versions.bundle";
    auto bytes = dm::tests::ReadFile(saved);
    bytes[bytes.size() / 2] ^= 1;
    dm::tests::WriteFile(saved, bytes);

    ASSERT_EQ(Initialize(), "");
    EXPECT_EQ(Assets::currentVersions->ver, "1.0.0") << "the package's until then";
    EXPECT_EQ(prefs->GetString("version"), "1.0.0");
    EXPECT_FALSE(std::filesystem::exists(saved));
    EXPECT_EQ(Assets::GetDataPath("a"), Assets::basePath) << "the download of 1.0.1 is not the package's a";

    ASSERT_EQ(Check().second, AssetsVersionStatus::NewHotfix);
    ASSERT_TRUE(Download());
    EXPECT_EQ(Requests("a"), 0u) << "what is on disk and sound is not fetched again";
    AssetsUpdate::SaveCurrentVesions();
    ASSERT_EQ(Initialize(), "");
    EXPECT_EQ(Assets::currentVersions->ver, "1.0.1");
}

}  // namespace
