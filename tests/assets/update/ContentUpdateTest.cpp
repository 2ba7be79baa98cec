#include "assets/loader/SafeNames.h"

#include "tests/assets/update/UpdateFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using dm::engine::platform::LogType;
using dm::tests::TestBundle;
using Resvault::Assets;
using Resvault::AssetsUpdate;
using Resvault::AssetsVersionStatus;
using Resvault::AssetType;

using ContentUpdateTest = dm::tests::UpdateFixture;

TEST_F(ContentUpdateTest, TheFirstStartMakesThePackagedManifestCurrentAndStoresItsVersion)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    dm::tests::WriteContent(Assets::basePath, {Text("cfgs")}, "1.0.0");
    dm::tests::WriteFile(Assets::persistentPath / "other", std::string_view("kept"));
    EXPECT_EQ(Initialize(), "");
    ASSERT_TRUE(Assets::currentVersions);
    EXPECT_EQ(Assets::currentVersions->ver, "1.0.0");
    EXPECT_EQ(Assets::buildinVersions->ver, "1.0.0");
    EXPECT_TRUE(std::filesystem::exists(Assets::persistentPath / "buildInVersions.bundle"));
    EXPECT_TRUE(std::filesystem::exists(Assets::persistentPath / "other"))
        << "nothing is deleted on a first start";
    EXPECT_EQ(prefs->GetString("version"), "1.0.0");
    EXPECT_EQ(Assets::GetAllAssetPaths().size(), 1u);
}

TEST_F(ContentUpdateTest, ANewerPackageOverAnOlderInstallDeletesTheDownloadedCopiesItCarries)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    dm::tests::WriteContent(Assets::basePath, {Text("cfgs")}, "1.1.0");
    prefs->SetString("version", "1.0.5");
    dm::tests::WriteFile(Assets::persistentPath / "cfgs", std::string_view("old download"));
    dm::tests::WriteFile(Assets::persistentPath / "extra", std::string_view("not in the package"));
    EXPECT_EQ(Initialize(), "");
    EXPECT_FALSE(std::filesystem::exists(Assets::persistentPath / "cfgs"));
    EXPECT_TRUE(std::filesystem::exists(Assets::persistentPath / "extra"));
    EXPECT_EQ(prefs->GetString("version"), "1.1.0");
    EXPECT_TRUE(log.Contains(LogType::Log, "OverlayInstallation-Delete:1.0.5"));
}

TEST_F(ContentUpdateTest, APackagedManifestThatCannotBeCopiedIsReportedWithItsCause)
{
    const std::string missing = Initialize();
    EXPECT_NE(missing.find("cannot read the packaged manifest: "), std::string::npos) << missing;
    EXPECT_NE(missing.find("Versions.bundle: no such file"), std::string::npos) << missing;
    EXPECT_FALSE(Assets::currentVersions);

    // A data folder that cannot hold the copy is the data folder's fault, not the package's.
    dm::tests::WriteContent(Assets::basePath, {Text("cfgs")}, "1.0.0");
    std::filesystem::remove_all(Assets::persistentPath);
    dm::tests::WriteFile(Assets::persistentPath, std::string_view("a file where the folder should be"));
    const std::string unwritable = Initialize();
    EXPECT_NE(unwritable.find("cannot keep a copy of the packaged manifest in the data folder: "),
              std::string::npos)
        << unwritable;
    EXPECT_NE(unwritable.find("Not a directory"), std::string::npos) << unwritable;
    EXPECT_FALSE(Assets::currentVersions);
}

TEST_F(ContentUpdateTest, TheCheckAnswersByTheStoredVersion)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    struct Case
    {
        const char* stored;
        const char* server;
        AssetsVersionStatus status;
    };
    const std::vector<Case> cases = {
        {"1.2.9", "1.3.0", AssetsVersionStatus::NewPackage},
        {"1.2.9", "1.2.10", AssetsVersionStatus::NewHotfix},
        {"1.2.10", "1.2.10", AssetsVersionStatus::None},
        {"1.2.3", "1.10.3", AssetsVersionStatus::NewPackage},
        {"", "1.0.0", AssetsVersionStatus::NewHotfix},
        {"1.2.3", "one.two", AssetsVersionStatus::None},
    };
    for (const Case& c : cases)
    {
        prefs->SetString("version", c.stored);
        const auto served = Serve({Text("cfgs")}, c.server);
        // The bundle is installed already, so only the versions decide.
        dm::tests::WriteFile(Assets::persistentPath / "cfgs", fake.files[Url("cfgs")]);
        prefs->SetString((Assets::persistentPath / "cfgs").string(), served.bundles[0].crc);
        const auto [error, status] = Check();
        EXPECT_EQ(error, "") << c.stored << " -> " << c.server;
        EXPECT_EQ(status, c.status) << c.stored << " -> " << c.server;
        EXPECT_EQ(Assets::currentVersions->ver, c.server);
    }
}

TEST_F(ContentUpdateTest, AServerManifestIsUsedOnlyWhenSignedWholeAndSafe)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    auto good = Serve({Text("cfgs")}, "1.0.1");
    const std::string manifest = fake.files[Url("Versions.bundle")];
    const std::string signature = fake.files[Url("Versions.bundle.sig")];
    Assets::currentVersions = std::make_shared<Resvault::Versions>(good);
    Assets::currentVersions->ver = "1.0.0";

    auto signedBytes = [](Resvault::Versions v)
    {
        const auto bytes = v.Serialize();
        const auto sig = dm::core::Ed25519::Sign(dm::tests::PublisherKey(), bytes);
        return std::pair<std::string, std::string>{std::string(bytes.begin(), bytes.end()),
                                                   std::string(sig.begin(), sig.end())};
    };
    auto unsafe = good;
    unsafe.bundles[0].name = "../../escape";
    auto badCrc = good;
    badCrc.bundles[0].crc = "c0ffee";
    auto noSha = good;
    noSha.bundles[0].hash = "h";
    struct Case
    {
        const char* what;
        std::pair<std::string, std::string> served;
        const char* error;
    };
    std::string flipped = manifest;
    flipped[3] ^= 1;
    const std::vector<Case> cases = {
        {"a forged byte", {flipped, signature}, "publisher signature does not verify"},
        {"a signature of another key",
         {manifest,
          [&]
          {
              const auto s = dm::core::Ed25519::Sign(
                  dm::core::Ed25519::Generate(),
                  std::span(reinterpret_cast<const std::uint8_t*>(manifest.data()), manifest.size()));
              return std::string(s.begin(), s.end());
          }()},
         "publisher signature does not verify"},
        {"a path in a bundle name", signedBytes(unsafe), "is not a plain file name"},
        {"a crc that is not 8 hex digits", signedBytes(badCrc), "is not 8 hexadecimal digits"},
        {"no SHA-256", signedBytes(noSha), "is not a SHA-256 text"},
        {"truncated, even when signed",
         [&]
         {
             auto bytes = good.Serialize();
             bytes.resize(bytes.size() - 3);
             const auto sig = dm::core::Ed25519::Sign(dm::tests::PublisherKey(), bytes);
             return std::pair<std::string, std::string>{std::string(bytes.begin(), bytes.end()),
                                                        std::string(sig.begin(), sig.end())};
         }(),
         "Versions.bundle: "},
    };
    for (const Case& c : cases)
    {
        fake.files[Url("Versions.bundle")] = c.served.first;
        fake.files[Url("Versions.bundle.sig")] = c.served.second;
        const auto [error, status] = Check();
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(status, AssetsVersionStatus::None) << c.what;
        EXPECT_EQ(Assets::currentVersions->ver, "1.0.0") << c.what << ": the old manifest stays";
    }
    fake.files.erase(Url("Versions.bundle.sig"));
    EXPECT_NE(Check().first.find("[404]"), std::string::npos) << "a missing signature is a failed check";
}

TEST_F(ContentUpdateTest, OnlyBundlesThatAreNeitherPackagedNorDownloadedAreNew)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    auto packaged = dm::tests::WriteContent(Assets::basePath, {Text("same"), Text("changed")}, "1.0.0");
    ASSERT_EQ(Initialize(), "");
    auto v2 = Serve({Text("same"), Text("changed", "new data"), Text("added")}, "1.0.1");
    ASSERT_EQ(Check().first, "");
    const auto& current = *Assets::currentVersions;
    EXPECT_FALSE(AssetsUpdate::IsNew(*current.GetBundle("same")))
        << "the packaged copy serves, no file needed";
    EXPECT_TRUE(AssetsUpdate::IsNew(*current.GetBundle("changed")));
    EXPECT_TRUE(AssetsUpdate::IsNew(*current.GetBundle("added")));

    const auto added = (Assets::persistentPath / "added").string();
    dm::tests::WriteFile(added, std::string_view("whatever"));
    EXPECT_TRUE(AssetsUpdate::IsNew(*current.GetBundle("added")))
        << "a file without its stored checksum is new";
    prefs->SetString(added, "00000000");
    EXPECT_TRUE(AssetsUpdate::IsNew(*current.GetBundle("added")));
    std::string upper = current.GetBundle("added")->crc;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    prefs->SetString(added, upper);
    EXPECT_TRUE(AssetsUpdate::IsNew(*current.GetBundle("added")))
        << "the stored checksum is not believed over what is on disk";
    dm::tests::WriteFile(added, fake.files[Url("added")]);
    EXPECT_FALSE(AssetsUpdate::IsNew(*current.GetBundle("added")))
        << "the stored checksum matches in any case, and the file is the manifest's";

    std::shared_ptr<Resvault::Downloader> downloader;
    ASSERT_TRUE(AssetsUpdate::DownloadAll(downloader));
    ASSERT_EQ(downloader->downloads().size(), 1u);
    EXPECT_EQ(downloader->downloads()[0]->url, Url("changed"));
    EXPECT_EQ(Assets::Downloaders().size(), 1u);
}

TEST_F(ContentUpdateTest, NothingNewMeansNoDownloaderAndPatchesShareTheirBundles)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    dm::tests::WriteContent(Assets::basePath, {Text("a")}, "1.0.0");
    ASSERT_EQ(Initialize(), "");
    std::shared_ptr<Resvault::Downloader> downloader;
    EXPECT_FALSE(AssetsUpdate::DownloadAll(downloader));
    EXPECT_EQ(downloader, nullptr);
    EXPECT_TRUE(Assets::Downloaders().empty());

    auto v2 = Serve({Text("a", "new"), Text("b"), Text("c")}, "1.0.1");
    ASSERT_EQ(Check().first, "");
    auto& current = *Assets::currentVersions;
    current.patches = {{"first", {0, 1}}, {"second", {1, 2}}, {"third", {}}};
    current.Reindex();
    Assets::updateAll = false;
    ASSERT_TRUE(AssetsUpdate::DownloadAll({"second", "first", "third"}, downloader));
    std::vector<std::string> urls;
    for (const auto& d : downloader->downloads())
    {
        urls.push_back(d->url);
    }
    EXPECT_EQ(urls, (std::vector<std::string>{Url("b"), Url("c"), Url("a")}))
        << "patch order, each bundle once";
}

TEST_F(ContentUpdateTest, AnInstalledUpdateIsTheCurrentContentOfTheNextStart)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    dm::tests::WriteContent(Assets::basePath, {Text("a")}, "1.0.0");
    ASSERT_EQ(Initialize(), "");
    Serve({Text("a", "new")}, "1.0.1");
    ASSERT_EQ(Check().first, "");
    AssetsUpdate::SaveCurrentVesions();
    EXPECT_EQ(prefs->GetString("version"), "1.0.1");

    Assets::currentVersions.reset();
    ASSERT_EQ(Initialize(), "");
    EXPECT_EQ(Assets::currentVersions->ver, "1.0.1") << "the saved, signed manifest";

    dm::tests::WriteFile(Assets::persistentPath / "Versions.bundle.sig", std::string(64, 'x'));
    ASSERT_EQ(Initialize(), "");
    EXPECT_EQ(Assets::currentVersions->ver, "1.0.0") << "a saved copy that no longer verifies is not used";
}

}  // namespace
