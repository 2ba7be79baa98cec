#include "lobby/start/ILGameStart.h"

#include "engine/module/ModuleDomain.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/pools/ResourceGCManager.h"
#include "core/util/UtilText.h"

#include "assets/lookup/ILLookupTable.h"
#include "assets/lookup/PathDefine.h"
#include "net/frame/ProtobufMessageFactory.h"

#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "app/config/PChannelConfig.h"
#include "app/shell/GameManager.h"
#include "platform/analytics/TrackMgr.h"
#include "lobby/start/ILGameStates.h"
#include "lobby/start/ILGlobleDefine.h"
#include "lobby/tables/LobbyBlob.h"
#include "lobby/tables/ProductCodes.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/ILMessageFactory.h"

namespace Quillmere::Core
{

using Quillmere::Define::EventDefine;
using Quillmere::UI::WindowManager;

namespace
{

int Index(ILGameState state)
{
    return static_cast<int>(state);
}

bool ValidState(int state)
{
    return state >= 0 && state < 3;
}

}  // namespace

ILGameStart::ILGameStart() = default;

ILGameStart::~ILGameStart()
{
    Subscribe(false);
    if (_instance == this)
    {
        _instance = nullptr;
    }
}

std::string ILGameStart::Init()
{
    // Rows are read by position, so nothing of the lobby starts on tables that differ from its records.
    if (const auto blob = dm::lobby::tables::CheckLobbyBlob(); !blob.ok())
    {
        return "configuration damaged: \"Cfgs/total\": " + blob.error->Describe();
    }
    if (const auto constants = ILConstCfg::Init(); !constants.ok())
    {
        return "configuration damaged: \"Cfgs/total\" constants: " + constants.error->Describe();
    }

    _instance = this;
    BDebug::Log("----ILGameStart.Init", BDebug::DebugColor::white);

    using Quillmere::Define::PathDefine;
    PathDefine::PrefabsPathHandler = &ILLookupTable::GetPrefabPath;
    PathDefine::PanelsPathHandler = &ILLookupTable::GetPanelsPath;
    PathDefine::AtlasPathHandler = &ILLookupTable::GetAtlasPath;
    PathDefine::AudioPathHandler = &ILLookupTable::GetSoundPath;
    PathDefine::TextAssetPathHandler = &ILLookupTable::GetTextAssetPath;
    PathDefine::ScenePathHandler = &ILLookupTable::GetScenePath;

    Subscribe(true);
    InitMgrTools();

    _gamestates[Index(ILGameState::Login)] = std::make_unique<Quillmere::UI::ILLoginState>();
    _gamestates[Index(ILGameState::Hall)] = std::make_unique<Quillmere::UI::ILHallState>();
    _gamestates[Index(ILGameState::Battle)] = std::make_unique<Quillmere::UI::ILBattleState>();
    for (auto& state : _gamestates)
    {
        state->Init();
    }

    // From here on every message id is offered to the lobby's factory first.
    Drakmoor2::Network::ProtobufMessageFactory::Instance().DecoratorFactory(
        &Quillmere::Protocol::ILMessageFactory::CreateMessage);

    InitModuleSystem();
    return {};
}

void ILGameStart::Subscribe(bool on)
{
    if (on == subscribed_)
    {
        return;
    }
    subscribed_ = on;
    using H = EventsManager::EventHandler;
    const std::pair<std::string_view, H> handlers[] = {
        {EventDefine::ON_LOGIN_QUIT, H::Bind<&ILGameStart::OnLoginQuitHandler>(this)},
        {EventDefine::ON_NET_RECONNECT, H::Bind<&ILGameStart::OnNetReconnectHandler>(this)},
        {EventDefine::ON_NET_RECONNECT_MAX_TIMES, H::Bind<&ILGameStart::OnNetReconnectMaxTimes>(this)},
        {EventDefine::MASK_LOADING_SHOW, H::Bind<&ILGameStart::OnMaskLoadingShow>(this)},
        {EventDefine::MASK_LOADING_HIDE, H::Bind<&ILGameStart::OnMaskLoadingHide>(this)},
        {EventDefine::OPEN_GMUI, H::Bind<&ILGameStart::OnOpenGMUIHandler>(this)},
        {EventDefine::SHOWWINDOWCOMPLETE, H::Bind<&ILGameStart::OnOpenUIHandler>(this)},
    };
    for (const auto& [name, handler] : handlers)
    {
        if (on)
        {
            EventsManager::Subscrib(name, handler);
        }
        else
        {
            EventsManager::UnSubscrib(name, handler);
        }
    }
}

void ILGameStart::InitMgrTools()
{
    // The lobby's shared tools that exist so far, in their order; the others join with their features.
    ILLookupTable::Init();
    Quillmere::Define::ILGlobleDefine::Init();
}

void ILGameStart::InitModuleSystem()
{
    // The feature systems join this list, in their fixed order, as they are built.
}

void ILGameStart::OnLoginState()
{
    BDebug::Log("----ILGameStart.OnLoginState", BDebug::DebugColor::white);
    ChangeGameState(ILGameState::Login);
}

void ILGameStart::OnLoginStateForce()
{
    BDebug::Log("----ILGameStart.OnLoginStateForce");
    ChangeGameState(ILGameState::Login, true);
}

void ILGameStart::OnHallState()
{
    BDebug::Log("----ILGameStart.OnHallState");
    GameManager::SetGameState(GameEnum::GameState::Menu);
    ChangeGameState(ILGameState::Hall);
}

void ILGameStart::OnExitBattleState()
{
    BDebug::Log("----ILGameStart.OnExitBattleState");
    ChangeGameState(ILGameState::Hall);
}

void ILGameStart::StartLoading()
{
    // The lobby's loading screen comes with the hall; until then there is nothing to show.
}

void ILGameStart::EndLoading(std::function<void()> callback)
{
    if (callback)
    {
        callback();
    }
}

float ILGameStart::GetPurchaseUSDValue(std::string productId)
{
    if (!products_)
    {
        products_ =
            std::make_unique<dm::lobby::tables::ProductCodes>(Quillmere::Config::PChannelConfig::bundleId);
    }
    return products_->GetPurchaseUSDValue(productId);
}

void ILGameStart::ChangeGameState(ILGameState state, bool force)
{
    const int next = Index(state);
    if (!ValidState(next) || _gamestates[next] == nullptr)
    {
        BDebug::LogError("ILGameStart: no game state " + std::to_string(next));
        return;
    }
    if (next == curGameState && !force)
    {
        return;
    }
    if (ValidState(curGameState))
    {
        _gamestates[curGameState]->OnExit();
    }
    curGameState = next;
    _gamestates[curGameState]->OnEnter();
}

ILState* ILGameStart::State(ILGameState state) const
{
    const int i = Index(state);
    return ValidState(i) ? _gamestates[i].get() : nullptr;
}

void ILGameStart::FreezeGameHall()
{
    if (_instance != nullptr && _instance->curGameState == Index(ILGameState::Hall))
    {
        _instance->_gamestates[_instance->curGameState]->Freeze();
    }
}

void ILGameStart::FreezeGameState()
{
    if (_instance != nullptr && ValidState(_instance->curGameState))
    {
        _instance->_gamestates[_instance->curGameState]->Freeze();
    }
}

void ILGameStart::UnFreezeGameState()
{
    if (_instance != nullptr && ValidState(_instance->curGameState))
    {
        _instance->_gamestates[_instance->curGameState]->UnFreeze();
    }
}

void ILGameStart::OnCleanSystems()
{
    ResourceGCManager::ClearAllModules();
    last_view_name = "null";
}

void ILGameStart::OnReciveModulesDataComplete()
{
    EventsManager::Publish("ReciveAllPreData");
    if (curGameState != Index(ILGameState::Login))
    {
        WindowManager::Refresh();
    }
    else
    {
        OnHallState();
    }
    GameManager::isEnterGame = true;
    EventsManager::Publish(1, EventDefine::MASK_LOADING_HIDE);
    EventsManager::Publish(EventDefine::ON_ENTER_GAME);
}

std::string ILGameStart::GetTrackLoginType(int loginType)
{
    switch (loginType)
    {
        case 2:
            return "loginTypeGooglePlay";
        case 3:
            return "loginTypeFacebook";
        case 4:
            return "loginTypeApple";
        default:
            return "loginTypeVisitor";
    }
}

void ILGameStart::OnLoginQuitHandler(EventData&)
{
    BDebug::Log("退出登录", BDebug::DebugColor::white);
    EventsManager::Publish(EventDefine::TCP_NET_TO_NO_CONNECT);
    WindowManager::SetIsAbleCheckTopClose(false);
    WindowManager::CloseAllWindows();
    OnCleanSystems();
    InitModuleSystem();
    OnLoginStateForce();
}

void ILGameStart::OnNetReconnectHandler(EventData&)
{
    BDebug::Log("重连事件");
    EventsManager::Publish(1, EventDefine::MASK_LOADING_SHOW);
    OnCleanSystems();
    InitModuleSystem();
}

void ILGameStart::OnNetReconnectMaxTimes(EventData&)
{
    Util::MessageBoxOneBtn(
        Util::FormatLocalizationWord("ERROR_LINK_TIMEOUT"),
        [] { EventsManager::Publish(EventDefine::ON_LOGIN_QUIT); }, Quillmere::UI::TopDialogLayer::Commond);
}

void ILGameStart::OnMaskLoadingShow(EventData& ev)
{
    BDebug::Log("显示遮屏事件:" + std::to_string(ev.intdata));
}

void ILGameStart::OnMaskLoadingHide(EventData& ev)
{
    BDebug::Log("隐藏遮屏事件:" + std::to_string(ev.intdata));
}

void ILGameStart::OnOpenGMUIHandler(EventData&)
{
    WindowManager::OpenDialog("Common/ILGMUI");
}

void ILGameStart::OnOpenUIHandler(EventData& ev)
{
    const auto* window = std::any_cast<Quillmere::UI::BaseWindowPtr>(&ev.data);
    if (window == nullptr || *window == nullptr)
    {
        return;
    }
    const std::string name = (*window)->name;
    auto& properties = TrackMgr::UseParams();
    properties["view_name"] = name;
    properties["last_view_name"] = last_view_name;
    TrackMgr::Track("client_behavior", properties);
    last_view_name = name;
}

void ILGameStart::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILGameStart>(std::string(kClassName))
        .Method("Init", &ILGameStart::Init)
        .Method("OnLoginState", &ILGameStart::OnLoginState)
        .Method("OnExitBattleState", &ILGameStart::OnExitBattleState)
        .Method("StartLoading", &ILGameStart::StartLoading)
        .Method("EndLoading", &ILGameStart::EndLoading)
        .Method("GetPurchaseUSDValue", &ILGameStart::GetPurchaseUSDValue)
        .Method("OnApplicationPause", &ILGameStart::OnApplicationPause);
}

}  // namespace Quillmere::Core
