#include "tests/lobby/support/LoginRoadDriver.h"

#include "core/events/EventsManager.h"
#include "core/storage/LocalData.h"

#include "net/connection/ConnectionProxy.h"
#include "net/connection/GameHallNetManager.h"
#include "net/connection/NetEventManager.h"
#include "net/connection/TCPAsyncConnection.h"
#include "net/frame/NetCryptoManager.h"
#include "net/frame/ProtobufMessageFactory.h"

#include "ui/windows/ScriptedUiDriver.h"

#include "app/config/Configuration.h"
#include "lobby/login/ILLoginSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/start/ILGameStart.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/ILMessageFactory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace dm::tests::lobby
{

using Drakmoor2::Network::GameHallNetManager;
using Quillmere::UI::ILLoginSystem;
using Quillmere::UI::ILPlayerSystem;

// The start object's own start of the feature systems, without the rest of its start-up.
class WholeLobby final : public Quillmere::Core::ILGameStart
{
public:
    void StartSystems() { InitModuleSystem(); }
};

namespace
{

Quillmere::Core::EventsManager::EventHandler Shown(std::vector<std::string>& windows)
{
    return Quillmere::Core::EventsManager::EventHandler::From(
        &windows,
        [&windows](Quillmere::Core::EventData& event)
        {
            if (const auto* window = std::any_cast<Quillmere::UI::BaseWindowPtr>(&event.data);
                window && *window)
            {
                windows.push_back((*window)->name);
            }
        });
}

}  // namespace

LoginRoadDriver::LoginRoadDriver(std::filesystem::path data, peers::game::GamePeerOptions peer)
    : data_(std::move(data)), options_(std::move(peer))
{
    std::filesystem::remove_all(data_);
    std::filesystem::create_directories(data_);
    Quillmere::Core::LocalData::SetPersistentDataPath(data_);
    ILPlayerSystem::SetSecretStore(nullptr);
    Configuration::SetDeviceIdSource([] { return std::string(kToken); });
    harness_ = std::make_unique<LobbyHarness>();
    peer_ = std::make_unique<peers::game::GamePeer>(options_);
}

void LoginRoadDriver::CloseClient()
{
    if (start_)
    {
        start_->OnCleanSystems();
        start_.reset();
    }
    ILLoginSystem::Instance()->Destroy();
    ILPlayerSystem::Instance()->Destroy();
    ILLoginSystem::enterGame = {};
    GameHallNetManager::DestroyInstance();
    if (proxy_)
    {
        proxy_->Dispose();
    }
    connection_.reset();
    proxy_.reset();
    Drakmoor2::Network::NetEventManager::DestroyInstance();
}

void LoginRoadDriver::Restart()
{
    CloseClient();
    windows_.clear();
    entered_ = false;
    peer_.reset();
    peers::game::GamePeerOptions again = options_;
    again.fresh = false;
    peer_ = std::make_unique<peers::game::GamePeer>(again);
}

LoginRoadDriver::~LoginRoadDriver()
{
    if (subscribed_)
    {
        Quillmere::Core::EventsManager::UnSubscrib("ShowWindowComplete", Shown(windows_));
    }
    CloseClient();
    Drakmoor2::Network::ProtobufMessageFactory::Instance().DecoratorFactory({});
    Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();
    peer_.reset();
    harness_.reset();
    Configuration::SetDeviceIdSource({});
    ILPlayerSystem::SetSecretStore(nullptr);
    std::filesystem::remove_all(data_);
}

bool LoginRoadDriver::LogIn(int timeoutMs, std::function<bool()> until)
{
    Drakmoor2::Network::NetEventManager::DestroyInstance();
    Drakmoor2::Network::ProtobufMessageFactory::Instance().DecoratorFactory(
        &Quillmere::Protocol::ILMessageFactory::CreateMessage);
    Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();
    Drakmoor2::Network::NetworkSettings settings;
    settings.loadPublicKey = [key = peer_->ClientPublicKey()] { return std::optional<std::string>(key); };
    connection_ = std::make_shared<Drakmoor2::Network::TCPAsyncConnection>(settings);
    proxy_ = std::make_unique<Drakmoor2::Network::ConnectionProxy>(Drakmoor2::Network::EConnection::Gateway,
                                                                   connection_);
    GameHallNetManager& hall = GameHallNetManager::Create(*proxy_, {}, {});
    hall.SetConfiguredServer(peer_->Host(), peer_->RoutePort());
    hall.SetRequestTimeout(requestTimeoutMs_);
    if (!subscribed_)
    {
        Quillmere::Core::EventsManager::Subscrib("ShowWindowComplete", Shown(windows_));
        subscribed_ = true;
    }
    if (wholeLobby_ && !start_)
    {
        start_ = std::make_unique<WholeLobby>();
        start_->StartSystems();
    }
    else
    {
        ILPlayerSystem::Instance()->Init();
        ILLoginSystem::Instance()->Init();
    }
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

void LoginRoadDriver::Reconnect()
{
    entered_ = false;
    windows_.clear();
    GameHallNetManager::instance()->Connect();
}

bool LoginRoadDriver::RunUntil(const std::function<bool()>& done, int timeoutMs)
{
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
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

bool LoginRoadDriver::PressOk()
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

bool LoginRoadDriver::Opened(std::string_view window) const
{
    return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

}  // namespace dm::tests::lobby
