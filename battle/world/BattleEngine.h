#pragma once

#include "engine/loop/FrameLoop.h"
#include "engine/loop/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include "core/util/FixedStep.h"
#include "core/util/GameOptions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace GamePlay::World
{

/// What the battle session asks of the lobby and the screen around it: the loading screen, the lobby's
/// battle state, the window history and the dialogs the session opens itself. Every call but
/// DestroyPooledObjects does nothing by default (a headless host needs none of them).
class IBattleSessionHost
{
public:
    virtual ~IBattleSessionHost() = default;
    virtual void StartLoading() {}
    virtual void EndLoading() {}
    virtual void OnExitBattleState() {}
    /// 0 base, 1 overlay.
    virtual void SetUICameraRenderTypeValue(int /*value*/) {}
    /// The window history steps back on the dialog layer (an empty window name).
    virtual void WindowBack() {}
    /// Opens "Battle/PauseUI" on the dialog layer, not closing others.
    virtual void OpenPauseDialog() {}
    /// The one-button box with the localised text of `key`; the button runs `onClick`.
    virtual void MessageBoxOneBtn(std::string_view /*key*/, std::function<void()> onClick)
    {
        if (onClick)
        {
            onClick();
        }
    }
    /// The scene-object pools let go of everything; unused assets are unloaded. By default the
    /// scene-object pool of the bound world is torn down (nothing without a world).
    virtual void DestroyPooledObjects();
};

/// The engine the battle runs on: its frame loop (time scale, fixed step, tasks and tweens), the scene
/// graph holding "GameScene" and the host around the session. A context slot the battle host fills
/// (BattleContext::Current().Slot<BattleEngine>()); without a loop the battle still steps when driven
/// by hand and keeps its time scale here.
struct BattleEngine
{
    dm::engine::loop::FrameLoop* loop = nullptr;
    dm::engine::scene::SceneManager* scenes = nullptr;
    /// The world "GameScene" is loaded in when it is not the loop's (the lobby loads it into the
    /// process's scene world before the battle is set up); `scenes` must work on the same world.
    dm::engine::scene::World* sceneWorld = nullptr;
    IBattleSessionHost* host = nullptr;
    /// Server time in milliseconds since 1970 (the pause counters); TimeTool::ServerMillisec when empty.
    std::function<std::int64_t()> serverClock;
    /// The session talks to the lobby on the process's core bus (subscriptions and publishes); only the
    /// main thread's battle may. Other hosts call the handlers and observe `publish` themselves.
    bool coreBus = false;
    /// Where the session's events ("Battle.World.Pause", ...) go instead of the core bus.
    std::function<void(std::string_view key)> publish;
    /// The player's options (the settings' record); the stored "setting_main_tb" when empty, the
    /// defaults when none is stored.
    std::function<Role::GameOptions()> playerOptions;
    Role::GameOptions PlayerOptions() const;

    static constexpr std::string_view kGameScene = "GameScene";

    IBattleSessionHost& Host() { return host != nullptr ? *host : none_; }
    float TimeScale() const { return loop != nullptr ? loop->TimeScale() : timeScale_; }
    void SetTimeScale(float scale)
    {
        timeScale_ = scale < 0.0f ? 0.0f : scale;
        if (loop != nullptr)
        {
            loop->SetTimeScale(scale);
        }
    }
    /// The engine's fixed step in seconds; the battle step when there is no loop.
    double FixedStep() const { return loop != nullptr ? loop->FixedStep() : fixedStep_; }
    void SetFixedStep(double seconds)
    {
        fixedStep_ = seconds;
        if (loop != nullptr)
        {
            loop->SetFixedStep(seconds);
        }
    }
    /// The scaled time of the last fixed step and of this frame, and this frame's unscaled delta.
    double FixedTime() const { return loop != nullptr ? loop->GetWorld().Time().fixedTime : 0.0; }
    double FrameTime() const { return loop != nullptr ? loop->GetWorld().Time().time : 0.0; }
    float UnscaledDelta() const { return loop != nullptr ? loop->GetWorld().Time().unscaledDeltaTime : 0.0f; }
    /// This frame's scaled delta, what the battle's frame-stepped tasks advance by; 0 without a loop.
    float ScaledDelta() const { return loop != nullptr ? loop->GetWorld().Time().deltaTime : 0.0f; }
    std::int64_t ServerMillisec() const;
    bool HasGameScene() const
    {
        const dm::engine::scene::World* world =
            sceneWorld != nullptr ? sceneWorld : (loop != nullptr ? &loop->GetWorld() : nullptr);
        return world != nullptr && world->FindScene(kGameScene) != nullptr;
    }

private:
    IBattleSessionHost none_;
    float timeScale_ = 1.0f;
    double fixedStep_ = static_cast<double>(dm::core::kFixedStepSeconds);
};

}  // namespace GamePlay::World
