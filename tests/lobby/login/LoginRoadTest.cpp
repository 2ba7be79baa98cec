#include "engine/platform/LogConsole.h"

#include "core/events/EventsManager.h"
#include "core/storage/LocalData.h"

#include "net/connection/ConnectionProxy.h"
#include "net/connection/GameHallNetManager.h"
#include "net/connection/NetEventManager.h"
#include "net/connection/TCPAsyncConnection.h"
#include "net/frame/NetCryptoManager.h"
#include "net/frame/ProtobufMessageFactory.h"

#include "app/config/Configuration.h"
#include "lobby/login/ILLoginMsg.h"
#include "lobby/login/ILLoginState.h"
#include "lobby/login/ILLoginSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/LogCapture.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/ILMessageFactory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{

using dm::tests::peers::game::FaultAction;
using dm::tests::peers::game::FaultRule;
using dm::tests::peers::game::GamePeer;
using Drakmoor2::Network::GameHallNetManager;
using Quillmere::UI::ILLoginSystem;
using Quillmere::UI::ILPlayerSystem;

constexpr const char* kToken = "guest-device-7f3a9c2e5b1d";

// The lobby's gateway stack over loopback TCP to an in-process game peer, the player and log-in systems
// started as the start object starts them, and the windows each road opened.
class LoginRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data_ = std::filesystem::temp_directory_path() /
                ("dm-login-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        Quillmere::Core::LocalData::SetPersistentDataPath(data_);
        Configuration::SetDeviceIdSource([] { return std::string(kToken); });
        logs_.SilenceAll();
        harness_ = std::make_unique<dm::tests::LobbyHarness>();
        peer_ = std::make_unique<GamePeer>(dm::tests::peers::game::GamePeerOptions{});
    }

    void TearDown() override
    {
        Quillmere::Core::EventsManager::UnSubscrib("ShowWindowComplete", Shown());
        ILLoginSystem::Instance()->Destroy();
        ILPlayerSystem::Instance()->Destroy();
        GameHallNetManager::DestroyInstance();
        if (proxy_)
        {
            proxy_->Dispose();
        }
        connection_.reset();
        proxy_.reset();
        Drakmoor2::Network::NetEventManager::DestroyInstance();
        Drakmoor2::Network::ProtobufMessageFactory::Instance().DecoratorFactory({});
        Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();
        peer_.reset();
        harness_.reset();
        Configuration::SetDeviceIdSource({});
        ILPlayerSystem::SetSecretStore(nullptr);
        std::filesystem::remove_all(data_);
    }

    Quillmere::Core::EventsManager::EventHandler Shown()
    {
        return Quillmere::Core::EventsManager::EventHandler::From(
            &windows_,
            [this](Quillmere::Core::EventData& event)
            {
                if (const auto* window = std::any_cast<Quillmere::UI::BaseWindowPtr>(&event.data);
                    window && *window)
                {
                    windows_.push_back((*window)->name);
                }
            });
    }

    // Starts the road as a guest whose agreement is current; true once every start-up answer arrived
    // (or `until` held).
    bool LogIn(int timeoutMs = 5000, std::function<bool()> until = {})
    {
        Drakmoor2::Network::NetEventManager::DestroyInstance();
        Drakmoor2::Network::ProtobufMessageFactory::Instance().DecoratorFactory(
            &Quillmere::Protocol::ILMessageFactory::CreateMessage);
        Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();
        Drakmoor2::Network::NetworkSettings settings;
        settings.loadPublicKey = [key = peer_->ClientPublicKey()] { return std::optional<std::string>(key); };
        connection_ = std::make_shared<Drakmoor2::Network::TCPAsyncConnection>(settings);
        proxy_ = std::make_unique<Drakmoor2::Network::ConnectionProxy>(
            Drakmoor2::Network::EConnection::Gateway, connection_);
        GameHallNetManager& hall = GameHallNetManager::Create(*proxy_, {}, {});
        hall.SetConfiguredServer(peer_->Host(), peer_->RoutePort());
        hall.SetRequestTimeout(requestTimeoutMs_);
        Quillmere::Core::EventsManager::Subscrib("ShowWindowComplete", Shown());
        ILPlayerSystem::Instance()->Init();
        ILLoginSystem::Instance()->Init();
        ILLoginSystem::Instance()->isReciveAllData = false;
        entered_ = false;
        ILLoginSystem::enterGame = [this] { entered_ = true; };
        ILPlayerSystem::Instance()->SetLastLoginType(1);
        ILPlayerSystem::Instance()->SetILAccountToken(kToken);
        ILPlayerSystem::Instance()->SetAgreementSecret(ILConstCfg::serviceAndPrivacyVersion());
        hall.Connect();
        RunUntil([this, &until] { return entered_ || (until && until()); }, timeoutMs);
        return entered_;
    }

    bool RunUntil(const std::function<bool()>& done, int timeoutMs)
    {
        // `done` may act (a press), so it is asked once per turn.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
            {
                return false;
            }
            Drakmoor2::Network::NetEventManager::Instance().Update();
            connection_->Update();
            harness_->RunFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }

    // Presses OK on the shown message box once it takes input.
    bool PressOk()
    {
        Quillmere::UI::ScriptedUiDriver::Press last{};
        const bool pressed = RunUntil(
            [&]
            {
                last = harness_->Driver().PressButton("Common/ILMessageBoxUI", "root/ComPanel/btng/okbtn");
                return last == Quillmere::UI::ScriptedUiDriver::Press::Pressed;
            },
            2000);
        EXPECT_TRUE(pressed) << Quillmere::UI::ScriptedUiDriver::Describe(last);
        return pressed;
    }

    bool Opened(std::string_view window) const
    {
        return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
    }

    std::filesystem::path data_;
    dm::tests::LogCapture logs_;
    std::unique_ptr<dm::tests::LobbyHarness> harness_;
    std::unique_ptr<GamePeer> peer_;
    std::shared_ptr<Drakmoor2::Network::TCPAsyncConnection> connection_;
    std::unique_ptr<Drakmoor2::Network::ConnectionProxy> proxy_;
    std::vector<std::string> windows_;
    std::int64_t requestTimeoutMs_ = 15000;
    bool entered_ = false;
};

TEST_F(LoginRoad, AGuestLogInSendsTheRoadsRequestsInTheirOrderAndEntersTheGame)
{
    ASSERT_TRUE(LogIn());
    // The route, the battle link once the gate verified, the game log-in, the clock, then the chain.
    std::vector<std::int32_t> expected{164, 193, 164, 291};
    for (const auto& step : ILLoginSystem::Chain())
    {
        expected.push_back(step.request);
    }
    EXPECT_EQ(peer_->Requests(), expected);
    EXPECT_TRUE(ILLoginSystem::Instance()->isReciveAllData);
    EXPECT_GT(ILPlayerSystem::RoleID(), 0);
}

TEST_F(LoginRoad, TheTokenReachesNoLogLineAndNoFileInTheClear)
{
    ASSERT_TRUE(LogIn());
    for (const auto& entry : logs_.Entries())
    {
        EXPECT_EQ(entry.text.find(kToken), std::string::npos) << entry.text;
    }
    for (const auto& file : std::filesystem::recursive_directory_iterator(data_))
    {
        if (!file.is_regular_file())
        {
            continue;
        }
        std::ifstream in(file.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str().find(kToken), std::string::npos) << file.path();
    }
}

FaultRule Rule(std::int32_t request, FaultAction action, std::int32_t code = 0, std::int64_t left = 0)
{
    FaultRule rule;
    rule.request = request;
    rule.action = action;
    rule.code = code;
    rule.leftSeconds = left;
    return rule;
}

struct FaultCase
{
    const char* name;
    FaultRule rule;
    bool entersTheGame;
    const char* window;  // the window the road opens, or null
};

class LoginRoadFaults : public LoginRoad, public ::testing::WithParamInterface<FaultCase>
{
};

TEST_P(LoginRoadFaults, EndInTheGameOrInAWindowThatLetsThePlayerOn)
{
    const FaultCase& c = GetParam();
    peer_->Faults().Add(c.rule);
    requestTimeoutMs_ = 800;
    const bool entered = LogIn(5000, [&] { return c.window != nullptr && Opened(c.window); });
    EXPECT_EQ(entered, c.entersTheGame);
    if (c.window != nullptr)
    {
        EXPECT_TRUE(Opened(c.window)) << c.window;
    }
}

TEST_F(LoginRoad, AFailedStepIsTriedAgainFromItsBoxAndTheRoadGoesOn)
{
    peer_->Faults().Add(Rule(457, FaultAction::Error, 5));
    ASSERT_FALSE(LogIn(5000, [this] { return Opened("Common/ILMessageBoxUI"); }));
    ASSERT_TRUE(Opened("Common/ILMessageBoxUI"));
    const auto before = peer_->Requests();
    EXPECT_EQ(before.back(), 457) << "nothing after the failed step";
    ASSERT_TRUE(PressOk());
    EXPECT_TRUE(RunUntil([this] { return entered_; }, 3000));
    EXPECT_EQ(peer_->Requests().back(), 482);
}

TEST_F(LoginRoad, APendingDeletionIsOfferedForCancellingBeforeTheClock)
{
    ASSERT_TRUE(LogIn());
    bool asked = false;
    Quillmere::UI::ILLoginMsg::SendDeleteAccountRequest(1, [&asked] { asked = true; });
    ASSERT_TRUE(RunUntil([&asked] { return asked; }, 2000));

    // The next log-in on the same connection finds the deletion pending.
    entered_ = false;
    windows_.clear();
    GameHallNetManager::instance()->Connect();
    ASSERT_TRUE(RunUntil([this] { return Opened("Common/ILMessageBoxUI"); }, 3000));
    auto requests = peer_->Requests();
    EXPECT_EQ(requests.back(), 164) << "the clock waits for the player's answer";
    ASSERT_TRUE(PressOk());
    ASSERT_TRUE(RunUntil([this] { return entered_; }, 3000));
    requests = peer_->Requests();
    const auto cancel = std::find(requests.rbegin(), requests.rend(), 446);
    ASSERT_NE(cancel, requests.rend());
    EXPECT_EQ(*(cancel - 1), 291) << "the clock follows the cancelled deletion";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoginRoadFaults,
    ::testing::Values(
        FaultCase{"ChallengeRefused", Rule(435, FaultAction::Error, 5), true, nullptr},
        FaultCase{"GoldRefused", Rule(457, FaultAction::Error, 5), false, "Common/ILMessageBoxUI"},
        FaultCase{"GoldUnanswered", Rule(457, FaultAction::Drop), false, "Common/ILMessageBoxUI"},
        // A body that does not read breaks the stream: the connection is made again and the road goes on.
        FaultCase{"GoldGarbled", Rule(457, FaultAction::Garble), true, nullptr},
        FaultCase{"GoldWrongAnswer", Rule(457, FaultAction::Wrong), false, "Common/ILMessageBoxUI"},
        FaultCase{"RouteMaintenance9", Rule(164, FaultAction::Error, 9), false,
                  "Notice/ILNoticeMaintenanceUI"},
        FaultCase{"RouteMaintenance10", Rule(164, FaultAction::Error, 10, 1'800'000'000'000), false,
                  "Notice/ILNoticeMaintenanceUI"},
        FaultCase{"RouteMaintenance401", Rule(164, FaultAction::Error, 401), false,
                  "Notice/ILNoticeMaintenanceUI"},
        FaultCase{"RouteOnward", Rule(164, FaultAction::Onward), true, nullptr}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

}  // namespace
