// The road's content update step against a scripted content server.
#include "engine/platform/Preferences.h"

#include "core/crypto/Ed25519.h"

#include "assets/loader/Assets.h"
#include "assets/loader/Versions.h"

#include "app/shell/HotfixCheckerProcessor.h"
#include "app/shell/StartupFailure.h"
#include "tests/app/host/SignedModule.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/assets/support/ContentFixture.h"
#include "tests/assets/update/FakeTransport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

constexpr const char* kRoot = "https://content.test/res/";

class UpdateStep : public dm::tests::ShellFixture
{
protected:
    static std::string Config()
    {
        return std::string(R"({"pchannelId": 1, "publanguage": 10, "isOpenHotfix": true, "res_r_path": ")") +
               kRoot + R"(", "login_host": "127.0.0.1:8609"})";
    }
    // Serves the packaged manifest itself: the server's content is the package's.
    void ServeThePackage()
    {
        for (const char* file : {"Versions.bundle", "Versions.bundle.sig"})
        {
            const auto bytes = dm::tests::ReadFile(Packaged() / "Bundles" / file);
            fake.files[Url(file)] = std::string(bytes.begin(), bytes.end());
        }
    }
    static std::string Url(const std::string& name) { return std::string(kRoot) + "Linux/" + name; }
    std::size_t Requests(const std::string& name) const
    {
        return static_cast<std::size_t>(std::count_if(fake.sent.begin(), fake.sent.end(),
                                                      [&](const auto& r)
                                                      { return r.url.starts_with(Url(name) + "?"); }));
    }
    // Frames, with the fake server answering between them.
    bool RunServed(const std::function<bool()>& done, double seconds = 60.0)
    {
        return RunUntil(
            [&]
            {
                fake.Pump();
                return done();
            },
            seconds);
    }
    void Begin(const std::function<void()>& beforeWake = {})
    {
        transport = &fake;
        Pack(Config());
        if (beforeWake)
        {
            beforeWake();
        }
        Wake();
        HotfixCheckerProcessor::reporter = [this](const std::string& line) { reports.push_back(line); };
    }

    dm::tests::FakeTransport fake;
    std::vector<std::string> reports;
};

TEST_F(UpdateStep, TheTimeOutOfACheckThatWasAnsweredDoesNotRunTheCheckAgain)
{
    versionCheckTimeout = 2.0;
    Begin([&] { ServeThePackage(); });
    ASSERT_TRUE(RunServed([&] { return ReachedLogin(); }));
    // Well past the time-out of the check that was answered.
    RunServed([] { return false; }, 5.0);
    EXPECT_EQ(Requests("Versions.bundle"), 1u);
    EXPECT_EQ(std::count(Stages().begin(), Stages().end(), "AppPreLoad"), 1) << "the road went on once";
    EXPECT_EQ(reports, (std::vector<std::string>{"nothing to download; content version 1.0.0 is current"}));
    EXPECT_FALSE(dm::app::StartupFailure::Last()) << dm::app::StartupFailure::Last()->text;
}

TEST_F(UpdateStep, AFailedCheckStartsWithContentThatIsWholeAndSaysSo)
{
    struct Case
    {
        const char* name;
        std::function<void(dm::tests::FakeTransport&)> server;
        const char* why;
    };
    const Case cases[] = {
        {"no server", [](dm::tests::FakeTransport& f) { f.files.clear(); }, "[404]"},
        {"a server that never answers",
         [](dm::tests::FakeTransport& f) { f.behaviour[Url("Versions.bundle")].silent = true; },
         "no answer within 2 s"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        versionCheckTimeout = 2.0;
        fake = {};
        reports.clear();
        stages.clear();
        Begin(
            [&]
            {
                ServeThePackage();
                c.server(fake);
            });
        ASSERT_TRUE(RunServed([&] { return ReachedLogin(); }));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].starts_with("the check failed (")) << reports[0];
        EXPECT_NE(reports[0].find(c.why), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find("starting with the installed content version 1.0.0"), std::string::npos)
            << reports[0];
        host.reset();
    }
}

TEST_F(UpdateStep, AFailedCheckWithoutWholeContentShowsTheRetryBoard)
{
    fake.files.clear();
    Begin(
        [&]
        {
            // An installed update 1.0.1 whose changed code bundle is not on disk: nothing whole to start
            // with until the server is back.
            Resvault::ManifestError error;
            const auto bytes = dm::tests::ReadFile(Packaged() / "Bundles" / "Versions.bundle");
            auto installed = *Resvault::Versions::Deserialize(bytes, false, error);
            installed.ver = "1.0.1";
            Resvault::BundleRef& code =
                *std::find_if(installed.bundles.begin(), installed.bundles.end(),
                              [](const auto& b) { return b.name == "textasset_dll"; });
            code.crc = "0badc0de";
            const auto saved = installed.Serialize();
            const auto data = folder.Root() / "data";
            dm::tests::WriteFile(data / "Bundles" / "Versions.bundle", saved);
            dm::tests::WriteFile(data / "Bundles" / "Versions.bundle.sig",
                                 dm::core::Ed25519::Sign(dm::tests::PublisherKey(), saved));
            dm::engine::platform::Preferences prefs(data / "prefs.json");
            prefs.SetString("version", "1.0.1");
            prefs.Save();
        });
    RunServed([] { return dm::app::StartupFailure::Last().has_value(); });
    ASSERT_TRUE(dm::app::StartupFailure::Last());
    EXPECT_EQ(dm::app::StartupFailure::Last()->step, "update");
    EXPECT_NE(dm::app::StartupFailure::Last()->text.find("Failed to get server resource."),
              std::string::npos);
    EXPECT_FALSE(ReachedLogin());
    EXPECT_TRUE(reports.empty());
}

TEST(HotfixCheckerProcessor, TheProgressLineHasFourBlanksBeforeTheSpeed)
{
    EXPECT_EQ(HotfixCheckerProcessor::ProgressLine(1536, 1048576, 1536.0), "1.00KB/1.00MB    1.50KB/s");
    EXPECT_EQ(HotfixCheckerProcessor::ProgressLine(0, 1023, 0.0), "0.00B/1023.00B    0.00B/s");
}

}  // namespace
