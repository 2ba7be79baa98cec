#pragma once

#include "engine/fixmath/Fixed.h"

#include <limits>
#include <optional>
#include <string>

namespace GamePlay
{
class BattleContext;
}

/// The battle clock and the owner of the engine time scale: a fixed-point battle time that grows by one
/// step per logic step, and each rendered frame the scale for normal speed, pause, slow motion with
/// eased phases and freeze frames. The scale changes how many steps run per real second, never their
/// length. One per battle context (instance()); main thread of the battle.
class TimeKeeper
{
public:
    explicit TimeKeeper(GamePlay::BattleContext& context);

    /// The calling thread's battle clock.
    static TimeKeeper* instance();

    float lastTimeScale = 1.0f;
    float freezeTimer = 0.0f;
    bool freezeFrame = false;
    float targetScale = 1.0f;
    float slowMoTimer = std::numeric_limits<float>::max();
    float slowScale = 0.2f;
    float slowMoInDur = 0.0f;
    float slowMoHoldDur = 0.0f;
    float slowMoOutDur = 0.0f;
    bool slowMo = false;
    bool slowMoIsLockedIn = false;
    bool dramaEnabled = false;
    float dramaCooldown = 0.0f;
    float dramaCooldownDur = 2.0f;
    bool timeFrozen = false;
    dm::engine::fixmath::Fixed timeCounter;
    float unscaledTimeCounter = 0.0f;
    /// "Lerp In", "Hold", "Lerp Out"; none before the first effect.
    std::optional<std::string> slowMoState;

    /// The player's options (the settings record's enableSlowMo and freezeFramesEnabled), read from
    /// BattleEngine::PlayerOptions each time a world is made.
    bool enableSlowMo = true;
    bool freezeFramesEnabled = true;

    float CurrentTime() const { return timeCounter.ToFloat(); }
    dm::engine::fixmath::Fixed TimeSince(dm::engine::fixmath::Fixed time) const { return timeCounter - time; }
    float CurrentTimeUnscaled() const { return unscaledTimeCounter; }
    float TimeSinceUnscaled(float time) const { return unscaledTimeCounter - time; }

    /// Each logic step: the battle time grows by the step.
    void OnSimulate(dm::engine::fixmath::Fixed dt);
    /// Each rendered frame, with the frame's unscaled delta: the real-time counter, then (in Playing,
    /// Transition and WaitEnd only) the time-scale update.
    void Update(float unscaledDelta);

    void PauseTime();
    void UnPauseTime();
    void SlowMoEffect(float holdDuration, float inDuration, float slowScale_, bool forceSlowMo);
    void SlowMoTimeWarp(float holdDuration, float inDuration, float outDuration, float slowScale_);
    void EndGoldenDiscRound();
    void EndMatch();
    void StopSlowMo();
    void SetTimeScale(float scale);
    void ResetTimeScale();
    void FreezeFrame(float duration);

    /// The engine's time scale (BattleEngine of the context).
    float EngineTimeScale() const;

private:
    void SetEngineTimeScale(float scale);
    void UpdateTimeScale(float unscaledDelta);

    GamePlay::BattleContext& context_;
};
