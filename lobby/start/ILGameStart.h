#pragma once

#include "engine/module/ModuleClass.h"

#include "core/events/EventData.h"

#include "lobby/base/define/ILState.h"
#include "lobby/base/window/ILSubscriber.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dm::engine::module
{
class ModuleDomain;
}
namespace dm::lobby::tables
{
class ProductCodes;
}
namespace dm::engine::scene
{
class GameObject;
}

namespace Quillmere::Core
{

/// The lobby's start object, "Quillmere.Core.ILGameStart": the core creates it by name once the lobby
/// module is loaded and reaches it only by operation name. It installs the lobby's asset-name resolvers
/// and message factory, initialises the lobby's tools and feature systems in a fixed order, owns the
/// three game states and is the one place the current state changes. Main thread.
class ILGameStart : public dm::engine::module::ModuleObject, public Quillmere::UI::ILSubscriber
{
public:
    static constexpr std::string_view kClassName = "Quillmere.Core.ILGameStart";

    ILGameStart();
    ~ILGameStart() override;

    static ILGameStart* Instance() { return _instance; }

    // Called by the core by name.
    /// The start-up sequence; answers why the lobby cannot start (its tables damaged), empty when it did.
    std::string Init();
    void OnLoginState();
    void OnExitBattleState();
    void StartLoading();
    void EndLoading(std::function<void()> callback);
    /// The product's price in US dollars, -1 for a code no commodity sells.
    float GetPurchaseUSDValue(std::string productId);
    void OnApplicationPause(bool /*paused*/) {}

    // Called by lobby code.
    void ChangeGameState(ILGameState state, bool force = false);
    /// -1 before the first switch.
    int GetGameState() const { return curGameState; }
    ILState* State(ILGameState state) const;
    static void FreezeGameHall();
    static void FreezeGameState();
    static void UnFreezeGameState();
    void OnReciveModulesDataComplete();
    void OnHallState();
    void OnLoginStateForce();
    /// Every feature system's clean-up, in registration order, then the registry is empty.
    void OnCleanSystems();
    const std::string& LastViewName() const { return last_view_name; }

    /// The analytics name of a log-in kind.
    static std::string GetTrackLoginType(int loginType);

    /// What the log-out needs of the account record and the platform; the player profile and the
    /// platform layer fill it. Empty slots: an account of login type 0 (nothing to log out from).
    struct AccountAccess
    {
        std::function<int()> lastLoginType;
        /// The token is a secret: it reaches analytics only in its one-way form.
        std::function<std::string()> accountToken;
        /// Stores login type 0 and the empty token in the account record.
        std::function<void()> forget;
        std::function<void(int loginType)> platformLoginOut;
    };
    static inline AccountAccess account;

    /// The operator console's text commands and panel bindings (development builds only).
    void GMOperate(std::string text);
    void GMInit(dm::engine::scene::GameObject* panel);
    void GMAddEvent();

    /// Registers the class and its named operations in a module domain.
    static void Define(dm::engine::module::ModuleDomain& domain);

protected:
    /// The feature systems' Init, in their fixed order.
    virtual void InitModuleSystem();
    /// The three states, by ILGameState, once Init has made them.
    std::array<std::unique_ptr<ILState>, 3>& States() { return _gamestates; }

private:
    void InitMgrTools();
    /// Fills the log-out's account slots and the log-in road's entry into the game.
    void InstallAccountAccess();
    void OnLoginQuitHandler(EventData& ev);
    void OnNetReconnectHandler(EventData& ev);
    void OnNetReconnectMaxTimes(EventData& ev);
    void OnMaskLoadingShow(EventData& ev);
    void OnMaskLoadingHide(EventData& ev);
    void OnOpenGMUIHandler(EventData& ev);
    void OnOpenUIHandler(EventData& ev);
    void OnSubscribe(bool on) override;

    static inline ILGameStart* _instance = nullptr;
    std::array<std::unique_ptr<ILState>, 3> _gamestates;
    int curGameState = -1;
    std::string last_view_name = "null";
    std::unique_ptr<dm::lobby::tables::ProductCodes> products_;
};

}  // namespace Quillmere::Core
