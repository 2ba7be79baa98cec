#include "app/shell/GameManager.h"

#include "engine/loop/CoroutineRunner.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/events/ModuleEventDefine.h"
#include "core/events/ThreadContextManager.h"
#include "core/log/BDebug.h"
#include "core/pools/SceneWorld.h"
#include "core/storage/LocalData.h"
#include "core/time/AllUpdate.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeManager.h"
#include "core/time/TimeStampTicker.h"
#include "core/time/TimeUtility.h"
#include "core/util/AppConfig.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/GlobleDefine.h"
#include "core/util/UtilText.h"

#include "assets/loader/PublisherSignature.h"
#include "assets/update/AssetsInitializer.h"
#include "net/probe/BattleServerPingManager.h"

#include "platform/analytics/TrackMgr.h"
#include "ui/effects/EffectSource.h"
#include "ui/system/ExitGameUI.h"
#include "ui/system/SplashUI.h"
#include "ui/system/SystemWindows.h"
#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "app/config/Configuration.h"
#include "app/config/GameConfigError.h"
#include "app/config/PChannelConfig.h"
#include "app/config/PGameConfig.h"
#include "app/host/HotvmMgr.h"
#include "app/settings/QualityManager.h"
#include "app/shell/HotfixCheckerProcessor.h"
#include "app/shell/StartupErrorUI.h"
#include "app/shell/StartupFailure.h"
#include "app/shell/StartupPlatform.h"
#include "app/shell/StartupTasks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using Quillmere::Core::EventsManager;
using Quillmere::Define::EventDefine;
using Quillmere::Define::ModuleEventDefine;
using Quillmere::UI::WindowManager;

namespace
{

using dm::engine::loop::Routine;

dm::engine::loop::CoroutineId StartTask(Routine routine, dm::engine::scene::Component* owner)
{
    auto* runner = Quillmere::Core::SceneWorld::Coroutines();
    if (runner == nullptr)
    {
        BDebug::LogError("GameManager: no task runner bound");
        return {};
    }
    return runner->Start(std::move(routine), owner);
}

Routine AfterOneFrame(std::function<void()> work)
{
    co_await dm::engine::loop::WaitFrame();
    work();
}

}  // namespace

std::string GameManager::LanguageName(int number)
{
    switch (number)
    {
        case 6:
            return "Chinese";
        case 10:
            return "English";
        case 40:
            return "ChineseSimplified";
        case 41:
            return "ChineseTraditional";
        default:
            return "English";
    }
}

namespace
{

// Nothing of the road runs on a data folder that cannot be written: settings and downloads would be lost.
std::string CheckDataFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
    {
        return "the data folder " + folder.string() + " cannot be made: " + ec.message();
    }
    const auto probe = folder / ".write-check";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "ok";
        if (!out)
        {
            return "the data folder " + folder.string() + " cannot be written";
        }
    }
    std::filesystem::remove(probe, ec);
    return {};
}

}  // namespace

void GameManager::Boot(ShellServices services)
{
    services_ = std::move(services);
    booted_ = true;
    live_ = dm::engine::scene::Ref<GameManager>(this);
    Awake_();
    OnEnable_();
    Start_();
}

void GameManager::SetStage(std::optional<std::string> stage)
{
    currentModuleEvent = std::move(stage);
    if (stageObserver_)
    {
        stageObserver_(currentModuleEvent);
    }
}

void GameManager::SetStageObserver(std::function<void(const std::optional<std::string>&)> observer)
{
    stageObserver_ = std::move(observer);
}

void GameManager::OnEnterGameModuleEvent(std::string_view stage)
{
    SetStage(std::string(stage));
}

void GameManager::Awake_()
{
    auto& p = *services_.platform;
    OnEnterGameModuleEvent(ModuleEventDefine::APP_START);
    Quillmere::Core::ThreadContextManager::InitThread(&p.mainThread);
    // A headless screen never sleeps; a windowed host keeps its screen saver off itself.
    RegisterLogReceivedHandler();
    QualityManager::instance()->Bind(&p.device, &p.clock);
    QualityManager::instance()->SetFrame(Role::FrameQualityType::Hight);
    FindSceneObjects();
    SetUICameraRenderTypeValue(0);

    Configuration::Initialize();
    Configuration::SetDeviceIdSource(
        [this] { return services_.startupPlatform ? services_.startupPlatform->GetDeviceID() : ""; });
    Quillmere::Config::AppConfig::Init(p.device.Screen(), p.clock.RefreshRate());
    Quillmere::UI::RegisterSystemWindows();
    WindowManager::RegisterNativeWindow<Quillmere::UI::StartupErrorUI>("Quillmere.UI.StartupErrorUI");
    WindowManager::Init({.uiRoot = stage2D ? &stage2D->GetTransform() : nullptr,
                         .uiCamera = camera2D.Get(),
                         .eventSystem = eventsystem,
                         .templates = services_.templates,
                         .moduleDomain = &HotvmMgr::appdomain(),
                         .showExitGameUI = &GameManager::ShowExitGameUI,
                         .effects = Quillmere::Tool::ResourceEffectSource()});
    SecondTicker::Init();
    TimeStampTicker::Init();
    // The battle's random sources are seeded per battle, by its context.
    LoadGameConfig();
}

void GameManager::OnEnable_()
{
    if (DebugMono)
    {
        DebugMono->SetActive(showLog);
    }
}

void GameManager::Start_()
{
    StartTask(AfterOneFrame(
                  [this]
                  {
                      if (services_.startupPlatform != nullptr)
                      {
                          Quillmere::Core::TrackMgr::identify(services_.startupPlatform->GetDeviceID());
                          services_.startupPlatform->TrackDeviceActivated(false);
                      }
                  }),
              this);
}

void GameManager::FindSceneObjects()
{
    auto& world = GetWorld();
    auto find = [&](std::string_view name) -> dm::engine::scene::GameObject*
    {
        auto* found = world.Find(name);
        if (found == nullptr)
        {
            BDebug::LogError("find path is null.name:" + std::string(name));
        }
        return found;
    };
    stage2D = dm::engine::scene::Ref<dm::engine::scene::GameObject>(find("UIManager"));
    stage3D = dm::engine::scene::Ref<dm::engine::scene::GameObject>(find("Root3D"));
    if (stage2D)
    {
        camera2D = dm::engine::scene::Ref<dm::engine::render::Camera>(
            ExtensionUtil::GetComponent<dm::engine::render::Camera>(stage2D->GetTransform(), "CameraUI"));
    }
    if (camera2D)
    {
        splashui = dm::engine::scene::Ref<Quillmere::UI::SplashUI>(
            ExtensionUtil::GetComponent<Quillmere::UI::SplashUI>(camera2D->GetTransform(), "SplashUI"));
    }
    debuggo = dm::engine::scene::Ref<dm::engine::scene::GameObject>(
        ExtensionUtil::FindGo(GetTransform(), "[DEBUG]"));
    if (debuggo)
    {
        debuggo->SetActive(false);
    }
    eventsystem = services_.eventSystem;
    if (auto* configuration = find("Configuration"))
    {
        assetsInitializer = dm::engine::scene::Ref<Resvault::AssetsInitializer>(
            ExtensionUtil::GetComponent<Resvault::AssetsInitializer>(configuration->GetTransform(),
                                                                     "AssetsInitializer"));
    }
}

void GameManager::LoadGameConfig()
{
    const auto& paths = services_.platform->paths;
    if (const auto refused = CheckDataFolder(paths.PersistentDataPath()); !refused.empty())
    {
        dm::app::StartupFailure::Show("data folder", "The client cannot keep its data: " + refused,
                                      [this] { LoadGameConfig(); });
        return;
    }
    Quillmere::Core::LocalData::SetPersistentDataPath(paths.PersistentDataPath());
    try
    {
        Quillmere::Config::PGameConfig::LoadLocalGameConfigTable(
            paths.PackagedDataPath(), [this] { LoadGameConfigSuccess(); },
            &Resvault::PublisherSignature::Verify);
    }
    catch (const Quillmere::Config::GameConfigError& e)
    {
        dm::app::StartupFailure::Show("channel configuration",
                                      std::string("The channel configuration cannot be used: ") + e.what(),
                                      [this] { LoadGameConfig(); });
    }
}

void GameManager::LoadGameConfigSuccess()
{
    if (services_.gatewayOverride)
    {
        Configuration::SetServerAddress(services_.gatewayOverride->first, services_.gatewayOverride->second);
    }
    EventsManager::Subscrib(EventDefine::ENTER_GAME_MODULE_EVENT,
                            EventsManager::EventHandler::Bind<&GameManager::EnterGameModuleHandler>(this));
    RequestDeviceInfoBeforeGameStart();
    EnableDEBUG(Quillmere::Config::PChannelConfig::isDevelopTesting);
    StartTask(AfterOneFrame([this] { ShowSplash(); }), this);
}

void GameManager::RequestDeviceInfoBeforeGameStart()
{
    if (services_.startupPlatform == nullptr)
    {
        return;
    }
    services_.startupPlatform->GetADID(
        [](const std::string& id)
        {
            // The id is a device identifier: only its one-way form reaches the log.
            BDebug::Log("AndroidExtTool.GetADIDStatic: " +
                        (id.empty() ? std::string() : Quillmere::Core::TrackMgr::AnonymousId(id)));
            if (!id.empty())
            {
                advertisingIdentifier = id;
            }
        });
}

void GameManager::ShowSplash()
{
    OnEnterGameModuleEvent(ModuleEventDefine::APP_SPLASH);
    if (auto* splash = splashui.Get())
    {
        splash->StartShow([this] { GameInitialize(); });
        return;
    }
    GameInitialize();
}

void GameManager::GameInitialize()
{
    OnEnterGameModuleEvent(ModuleEventDefine::APP_INITIALIZE);
    const auto& device = services_.platform->device;
    Quillmere::Define::GlobleDefine::Init(device.SystemLanguage(),
                                          LanguageName(Quillmere::Config::PChannelConfig::publanguage));
    InitAssets();
    if (stage2D && services_.templates != nullptr && !exitgameui)
    {
        exitgameui = dm::engine::scene::Ref<Quillmere::UI::ExitGameUI>(
            Quillmere::UI::ExitGameUI::Build(*services_.templates, &stage2D->GetTransform()));
    }
    if (auto* exit = exitgameui.Get())
    {
        exit->quitApplication = &GameManager::QuitApplication;
        exit->Close();
    }
    HotfixCheckerProcessor::Init();
    dm::app::StartupTasks::RunFirstPipeline([this] { GameInitTaskComplete(); });
}

void GameManager::InitAssets()
{
    auto* initializer = assetsInitializer.Get();
    if (initializer == nullptr)
    {
        BDebug::LogError("GameManager: no AssetsInitializer in the scene");
        return;
    }
    const auto& p = *services_.platform;
    std::string root = services_.contentRootOverride.empty() ? Quillmere::Config::PChannelConfig::res_r_path
                                                             : services_.contentRootOverride;
    if (!root.empty() && !root.ends_with('/'))
    {
        root += '/';
    }
    Resvault::Assets::platform = services_.contentPlatform;
    initializer->InitAssets({.packagedDataPath = p.paths.PackagedDataPath(),
                             .persistentDataPath = p.paths.PersistentDataPath(),
                             .temporaryCachePath = p.paths.PersistentDataPath() / "cache",
                             .preferences = &p.preferences,
                             .transport = services_.transport,
                             .device = &p.device},
                            root);
}

void GameManager::GameInitTaskComplete()
{
    OnEnterGameModuleEvent(ModuleEventDefine::APP_UPDATE);
    HotfixCheckerProcessor::CheckHotfix();
}

void GameManager::EnterGameModuleHandler(Quillmere::Core::EventData& ev)
{
    const auto* stage = std::any_cast<std::string>(&ev.data);
    SetStage(stage != nullptr ? std::optional<std::string>(*stage) : std::nullopt);
}

void GameManager::Update()
{
    Quillmere::Core::TimeManager::Tick();
    AllUpdate::Tick();
    // The probe's schedule runs on real time: a paused or slowed game still measures its servers.
    const double now = TimeUtility::RealtimeSeconds();
    if (auto* probe = Drakmoor2::Network::BattleServerPingManager::instance())
    {
        probe->Update(static_cast<float>(std::max(now - pingClock_, 0.0)));
    }
    pingClock_ = now;
    WindowManager::Tick();
    if (std::exchange(backKeyDown_, false))
    {
        EventsManager::Publish(EventDefine::ONPRESSCANCELKEY);
    }
    FlushLogReports();
}

void GameManager::OnApplicationFocus(bool focus)
{
    isPaused_ = !focus;
    BDebug::Log(std::string("后台:") + (isPaused_ ? "True" : "False"), BDebug::DebugColor::white);
    if (focus && services_.startupPlatform != nullptr)
    {
        services_.startupPlatform->TrackDeviceActivated(true);
    }
    WindowManager::OnApplicationPause(isPaused_);
    HotvmMgr::OnApplicationPause(isPaused_);
    if (services_.startupPlatform != nullptr)
    {
        services_.startupPlatform->OnApplicationPause(isPaused_);
    }
    // A copy: a listener may leave the list while it hears the pause.
    const auto listeners = lifecycler;
    for (auto* listener : listeners)
    {
        listener->OnPause(isPaused_);
    }
    EventsManager::Publish(isPaused_, EventDefine::ONAPPLICATIONPAUSE);
}

void GameManager::OnApplicationPause(bool paused)
{
    if (services_.startupPlatform != nullptr)
    {
        services_.startupPlatform->OnApplicationRealPause(paused);
    }
}

void GameManager::RegisterLogReceivedHandler()
{
    auto& p = *services_.platform;
    logHook_ =
        p.console.Subscribe([this](const dm::engine::platform::LogEntry& entry) { ReceivedLog(entry); });
    focusId_ = p.appEvents.SubscribeFocus([this](bool focus) { OnApplicationFocus(focus); });
    pauseId_ = p.appEvents.SubscribePause([this](bool paused) { OnApplicationPause(paused); });
    backId_ = p.appEvents.SubscribeBackKey([this] { backKeyDown_ = true; });
}

void GameManager::ReceivedLog(const dm::engine::platform::LogEntry& entry)
{
    using dm::engine::platform::LogType;
    if (entry.type != LogType::Error && entry.type != LogType::Exception)
    {
        return;
    }
    {
        std::lock_guard guard(reportsMutex_);
        reports_.push_back(entry);
    }
    if (services_.platform->mainThread.IsMainThread())
    {
        FlushLogReports();
        return;
    }
    // Crash tracking builds its event in the analytics facade's shared table: only on the main thread.
    dm::engine::scene::Ref<GameManager> self(this);
    Quillmere::Core::ThreadContextManager::Post(
        [self]
        {
            if (auto* gm = self.Get())
            {
                gm->FlushLogReports();
            }
        });
}

void GameManager::FlushLogReports()
{
    for (;;)
    {
        dm::engine::platform::LogEntry entry;
        {
            std::lock_guard guard(reportsMutex_);
            if (reports_.empty())
            {
                return;
            }
            entry = std::move(reports_.front());
            reports_.pop_front();
        }
        // The exception's name is what comes before the first colon, after the line's "[time][kind]" marks.
        std::string_view text = entry.text;
        while (text.starts_with('['))
        {
            const auto close = text.find(']');
            if (close == std::string_view::npos)
            {
                break;
            }
            text.remove_prefix(close + 1);
            while (text.starts_with(' '))
            {
                text.remove_prefix(1);
            }
        }
        const auto colon = text.find(':');
        const std::string name(colon == std::string_view::npos ? text : text.substr(0, colon));
        Quillmere::Core::TrackMgr::TrackAppException(entry.type == dm::engine::platform::LogType::Error, name,
                                                     entry.text, entry.stackTrace);
    }
}

void GameManager::SetGameState(GameEnum::GameState state)
{
    if (auto* gm = Live())
    {
        gm->lastState_ = gm->gameState_;
        gm->gameState_ = state;
    }
}

void GameManager::Unpause()
{
    if (auto* gm = Live())
    {
        gm->gameState_ = gm->lastState_;
    }
}

void GameManager::EnableDEBUG(bool enable)
{
    BDebug::Log(std::string("EnableDEBUG:") + (enable ? "True" : "False"));
    if (auto* go = debuggo.Get())
    {
        go->SetActive(enable);
    }
}

void GameManager::EnableEventSystem(bool enable)
{
    if (eventsystem != nullptr)
    {
        eventsystem->enabled = enable;
    }
}

bool GameManager::GetEventSystemState()
{
    return eventsystem != nullptr && eventsystem->enabled;
}

void GameManager::SetUICameraRenderTypeValue(int type)
{
    if (auto* camera = camera2D.Get())
    {
        camera->renderType = type == 0 ? dm::engine::render::CameraRenderType::Base
                                       : dm::engine::render::CameraRenderType::Overlay;
    }
}

void GameManager::ShowExitGameUI()
{
    if (auto* exit = exitgameui.Get())
    {
        exit->Show();
    }
}

void GameManager::AddLifecycler(ILifecycleApplication* listener)
{
    if (listener != nullptr && std::find(lifecycler.begin(), lifecycler.end(), listener) == lifecycler.end())
    {
        lifecycler.push_back(listener);
    }
}

void GameManager::RemoveLifecycler(ILifecycleApplication* listener)
{
    std::erase(lifecycler, listener);
}

void GameManager::QuitApplication()
{
    const auto listeners = std::exchange(lifecycler, {});
    for (auto* listener : listeners)
    {
        listener->Quit();
    }
    auto* gm = Live();
    if (gm != nullptr && gm->services_.startupPlatform != nullptr)
    {
        gm->services_.startupPlatform->ExitKillGame();
    }
}

void GameManager::SetLeftMinutes(int minutes)
{
    if (minutes < 1)
    {
        Util::ShowAlert(Util::FormatLocalizationWord("GAME_MAINTENANCE_INGAME_TXT2"));
        return;
    }
    Util::ShowAlert(Util::FormatLocalizationWord("GAME_MAINTENANCE_INGAME_TXT1", std::to_string(minutes)));
}

void GameManager::ToLoginState()
{
    HotvmMgr::InvokeILGameMethod("OnLoginState");
}

void GameManager::OnExitBattleState()
{
    HotvmMgr::InvokeILGameMethod("OnExitBattleState");
}

void GameManager::StartLoading()
{
    HotvmMgr::InvokeILGameMethod("StartLoading");
}

void GameManager::EndLoading(std::function<void()> callback)
{
    HotvmMgr::InvokeILGameMethod("EndLoading", callback ? std::any(std::move(callback)) : std::any());
}

float GameManager::GetPurchaseUSDValue(const std::string& productId)
{
    const std::any value = HotvmMgr::InvokeILGameFunc("GetPurchaseUSDValue", productId);
    if (!value.has_value())
    {
        return -1.0f;
    }
    return std::any_cast<float>(value);
}

void GameManager::OnDestroy()
{
    if (services_.platform != nullptr)
    {
        auto& p = *services_.platform;
        p.console.Unsubscribe(logHook_);
        p.appEvents.UnsubscribeFocus(focusId_);
        p.appEvents.UnsubscribePause(pauseId_);
        p.appEvents.UnsubscribeBackKey(backId_);
    }
    EventsManager::UnSubscrib(EventDefine::ENTER_GAME_MODULE_EVENT,
                              EventsManager::EventHandler::Bind<&GameManager::EnterGameModuleHandler>(this));
}

void GameManager::ResetStatics()
{
    stage2D = {};
    stage3D = {};
    camera2D = {};
    splashui = {};
    exitgameui = {};
    debuggo = {};
    eventsystem = nullptr;
    assetsInitializer = {};
    isEnterGame = false;
    lifecycler.clear();
    advertisingIdentifier.clear();
    currentModuleEvent = std::string();
    stageObserver_ = {};
    live_ = {};
}
