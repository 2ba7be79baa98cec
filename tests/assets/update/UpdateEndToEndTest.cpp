/*
 * Takes a content update through the real curl transport: a ContentPeer serves a newer version
 * over HTTP, the update code fetches it, and the result is loaded back through Assets. SetUp
 * writes the packaged version and the signed newer one; Check fetches the manifest, and Update
 * goes on to download what differs and records the version if that finishes. HitsOf then shows
 * what the peer was asked for and Loaded what content is now served. PumpUntil drives all of this
 * from the test's own thread. Assets, AssetsUpdate and TimeUtility keep static state, so the
 * fixture resets them before and after each of its tests.
 */
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Preferences.h"

#include "core/time/TimeUtility.h"

#include "assets/loader/Assets.h"
#include "assets/update/AssetsUpdate.h"
#include "assets/update/CurlTransport.h"
#include "assets/update/Utility.h"

#include "tests/assets/support/ContentFixture.h"
#include "tests/peers/content/ContentPeer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace
{

using dm::tests::ContentFault;
using dm::tests::TestBundle;
using Resvault::Assets;
using Resvault::AssetsUpdate;
using Resvault::AssetsVersionStatus;
using Resvault::AssetType;

constexpr const char* kModule = "Assets/HotfixRes/TextAsset/Dll/hvmhf.bytes";

// The same seed gives the same bytes on each call, so a test can rebuild the expected body instead
// of keeping a copy: Noise(200000, 2) is both what the server holds and what must load after the
// update.
std::string Noise(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string out(size, '\0');
    for (char& c : out)
    {
        c = static_cast<char>(random());
    }
    return out;
}

// Large bodies are compared by digest, so a failure prints something readable.
std::string Digest(const std::string& bytes)
{
    // Short strings are returned as they are, so an "error: ..." text from Loaded shows up in full
    // when a comparison fails.
    return bytes.size() < 64
               ? bytes
               : std::to_string(bytes.size()) + " bytes, crc " + Resvault::Utility::GetCRC32Hash(bytes);
}

std::string AssetPathOf(const std::string& name)
{
    return "Assets/HotfixRes/TextAsset/" + name + ".bytes";
}

TestBundle Text(const std::string& name, std::string bytes)
{
    return {.name = name, .assets = {{AssetPathOf(name), AssetType::TextAsset, std::move(bytes)}}};
}

// Unlike Text, this bundle names a signer, and its asset sits at the fixed module path.
TestBundle Code(std::string bytes)
{
    return {.name = "code",
            .assets = {{kModule, AssetType::TextAsset, std::move(bytes)}},
            .signer = dm::tests::PublisherKey()};
}

// Version 1 is packaged; version 2 on the server keeps "same", changes "big" and "code", adds "added".
class UpdateEndToEndTest : public dm::tests::ScratchFolder
{
protected:
    void SetUp() override
    {
        log.SilenceAll();
        Assets::Reset();
        AssetsUpdate::Reset();
        TimeUtility::Reset();
        prefs = std::make_unique<dm::engine::platform::Preferences>(root_ / "prefs.json");
        transport = std::make_unique<Resvault::CurlTransport>(queue);
        Assets::basePath = root_ / "package";
        Assets::persistentPath = root_ / "persist";
        Assets::platform = "Android";
        AssetsUpdate::temporaryCachePath = root_ / "cache";
        // AssetsUpdate gets bare pointers here; the fixture keeps ownership, so both objects must
        // outlive their use by AssetsUpdate.
        AssetsUpdate::transport = transport.get();
        AssetsUpdate::preferences = prefs.get();
        std::filesystem::create_directories(Assets::persistentPath);

        // The two versions of "big" have the same length and differ only in content, so their size
        // alone cannot tell the old one from the new.
        dm::tests::WriteContent(Assets::basePath,
                                {Text("same", "unchanged"), Text("big", Noise(200000, 1)), Code("module v1")},
                                "1.0.0");
        server = dm::tests::WriteContent(root_ / "server" / "Android",
                                         {Text("same", "unchanged"), Text("big", Noise(200000, 2)),
                                          Code("module v2"), Text("added", "new bundle")},
                                         "1.0.1");
        // Signed only after the content is written, since a signature holds for the exact bytes of
        // the file.
        dm::tests::SignFile(root_ / "server" / "Android" / "Versions.bundle");
        // The peer's root is the folder above "Android", which is why the paths it records begin
        // with "Android/".
        peer = std::make_unique<dm::tests::ContentPeer>(root_ / "server");
        ASSERT_TRUE(peer->Start());
        Assets::downloadURL = peer->Url("/");

        // The starting text makes the check below fail if the callback has not run by the time
        // InitializeVersion returns.
        std::string error = "not called";
        AssetsUpdate::InitializeVersion([&](const std::string& e) { error = e; });
        ASSERT_EQ(error, "");
    }
    // Assets and AssetsUpdate let go of their state before the transport is destroyed, because
    // AssetsUpdate holds a bare pointer to it.
    void TearDown() override
    {
        peer.reset();
        Assets::Reset();
        AssetsUpdate::Reset();
        TimeUtility::Reset();
        transport.reset();
    }

    /// Runs frames (each 0.1 s of game time) until `done`, waiting on the network in between; false
    /// after 10 s of real time.
    bool PumpUntil(const std::function<bool()>& done)
    {
        // A steady clock, so a change of the system time cannot shorten or stretch the limit.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > limit)
            {
                return false;
            }
            queue.Drain();
            Assets::Update();
            // Game time moves 0.1 s a turn whatever the real time. A stall time out of 2.0 s thus
            // passes in about 20 turns, some 0.4 s of real time if each wait below takes its full
            // 20 ms.
            TimeUtility::setRealtimeSinceStartup(TimeUtility::realtimeSinceStartup() + 0.1f);
            // Asked again because the update may just have finished the work, and waiting for the
            // network would then only cost time.
            if (!done())
            {
                transport->WaitForActivity(std::chrono::milliseconds(20));
            }
        }
        return true;
    }

    std::pair<std::string, AssetsVersionStatus> Check()
    {
        // The optional tells "no answer yet" from an answer whose error text is empty, which means
        // success.
        std::optional<std::pair<std::string, AssetsVersionStatus>> answer;
        AssetsUpdate::DownloadVersions([&](const std::string& e, AssetsVersionStatus s)
                                       { answer.emplace(e, s); });
        EXPECT_TRUE(PumpUntil([&] { return answer.has_value(); }));
        return answer.value_or(std::pair{std::string("no answer"), AssetsVersionStatus::None});
    }

    /// Runs the whole update; the downloader's failure text, empty on success.
    std::string Update(const std::function<void(Resvault::Downloader&)>& tune = {})
    {
        const auto [error, status] = Check();
        EXPECT_EQ(error, "");
        EXPECT_EQ(status, AssetsVersionStatus::NewHotfix);
        std::shared_ptr<Resvault::Downloader> downloader;
        EXPECT_TRUE(AssetsUpdate::DownloadAll(downloader));
        // EXPECT_TRUE does not leave the function, so a missing downloader has to be caught before
        // it is used.
        if (!downloader)
        {
            return "no downloader";
        }
        downloader->retryDelay = 0.0;
        // Applied before Start, so a changed time out already holds for the first request.
        if (tune)
        {
            tune(*downloader);
        }
        downloader->Start();
        std::string failure;
        bool finished = false;
        downloader->onFinished = [&] { finished = true; };
        downloader->onFailed = [&](const std::string& e) { failure = e; };
        EXPECT_TRUE(PumpUntil([&] { return finished || !failure.empty(); }));
        // The new version is recorded only after a finished download; after a failure the stored
        // version must remain the old one.
        if (finished)
        {
            AssetsUpdate::SaveCurrentVesions();
        }
        return failure;
    }

    std::vector<dm::tests::ContentHit> HitsOf(const std::string& name) const
    {
        std::vector<dm::tests::ContentHit> out;
        for (const auto& hit : peer->Hits())
        {
            if (hit.path == "Android/" + name)
            {
                out.push_back(hit);
            }
        }
        return out;
    }

    std::string Loaded(const std::string& name)
    {
        auto request = Assets::LoadAsset(name == "code" ? kModule : AssetPathOf(name), AssetType::TextAsset);
        auto text = request->Get<Resvault::TextAsset>();
        // The text is copied out before the asset is unloaded below.
        std::string out = text ? std::string(text->text()) : "error: " + request->error();
        queue.Drain();
        // The asset is released within the call, because tests load the same path before and after
        // an update and must see the new bytes the second time.
        Assets::UnloadAsset(request);
        Assets::RemoveUnusedAssets();
        Assets::Update();
        Assets::Update();
        return out;
    }

    dm::tests::LogCapture log;
    // Declared before the transport that is built on it, so it is destroyed after it.
    dm::engine::platform::MainThreadQueue queue;
    std::unique_ptr<dm::engine::platform::Preferences> prefs;
    std::unique_ptr<Resvault::CurlTransport> transport;
    std::unique_ptr<dm::tests::ContentPeer> peer;
    // The manifest of the server's version, from which a test can read a bundle's CRC and so the
    // name of its temporary file.
    Resvault::Versions server;
};

TEST_F(UpdateEndToEndTest, AnUpdateDownloadsOnlyTheChangedBundlesAndTheNewContentLoads)
{
    // Loading the old content first makes the later checks prove that the update replaces bundles
    // that were already in use.
    EXPECT_EQ(Loaded("big").size(), 200000u);
    EXPECT_EQ(Loaded("code"), "module v1");
    EXPECT_EQ(Update(), "");
    EXPECT_TRUE(HitsOf("same").empty()) << "an unchanged packaged bundle is not fetched";
    EXPECT_EQ(HitsOf("big").size(), 1u);
    EXPECT_EQ(HitsOf("code").size(), 1u);
    EXPECT_EQ(HitsOf("added").size(), 1u);
    EXPECT_EQ(prefs->GetString("version"), "1.0.1");
    EXPECT_EQ(Digest(Loaded("big")), Digest(Noise(200000, 2)));
    EXPECT_EQ(Loaded("code"), "module v2") << "the new signed module loads";
    EXPECT_EQ(Loaded("added"), "new bundle");
    EXPECT_EQ(Loaded("same"), "unchanged");
}

TEST_F(UpdateEndToEndTest, ATransferCutMidwayResumesFromItsByteOffset)
{
    // The last argument limits the fault to one request, so the retry is served normally.
    peer->SetFault(ContentFault::CutMidway, "/big", 1);
    EXPECT_EQ(Update(), "");
    const auto hits = HitsOf("big");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].range, "bytes=0-") << "the range is always asked, from 0 at first";
    ASSERT_TRUE(hits[1].range.starts_with("bytes=")) << hits[1].range;
    // Skips the six characters of "bytes=", and stoll stops at the dash: "bytes=4096-" gives 4096.
    // How much arrives before the cut is not fixed, so only the bounds are checked.
    const long long from = std::stoll(hits[1].range.substr(6));
    EXPECT_GT(from, 0);
    EXPECT_LT(from, 200000);
    EXPECT_EQ(hits[1].status, 206);
    EXPECT_EQ(Digest(Loaded("big")), Digest(Noise(200000, 2)));
}

TEST_F(UpdateEndToEndTest, AServerThatIgnoresRangeStillGivesTheWholeFile)
{
    const auto* big = server.GetBundle("big");
    const std::string partial = Noise(200000, 2).substr(0, 5000);
    // Temporary files are named by the CRC in the manifest, so the update takes this one for its
    // own unfinished download.
    dm::tests::WriteFile(root_ / "cache" / big->crc, partial);  // a transfer of an earlier run
    peer->SetFault(ContentFault::IgnoreRange, "/big");
    EXPECT_EQ(Update(), "");
    const auto hits = HitsOf("big");
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].range, "bytes=5000-");
    // Status 200 means the whole file is sent. Appending it to the 5000 bytes on disk would give
    // 205000.
    EXPECT_EQ(hits[0].status, 200);
    EXPECT_EQ(Digest(Loaded("big")), Digest(Noise(200000, 2)));
}

TEST_F(UpdateEndToEndTest, BytesChangedBehindTheManifestAreRefusedAndTheOldContentStays)
{
    peer->SetFault(ContentFault::ChangedFile, "/big");
    const std::string failure = Update();
    // The expected text says that the check was not passed.
    EXPECT_NE(failure.find("校验不通过"), std::string::npos) << failure;
    EXPECT_FALSE(std::filesystem::exists(Assets::persistentPath / "big"));
    EXPECT_EQ(prefs->GetString("version"), "1.0.0") << "the update is not recorded";
    EXPECT_EQ(Assets::currentVersions->ver, "1.0.0") << "back to the last whole version";
    EXPECT_EQ(Digest(Loaded("big")), Digest(Noise(200000, 1))) << "the packaged bundle still serves";
    EXPECT_EQ(HitsOf("big").size(), 4u) << "the first try and three retries";
}

TEST_F(UpdateEndToEndTest, AManifestWhoseSignatureFailsIsRefused)
{
    // Replaces the signature made in SetUp with 64 bytes of value 1 and leaves the manifest itself
    // unchanged.
    dm::tests::WriteFile(root_ / "server" / "Android" / "Versions.bundle.sig", std::string(64, '\x01'));
    const auto [error, status] = Check();
    EXPECT_NE(error.find("publisher signature does not verify"), std::string::npos) << error;
    EXPECT_EQ(status, AssetsVersionStatus::None);
    EXPECT_EQ(Assets::currentVersions->ver, "1.0.0");
    // The refusal comes before any bundle is asked for.
    EXPECT_TRUE(HitsOf("big").empty());
}

TEST_F(UpdateEndToEndTest, APersistentNotFoundStopsAtTheRetryCap)
{
    // Without a count the fault holds for each request, so all four tries, the first and three
    // retries, get a 404.
    peer->SetFault(ContentFault::NotFound, "/added");
    const std::string failure = Update();
    EXPECT_NE(failure.find("[404]"), std::string::npos) << failure;
    EXPECT_EQ(HitsOf("added").size(), 4u);
    EXPECT_TRUE(Assets::Downloaders().empty());
}

TEST_F(UpdateEndToEndTest, AStalledBodyIsAbandonedAndContinuedAfterTheTimeOut)
{
    peer->SetFault(ContentFault::SlowBody, "/big", 1);
    // The fault covers one request only. The shorter time out ends the stall after about 2 s of
    // game time, and the second request gets the remaining bytes.
    EXPECT_EQ(Update([](Resvault::Downloader& d) { d.stallTimeout = 2.0; }), "");
    const auto hits = HitsOf("big");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].range, "bytes=16-") << "the first 16 bytes arrived before the stall";
    EXPECT_EQ(Digest(Loaded("big")), Digest(Noise(200000, 2)));
}

// Needs no fixture: an empty result means the address is accepted, any other text that it is
// refused.
TEST(ContentAddress, OnlyHttpsOrTheLoopbackIsAccepted)
{
    EXPECT_EQ(Resvault::CheckContentAddress("https://cdn.example/res/Android/a"), "");
    EXPECT_EQ(Resvault::CheckContentAddress("http://127.0.0.1:8080/a"), "");
    EXPECT_EQ(Resvault::CheckContentAddress("http://localhost/a"), "");
    EXPECT_EQ(Resvault::CheckContentAddress("http://[::1]:99/a"), "");
    for (const char* refused : {"http://cdn.example/a", "http://127.0.0.1.evil.example/a",
                                "file:///etc/passwd", "ftp://x/a", "http://user@evil.example/a", ""})
    {
        EXPECT_NE(Resvault::CheckContentAddress(refused), "") << refused;
    }
}

}  // namespace
