/*
 * Runs a Downloader against bodies held in memory and checks the requests it sends, the files it
 * puts in place and the failures it reports. ServeFiles publishes the bodies, builds matching
 * entries and registers the downloader with Assets; a test then starts it and steps frames through
 * RunUntilDone. Temp gives the path of a partial download, so a test can plant one before the
 * downloader is made. Sending and answering are separate steps: a request is recorded when it is
 * sent, but its answer comes only at a later Pump.
 */
#include "core/crypto/Digest.h"

#include "assets/update/Downloader.h"
#include "assets/update/Utility.h"

#include "tests/assets/update/UpdateFixture.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using Resvault::Assets;
using Resvault::Downloader;

class DownloaderTest : public dm::tests::UpdateFixture
{
protected:
    void SetUp() override
    {
        UpdateFixture::SetUp();
        log.SilenceAll();
    }

    /// A file served at `name` and a downloader entry for it.
    std::shared_ptr<Downloader> ServeFiles(const std::vector<std::pair<std::string, std::string>>& files)
    {
        auto d = std::make_shared<Downloader>();
        // No wait between tries, so tests that run frames without moving the clock still reach
        // their retries.
        d->retryDelay = 0.0;
        for (const auto& [name, body] : files)
        {
            fake.files[Url(name)] = body;
            // The expected CRC does two jobs: it is compared with the content, and it names the
            // temporary file (see Temp).
            d->AddDownload(Url(name), Assets::persistentPath / name, Resvault::Utility::GetCRC32Hash(body),
                           static_cast<std::int64_t>(body.size()), Sha(body));
        }
        // Registration is what lets Assets::Pause, UnPause and OnReachablityChanged reach this
        // downloader. Starting is left to the caller, so time outs and callbacks can be set first.
        Assets::AddDownloader(d);
        return d;
    }
    static std::string Sha(const std::string& body)
    {
        return dm::core::Digest::Hex(dm::core::Digest::Sha256(
            std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size())));
    }
    // The name depends on the body alone, not on the name of the file, so two entries with equal
    // content would share one path. Tests that serve several files therefore give each a different
    // body.
    std::filesystem::path Temp(const std::string& body) const
    {
        return root_ / "cache" / Resvault::Utility::GetCRC32Hash(body);
    }
    // The frame limit turns a download that hangs into a failed test. A true result does not tell
    // success from failure, so callers look at `failed` as well.
    bool RunUntilDone(const std::shared_ptr<Downloader>& d, int frames = 50)
    {
        for (int i = 0; i < frames && !d->IsDone(); ++i)
        {
            Frame();
        }
        return d->IsDone();
    }

    dm::tests::LogCapture log;
};

TEST_F(DownloaderTest, OnlyTheBytesStillMissingCountAndAWholeTemporaryFileNeedsNoRequest)
{
    const std::string a(10, 'a'), b(20, 'b'), c(30, 'c');
    // Planted before ServeFiles, because the expected size is checked before Start: what is
    // already on disk must be there when the entries are added.
    dm::tests::WriteFile(Temp(b), b.substr(0, 5));
    dm::tests::WriteFile(Temp(c), c);
    auto d = ServeFiles({{"a", a}, {"b", b}, {"c", c}});
    // 10 bytes for a, 20 - 5 = 15 for b and 30 - 30 = 0 for c, 25 in all.
    EXPECT_EQ(d->size, 10 + 15 + 0);
    d->Start();
    ASSERT_TRUE(RunUntilDone(d));
    EXPECT_FALSE(d->failed) << d->error;
    ASSERT_EQ(fake.sent.size(), 2u) << "the whole file is checked without a request";
    // Requests go out in the order of the entries: index 0 is a, index 1 is b, and c sends none.
    EXPECT_EQ(fake.sent[1].rangeStart, 5) << "bytes=5-";
    EXPECT_EQ(dm::tests::ReadFile(Assets::persistentPath / "b"),
              std::vector<std::uint8_t>(b.begin(), b.end()));
    EXPECT_FALSE(std::filesystem::exists(Temp(b)));
    // The CRC of a placed file is stored in the preferences under its full path.
    EXPECT_EQ(prefs->GetString((Assets::persistentPath / "b").string()), Resvault::Utility::GetCRC32Hash(b));
    EXPECT_EQ(d->position, d->size);
}

// Only this client makes the partial downloads: anything else at one's name (a FIFO whose open would
// hold the start, a device written into for ever, a link, a folder, a loop) is set aside, logged, and
// the download starts from nothing, untouched what the link led to.
TEST_F(DownloaderTest, AnythingButARegularFileAtAPartialDownloadIsSetAsideAndTheDownloadStartsFresh)
{
    using dm::tests::Hostile;
    const std::string body(64, 'z');
    const auto outside = root_ / "outside.txt";
    for (const Hostile kind : {Hostile::Zero, Hostile::Fifo, Hostile::Folder, Hostile::Loop, Hostile::Sparse})
    {
        SCOPED_TRACE(std::string(dm::tests::HostileName(kind)));
        // The body, and so the temporary path, is the same in each round. A placed file, a
        // ".corrupt" entry or a log line left from the round before could otherwise satisfy this
        // round's checks.
        std::filesystem::remove_all(Assets::persistentPath);
        std::filesystem::remove_all(root_ / "cache");
        log.Clear();
        dm::tests::Plant(kind, Temp(body));
        auto d = ServeFiles({{"f", body}});
        d->Start();
        ASSERT_TRUE(RunUntilDone(d));
        EXPECT_FALSE(d->failed) << d->error;
        EXPECT_EQ(dm::tests::ReadFile(Assets::persistentPath / "f"),
                  std::vector<std::uint8_t>(body.begin(), body.end()));
        std::filesystem::path aside = Temp(body);
        // += extends the file name itself, where / would name a child of it. The check below uses
        // symlink_status, which does not follow links, so a link set aside counts as present even
        // if following it leads nowhere.
        aside += ".corrupt";
        // A 2 GiB regular file is one this client may have made: too long, it is deleted, not set aside.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(aside)), kind != Hostile::Sparse);
        EXPECT_EQ(log.Contains(dm::engine::platform::LogType::Warning, "set aside as"),
                  kind != Hostile::Sparse);
    }
    dm::tests::WriteFile(outside, "not ours");
    // If the downloader opened this path through the link, the 64 bytes of the body would land in
    // outside.txt.
    dm::tests::LinkOut(Temp(body), outside);
    std::filesystem::remove_all(Assets::persistentPath);
    auto d = ServeFiles({{"f", body}});
    d->Start();
    ASSERT_TRUE(RunUntilDone(d));
    EXPECT_EQ(dm::tests::ReadFile(outside),
              std::vector<std::uint8_t>({'n', 'o', 't', ' ', 'o', 'u', 'r', 's'}));
}

TEST_F(DownloaderTest, AFileGoesIntoPlaceOnlyWhenItsContentMatches)
{
    struct Case
    {
        const char* what;
        Resvault::VerifyBy verifyBy;
        bool wrongCrc;
        bool wrongSha;
        bool accepted;
    };
    // CRC mode refuses a wrong CRC and Size mode lets it pass, but the last row shows that a wrong
    // SHA-256 is refused in Size mode too.
    for (const Case& c :
         std::vector<Case>{{"all right", Resvault::VerifyBy::CRC, false, false, true},
                           {"crc wrong", Resvault::VerifyBy::CRC, true, false, false},
                           {"crc wrong but checked by size", Resvault::VerifyBy::Size, true, false, true},
                           {"sha wrong", Resvault::VerifyBy::Size, false, true, false}})
    {
        std::filesystem::remove_all(Assets::persistentPath);
        Assets::verifyBy = c.verifyBy;
        const std::string body = std::string("content of ") + c.what;
        fake.files[Url("f")] = body;
        auto d = std::make_shared<Downloader>();
        d->retryDelay = 0.0;
        // One retry keeps the refused rows well inside the ten turns below.
        d->maxRetries = 1;
        d->AddDownload(Url("f"), Assets::persistentPath / "f",
                       c.wrongCrc ? "00000000" : Resvault::Utility::GetCRC32Hash(body),
                       static_cast<std::int64_t>(body.size()), c.wrongSha ? std::string(64, '0') : Sha(body));
        d->Start();
        // This downloader is not registered with Assets, so the loop delivers the answers and
        // updates it by hand.
        for (int i = 0; i < 10 && !d->IsDone(); ++i)
        {
            fake.Pump();
            d->Update();
        }
        // The field isDone must stay false for refused content, so it stands for success and not
        // merely for an end.
        EXPECT_EQ(d->isDone, c.accepted) << c.what << ": " << d->error;
        EXPECT_EQ(std::filesystem::exists(Assets::persistentPath / "f"), c.accepted) << c.what;
    }
}

TEST_F(DownloaderTest, PausingKeepsWhatArrivedAndResumingContinuesFromIt)
{
    const std::string body(1000, 'x');
    fake.behaviour[Url("big")].cutHalfway = true;
    auto d = ServeFiles({{"big", body}});
    d->Start();
    Frame();      // the request goes out
    fake.Pump();  // half arrives, then the transfer breaks
    EXPECT_EQ(dm::tests::ReadFile(Temp(body)).size(), 500u);
    // The fake copies the behaviour when a request is sent, so the fault has to go before the
    // resumed request is made.
    fake.behaviour.erase(Url("big"));
    Assets::Pause();
    EXPECT_TRUE(std::filesystem::exists(Temp(body))) << "a pause keeps the temporary file";
    Assets::UnPause();
    ASSERT_TRUE(RunUntilDone(d));
    EXPECT_FALSE(d->failed) << d->error;
    EXPECT_EQ(fake.sent.back().rangeStart, 500);
    EXPECT_EQ(dm::tests::ReadFile(Assets::persistentPath / "big").size(), 1000u);
}

TEST_F(DownloaderTest, ANetworkChangeRestartsRunningDownloadsInTheSameFrame)
{
    const std::string body(64, 'n');
    // With no answer the first request stays open, so a second one can only come from the restart.
    fake.behaviour[Url("n")].silent = true;
    auto d = ServeFiles({{"n", body}});
    d->Start();
    Frame();
    ASSERT_EQ(fake.sent.size(), 1u);
    // No frame runs between this call and the check, so the new request must be sent inside the
    // call.
    Assets::OnReachablityChanged(dm::engine::platform::Reachability::ViaCarrierDataNetwork);
    EXPECT_EQ(fake.sent.size(), 2u) << "cancelled and sent again at once";
    EXPECT_FALSE(d->paused());
    // Losing the network only pauses: the count of requests stays at 2.
    Assets::OnReachablityChanged(dm::engine::platform::Reachability::NotReachable);
    EXPECT_TRUE(d->paused());
    EXPECT_EQ(fake.sent.size(), 2u);
}

TEST_F(DownloaderTest, AServerThatIgnoresTheRangeStartsTheFileOver)
{
    const std::string body = "0123456789abcdef";
    // Eight bytes, the last four wrong. Appending the 16-byte answer would give 24 bytes, and
    // keeping any of the X bytes would spoil the content.
    dm::tests::WriteFile(Temp(body), std::string_view("0123XXXX"));  // a wrong beginning
    fake.behaviour[Url("r")].ignoreRange = true;
    auto d = ServeFiles({{"r", body}});
    d->Start();
    ASSERT_TRUE(RunUntilDone(d));
    EXPECT_FALSE(d->failed) << d->error;
    EXPECT_EQ(fake.sent.size(), 1u) << "the whole answer replaced the temporary file, no retry needed";
    const auto stored = dm::tests::ReadFile(Assets::persistentPath / "r");
    EXPECT_EQ(std::string(stored.begin(), stored.end()), body);
}

TEST_F(DownloaderTest, ARangeAnswerThatStartsAtAnotherByteIsNotAppended)
{
    const std::string body = "0123456789abcdef";
    dm::tests::WriteFile(Temp(body), std::string_view("0123"));
    // Bytes from 6 on, said to be so, appended after byte 4 would give a file of the right length
    // whose middle is wrong: the first answer is refused, the retry asks from byte 4 again.
    fake.behaviour[Url("r")].rangeShift = 2;
    fake.behaviour[Url("r")].shiftedAnswers = 1;
    auto d = ServeFiles({{"r", body}});
    d->Start();
    ASSERT_TRUE(RunUntilDone(d));
    EXPECT_FALSE(d->failed) << d->error;
    ASSERT_EQ(fake.sent.size(), 2u);
    EXPECT_EQ(fake.sent[0].rangeStart, 4);
    EXPECT_EQ(fake.sent[1].rangeStart, 4) << "nothing of the refused answer was kept";
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Error, "answer starts at byte 6, asked from 4"));
    const auto stored = dm::tests::ReadFile(Assets::persistentPath / "r");
    EXPECT_EQ(std::string(stored.begin(), stored.end()), body);
}

TEST_F(DownloaderTest, RetriesStopAtTheCapAndTheFailureIsReported)
{
    // An address without a file is answered with 404. The hashes given below are made up, as no
    // content ever arrives to compare them with.
    fake.files.clear();
    auto d = std::make_shared<Downloader>();
    d->retryDelay = 1.0;
    d->AddDownload(Url("gone"), Assets::persistentPath / "gone", "12345678", 10, std::string(64, 'a'));
    std::string failure;
    d->onFailed = [&](const std::string& error) { failure = error; };
    bool finished = false;
    d->onFinished = [&] { finished = true; };
    Assets::AddDownloader(d);
    d->Start();
    for (int i = 0; i < 200 && !d->IsDone(); ++i)
    {
        // Half a second a turn against a delay of 1.0 makes each wait last about two turns, so 200
        // turns leave ample room for all the tries.
        Advance(0.5);
        Frame();
    }
    EXPECT_TRUE(d->failed);
    EXPECT_FALSE(finished);
    EXPECT_NE(failure.find("[404]"), std::string::npos) << failure;
    EXPECT_EQ(fake.sent.size(), 4u) << "the first try and three retries";
    EXPECT_TRUE(Assets::Downloaders().empty()) << "the loader drops a failed downloader";
    EXPECT_FALSE(std::filesystem::exists(Assets::persistentPath / "gone"));
}

TEST_F(DownloaderTest, ATransferThatGoesQuietIsRetriedAfterTheStallTimeOut)
{
    const std::string body(32, 's');
    fake.behaviour[Url("s")].silent = true;
    auto d = ServeFiles({{"s", body}});
    d->stallTimeout = 5.0;
    d->Start();
    Frame();
    // 4.0 s is still under the limit of 5.0, so nothing is sent again. The later 2.0 s bring the
    // silence to 6.0 and trigger the retry, by which time the fault is lifted and the answer
    // comes.
    Advance(4.0);
    Frame();
    EXPECT_EQ(fake.sent.size(), 1u);
    fake.behaviour.erase(Url("s"));
    Advance(2.0);
    Frame();
    ASSERT_TRUE(RunUntilDone(d));
    EXPECT_FALSE(d->failed) << d->error;
    EXPECT_EQ(fake.sent.size(), 2u);
}

TEST_F(DownloaderTest, ProgressIsReportedOncePerSample)
{
    const std::string body(100, 'p');
    fake.behaviour[Url("p")].cutHalfway = true;
    auto d = ServeFiles({{"p", body}});
    std::vector<std::int64_t> reports;
    // Packs both numbers into one: position 50 of size 100 becomes 50100. This is unambiguous as
    // long as the size stays below 1000.
    d->onUpdate = [&](std::int64_t position, std::int64_t size, double)
    { reports.push_back(position * 1000 + size); };
    d->Start();
    for (int i = 0; i < 4; ++i)
    {
        Advance(0.4);
        Frame();
    }
    ASSERT_EQ(reports.size(), 1u) << "1.6 s of frames, one report";
    EXPECT_EQ(reports[0], 50 * 1000 + 100);
}

}  // namespace
