#include "core/events/EventDefine.h"
#include "core/events/EventManager.h"
#include "core/events/EventsManager.h"
#include "core/storage/UtilFiles.h"

#include "platform/ads/ADManager.h"
#include "platform/core/DeviceInfoManager.h"
#include "platform/core/PlatformManager.h"
#include "ui/system/MessageBoxUI.h"
#include "ui/windows/BaseDialog.h"
#include "ui/windows/WindowManager.h"

#include "app/config/PGameConfig.h"
#include "app/host/HotvmMgr.h"
#include "app/shell/GameManager.h"
#include "app/shell/StartupErrorUI.h"
#include "app/shell/StartupFailure.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/assets/support/ContentFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace
{

using dm::tests::ShellFixture;
using Quillmere::Core::EventsManager;
using Quillmere::UI::ScriptedUiDriver;

const std::string kError(Quillmere::UI::StartupErrorUI::UINAME);

std::vector<std::string>* probeJournal = nullptr;

// A dialog that notes the pauses the window manager hands it.
class FocusProbe : public Quillmere::UI::BaseDialog
{
public:
    void OnApplicationPause(bool paused) override
    {
        if (probeJournal != nullptr)
        {
            probeJournal->push_back(paused ? "window True" : "window False");
        }
    }
};

class Listener : public ILifecycleApplication
{
public:
    explicit Listener(std::vector<std::string>& journal) : journal_(journal) {}
    void OnPause(bool paused) override { journal_.push_back(paused ? "listener True" : "listener False"); }
    void Quit() override { journal_.push_back("listener quit"); }

private:
    std::vector<std::string>& journal_;
};

TEST_F(ShellFixture, TheRoadWalksEveryStageToTheLobbysLogInState)
{
    Start();
    ASSERT_TRUE(RunUntil([&] { return ReachedLogin(); }));
    EXPECT_EQ(Stages(), (std::vector<std::string>{"AppStart", "AppSplash", "AppInitialize", "AppUpdate",
                                                  "AppPreLoad", "AppLogin"}));
    // The splash takes 1.5 + 2 + 1.2 s; the rest of the road a few frames.
    EXPECT_GT(Host().Now(), 4.7);
    EXPECT_LT(Host().Now(), 5.5);
    EXPECT_EQ(HotvmMgr::ModuleVersion(), 7u);
    EXPECT_EQ(GameManager::GetPurchaseUSDValue("gold"), 4.99f);
    EXPECT_EQ(GameManager::GetPurchaseUSDValue("nothing"), -1.0f);
    EXPECT_EQ(journal.front(), "app_open");
    EXPECT_FALSE(dm::app::StartupFailure::Last().has_value());
}

TEST_F(ShellFixture, FocusChangesReachTheWindowsTheLobbyThePlatformTheListenersThenTheEvent)
{
    Start();
    ASSERT_TRUE(RunUntil([&] { return ReachedLogin(); }));
    probeJournal = &journal;
    Quillmere::UI::WindowManager::RegisterNativeWindow<FocusProbe>("Quillmere.UI.FocusProbe");
    Quillmere::UI::WindowManager::OpenDialogFromRes("Prefabs/FocusProbe");
    Host().Frame();
    Listener listener(journal);
    GameManager::AddLifecycler(&listener);
    GameManager::AddLifecycler(&listener);  // once only
    const auto lobby = EventsManager::EventHandler::From(
        this, [&](Quillmere::Core::EventData& ev)
        { journal.push_back("lobby " + std::any_cast<std::string>(ev.data).substr(19)); });
    const auto event =
        EventsManager::EventHandler::From(&journal, [&](Quillmere::Core::EventData& ev)
                                          { journal.push_back(ev.booldata ? "event True" : "event False"); });
    EventsManager::Subscrib("TestModule.Call", lobby);
    EventsManager::Subscrib(Quillmere::Define::EventDefine::ONAPPLICATIONPAUSE, event);
    journal.clear();

    Host().Platform().appEvents.RaiseFocus(false);
    Host().Platform().appEvents.RaiseFocus(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"window True", "lobby True", "platform True",
                                                 "listener True", "event True",
                                                 // gaining focus tells analytics before anyone else
                                                 "app_open resume", "window False", "lobby False",
                                                 "platform False", "listener False", "event False"}));
    EXPECT_FALSE(GameManager::Live()->isPaused());

    journal.clear();
    GameManager::QuitApplication();
    EXPECT_EQ(journal, (std::vector<std::string>{"listener quit", "exit"}));
    EXPECT_TRUE(GameManager::lifecycler.empty());
    EventsManager::UnSubscrib("TestModule.Call", lobby);
    EventsManager::UnSubscrib(Quillmere::Define::EventDefine::ONAPPLICATIONPAUSE, event);
    probeJournal = nullptr;
}

TEST_F(ShellFixture, TheBackKeyIsPublishedOnceInTheFrameAfterTheWindowsTicked)
{
    Start();
    ASSERT_TRUE(RunUntil([&] { return ReachedLogin(); }));
    int pressed = 0;
    const auto handler =
        EventsManager::EventHandler::From(this, [&](Quillmere::Core::EventData&) { ++pressed; });
    EventsManager::Subscrib(Quillmere::Define::EventDefine::ONPRESSCANCELKEY, handler);
    Host().Platform().appEvents.RaiseBackKey();
    EXPECT_EQ(pressed, 0);  // the key is read by the scene root's frame
    Host().Frame();
    EXPECT_EQ(pressed, 1);
    Host().Frame();
    EXPECT_EQ(pressed, 1);
    EventsManager::UnSubscrib(Quillmere::Define::EventDefine::ONPRESSCANCELKEY, handler);
}

TEST_F(ShellFixture, AMissingChannelConfigurationStopsOnABlockingBoardWhoseRetryGoesOn)
{
    Pack();
    const auto config = Packaged() / "gameconfig";
    std::filesystem::rename(config, folder.Root() / "kept");
    Wake();
    ASSERT_TRUE(RunUntil([&] { return Board().has_value(); }, 2.0));
    EXPECT_NE(Board()->find("gameconfig"), std::string::npos) << *Board();
    EXPECT_EQ(Stages(), std::vector<std::string>{"AppStart"});
    std::filesystem::rename(folder.Root() / "kept", config);
    ASSERT_TRUE(PressBoard("retrybtn"));
    ASSERT_TRUE(RunUntil([&] { return ReachedLogin(); }));
}

TEST_F(ShellFixture, AChannelConfigurationThatIsNotThePublishersIsRefused)
{
    Pack(R"({"pchannelId": 1, "isOpenHotfix": false, "login_host": "evil.example:8609"})");
    // The packed file is enciphered and signed; one that was re-enciphered by someone else carries the
    // old signature.
    auto other = Quillmere::Config::PGameConfig::Encode(DefaultConfig());
    dm::tests::WriteFile(Packaged() / "gameconfig", other);
    Wake();
    ASSERT_TRUE(RunUntil([&] { return Board().has_value(); }, 2.0));
    EXPECT_NE(Board()->find("signature"), std::string::npos) << *Board();
    ASSERT_TRUE(PressBoard("quitbtn"));
    EXPECT_TRUE(Host().QuitRequested() || std::find(journal.begin(), journal.end(), "exit") != journal.end());
}

TEST_F(ShellFixture, TheDesktopRoadStartsThePlatformFacadeTheDeviceServiceAndTheAdvertAlert)
{
    desktop = true;
    Start();
    ASSERT_TRUE(RunUntil([&] { return ReachedLogin(); }));
    using dm::engine::platform::LogType;
    using Quillmere::Core::DeviceInfoManager;
    // The ping the gateway proxy reports, eight samples and the one that publishes their mean.
    for (int i = 0; i < 9; ++i)
    {
        EventManager<std::int32_t>::Send(Quillmere::Define::EventDefine::ON_PING_RTT, 240);
    }
    std::optional<std::int32_t> adError;
    Quillmere::Core::ADManager::ShowRewardAD(
        static_cast<std::int32_t>(Quillmere::Core::AdvertisingRewardType::AdventureAdRefresh), {},
        [&adError](std::int32_t error) { adError = error; }, std::nullopt);
    const std::vector<std::pair<std::string, bool>> checks{
        {"the channel core is set",
         Quillmere::Platform::PlatformManager::instance()->ChannelCore() != nullptr},
        {"the channel answered through the platform core",
         logs.Contains(LogType::Log, "收到渠道初始化结果->0")},
        {"the channel's start succeeded", Quillmere::Platform::PlatformManager::isChannelInitSuccess},
        {"the advertising id is the device's",
         !DeviceInfoManager::deviceADID.empty() && DeviceInfoManager::deviceADID != "null"},
        {"the RTT follows the ping", DeviceInfoManager::GetCacheRTTTime() == 240},
        {"a failed advert answers its caller", adError.has_value()},
        {"a failed advert shows the top alert", Host().Driver().FindShown("Common/AlertUI") != nullptr},
    };
    for (const auto& [what, held] : checks)
    {
        EXPECT_TRUE(held) << what;
    }
}

TEST_F(ShellFixture, AChannelThatRefusesShowsInitChannelFailWhoseButtonQuits)
{
    platform.channelAnswer = "1";
    Start();
    const std::string box(Quillmere::UI::MessageBoxUI::UINAME);
    ASSERT_TRUE(RunUntil([&] { return Host().Driver().FindShown(box) != nullptr; }));
    EXPECT_EQ(Host().Driver().ReadLabel(box, "tipdesp"), "Init Channel Fail!");
    EXPECT_FALSE(ReachedLogin());
    EXPECT_EQ(Host().Driver().PressButton(box, "btng/okbtn"), ScriptedUiDriver::Press::Pressed);
    EXPECT_EQ(journal.back(), "exit");
}

TEST_F(ShellFixture, AChannelThatNeverAnswersTimesOutToTheBoard)
{
    platform.channelAnswer.reset();
    Start();
    ASSERT_TRUE(RunUntil([&] { return Board().has_value(); }, 60.0));
    EXPECT_NE(Board()->find("did not answer within 30 s"), std::string::npos) << *Board();
    // Retry asks again; this time the channel answers.
    platform.channelAnswer = "0";
    ASSERT_TRUE(PressBoard("retrybtn"));
    ASSERT_TRUE(RunUntil([&] { return ReachedLogin(); }));
}

TEST_F(ShellFixture, ALobbyThatCannotStartStopsOnTheBoardAndRetryStartsItAgain)
{
    setenv("DM_TEST_MODULE_REFUSE", "configuration damaged: \"Cfgs/total\": test", 1);
    Start();
    ASSERT_TRUE(RunUntil([&] { return Board().has_value(); }));
    EXPECT_NE(Board()->find("The lobby cannot start: configuration damaged"), std::string::npos) << *Board();
    EXPECT_EQ(Stages().back(), "AppPreLoad");
    unsetenv("DM_TEST_MODULE_REFUSE");
    ASSERT_TRUE(PressBoard("retrybtn"));
    ASSERT_TRUE(RunUntil([&] { return ReachedLogin(); }));
}

TEST_F(ShellFixture, ContentThatCannotGetReadyStopsOnTheBoardInsteadOfWaitingForEver)
{
    Pack();
    std::filesystem::remove(Packaged() / "Bundles" / "Versions.bundle");
    Wake();
    ASSERT_TRUE(RunUntil([&] { return Board().has_value(); }));
    EXPECT_NE(Board()->find("The game content cannot be read"), std::string::npos) << *Board();
    EXPECT_NE(Board()->find("Versions.bundle"), std::string::npos) << *Board();
    EXPECT_EQ(Stages().back(), "AppInitialize");
}

TEST_F(ShellFixture, ADamagedTableBlobStopsOnTheBoardNamingIt)
{
    // The lobby's blob where the core's belongs.
    std::filesystem::create_directories(folder.Root() / "tables" / "Cfgs");
    std::filesystem::copy_file(DM_BUILD_CONTENT_DIR "/Cfgs/total",
                               folder.Root() / "tables" / "Cfgs" / "total");
    dm::tests::WriteFile(folder.Root() / "tables" / "Cfgs" / "totalm", std::string("not a blob"));
    tablesFolder = folder.Root() / "tables";
    Start();
    ASSERT_TRUE(RunUntil([&] { return Board().has_value(); }));
    EXPECT_NE(Board()->find("Cfgs/totalm"), std::string::npos) << *Board();
}

}  // namespace
