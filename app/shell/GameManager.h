#pragma once

#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/LogEntry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include "core/events/EventData.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::render
{
class Camera;
}
namespace dm::engine::ui
{
class EventSystem;
}
namespace Quillmere::UI
{
class ExitGameUI;
class IWindowTemplates;
class SplashUI;
}  // namespace Quillmere::UI
namespace Quillmere::Platform
{
class StartupPlatform;
}
namespace Drakmoor2::Network
{
class ConnectionFactory;
}
namespace Resvault
{
class AssetsInitializer;
class DownloadTransport;
}  // namespace Resvault
class LanguagePackage;

namespace GameEnum
{
enum class GameState : int
{
    Menu = 0,
    Playing = 1,
    Paused = 2,
    TransitionOut = 3,
    TransitionIn = 4,
    Loading = 5,
};
}  // namespace GameEnum

/// A listener to pause and quit (the connection managers, the match runner).
class ILifecycleApplication
{
public:
    virtual ~ILifecycleApplication() = default;
    virtual void OnPause(bool paused) = 0;
    virtual void Quit() = 0;
};

/// How long start-up waits for each outside answer before it asks the player (seconds of real time).
struct StartupTimeouts
{
    double assets = 30.0;        ///< the content loader getting ready
    double versionCheck = 30.0;  ///< the content server's manifest
    double channelInit = 30.0;   ///< the store and log-in channel's answer
};

/// What the scene root needs of its host. Pointers are not owned and outlive the shell.
struct ShellServices
{
    dm::engine::platform::Platform* platform = nullptr;
    Quillmere::Platform::StartupPlatform* startupPlatform = nullptr;
    Resvault::DownloadTransport* transport = nullptr;
    Drakmoor2::Network::ConnectionFactory* connections = nullptr;
    dm::engine::ui::EventSystem* eventSystem = nullptr;
    Quillmere::UI::IWindowTemplates* templates = nullptr;
    LanguagePackage* languages = nullptr;
    /// The localisation package reloads its term sources (after an update).
    std::function<void()> reloadTerms;
    /// Replaces the channel configuration's content server root when not empty.
    std::string contentRootOverride;
    /// Replaces the channel configuration's gateway when set.
    std::optional<std::pair<std::string, int>> gatewayOverride;
    /// The platform name the content server keeps its trees under.
    std::string contentPlatform = "Linux";
    /// The device id was made by this run (none was stored, or the stored one does not open), so no
    /// account made before is found by it; `deviceIdUnopened`: the stored one is kept, unopened.
    bool deviceIdCreated = false;
    bool deviceIdUnopened = false;
    StartupTimeouts timeouts;
};

/// The scene root: it walks the start-up road from wake-up to the lobby's log-in state, runs the
/// framework's per-frame loop, relays focus, pause and quit to every subsystem and reports engine errors
/// to crash tracking. Other code reaches its static members directly. Main thread, except the log hook.
class GameManager : public dm::engine::scene::Component
{
public:
    // Scene settings.
    bool showLog = false;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> DebugMono;

    static inline dm::engine::scene::Ref<dm::engine::scene::GameObject> stage2D;
    static inline dm::engine::scene::Ref<dm::engine::scene::GameObject> stage3D;
    static inline dm::engine::scene::Ref<dm::engine::render::Camera> camera2D;
    static inline dm::engine::scene::Ref<Quillmere::UI::SplashUI> splashui;
    static inline dm::engine::scene::Ref<Quillmere::UI::ExitGameUI> exitgameui;
    static inline dm::engine::scene::Ref<dm::engine::scene::GameObject> debuggo;
    static inline dm::engine::ui::EventSystem* eventsystem = nullptr;
    static inline dm::engine::scene::Ref<Resvault::AssetsInitializer> assetsInitializer;
    static inline bool isEnterGame = false;
    static inline std::vector<ILifecycleApplication*> lifecycler;
    static inline std::string advertisingIdentifier;

    /// Wakes the client: the road's first steps, in order (creation, enabling, the first frame's start).
    void Boot(ShellServices services);

    // Coarse state, read by nothing but kept.
    GameEnum::GameState gameState() const { return gameState_; }
    GameEnum::GameState lastState() const { return lastState_; }
    bool isPaused() const { return isPaused_; }
    static void SetGameState(GameEnum::GameState state);
    static void Unpause();

    static void OnEnterGameModuleEvent(std::string_view stage);
    /// None while a published stage was not a text.
    static const std::optional<std::string>& CurrentModuleEvent() { return currentModuleEvent; }
    /// Told of every stage as the shell takes it (a headless run prints them).
    static void SetStageObserver(std::function<void(const std::optional<std::string>&)> observer);

    static void EnableDEBUG(bool enable);
    static void EnableEventSystem(bool enable);
    static dm::engine::ui::EventSystem* CurrentEventSystem() { return eventsystem; }
    static bool GetEventSystemState();
    static void SetUICameraRenderTypeValue(int type);
    static void ShowExitGameUI();
    static void AddLifecycler(ILifecycleApplication* listener);
    static void RemoveLifecycler(ILifecycleApplication* listener);
    static void QuitApplication();
    static void SetLeftMinutes(int minutes);
    static void ToLoginState();
    static void OnExitBattleState();
    static void StartLoading();
    static void EndLoading(std::function<void()> callback = {});
    /// The lobby's price of a product in US dollars; -1 when it answers nothing. Throws
    /// std::bad_any_cast when it answers something that is not a float.
    static float GetPurchaseUSDValue(const std::string& productId);
    static bool IsRuntimeEditor() { return false; }
    /// The system-language name of a channel language number (10 English, 40 ChineseSimplified ...).
    static std::string LanguageName(int number);

    /// The engine reports focus and pause (the host's event pump, or a test).
    void OnApplicationFocus(bool focus);
    void OnApplicationPause(bool paused);
    /// The engine's log callback: errors and exceptions go to crash tracking on the main thread, in the
    /// order they arrived. Any thread.
    void ReceivedLog(const dm::engine::platform::LogEntry& entry);

    // Road steps others continue with.
    void GameInitTaskComplete();
    const ShellServices& Services() const { return services_; }
    /// The booted scene root, or null.
    static GameManager* Live() { return live_.Get(); }

    /// Forgets the statics (tests, a full restart).
    static void ResetStatics();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Awake_();
    void OnEnable_();
    void Start_();
    void FindSceneObjects();
    void LoadGameConfig();
    void LoadGameConfigSuccess();
    void RequestDeviceInfoBeforeGameStart();
    void ShowSplash();
    void GameInitialize();
    void InitAssets();
    void EnterGameModuleHandler(Quillmere::Core::EventData& ev);
    void RegisterLogReceivedHandler();
    void FlushLogReports();
    static void SetStage(std::optional<std::string> stage);

    ShellServices services_;
    GameEnum::GameState gameState_ = GameEnum::GameState::Menu;
    GameEnum::GameState lastState_ = GameEnum::GameState::Menu;
    bool isPaused_ = true;
    bool backKeyDown_ = false;
    /// Real time at the last frame, for the battle-server ping schedule.
    double pingClock_ = 0.0;
    bool booted_ = false;
    dm::engine::platform::AppEvents::Id focusId_ = 0;
    dm::engine::platform::AppEvents::Id pauseId_ = 0;
    dm::engine::platform::AppEvents::Id backId_ = 0;
    dm::engine::platform::LogConsole::HookId logHook_ = 0;
    std::mutex reportsMutex_;
    std::deque<dm::engine::platform::LogEntry> reports_;  // guarded by reportsMutex_

    static inline dm::engine::scene::Ref<GameManager> live_;
    static inline std::optional<std::string> currentModuleEvent = std::string();
    static inline std::function<void(const std::optional<std::string>&)> stageObserver_;
};
