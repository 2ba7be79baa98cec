/*
 * Advances the battle clocks and works out the engine time scale. OnSimulate feeds the fixed-point
 * clock, while Update feeds the real-time one and rebuilds the scale from the shared timers. The
 * effect methods mostly just set those timers and durations, and the next update in an active
 * state applies them. Later writes win: the target scale first, then slow motion, then a freeze.
 */
#include "battle/world/TimeKeeper.h"

#include "core/util/Easing.h"

#include "battle/entity/BattleContext.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleManager.h"

#include <algorithm>

using GamePlay::World::BattleEngine;

TimeKeeper::TimeKeeper(GamePlay::BattleContext& context) : context_(context)
{
    context.Slot<BattleEngine>();
}

TimeKeeper* TimeKeeper::instance()
{
    return &GamePlay::BattleContext::Current().Slot<TimeKeeper>();
}

float TimeKeeper::EngineTimeScale() const
{
    return context_.Slot<BattleEngine>().TimeScale();
}

void TimeKeeper::SetEngineTimeScale(float scale)
{
    context_.Slot<BattleEngine>().SetTimeScale(scale);
}

void TimeKeeper::OnSimulate(dm::engine::fixmath::Fixed dt)
{
    timeCounter += dt;
}

void TimeKeeper::Update(float unscaledDelta)
{
    unscaledTimeCounter += unscaledDelta;
    const GamePlay::BattleState state = BattleManager::instance()->gameState();
    if (state == GamePlay::BattleState::Playing || state == GamePlay::BattleState::Transition ||
        state == GamePlay::BattleState::WaitEnd)
    {
        UpdateTimeScale(unscaledDelta);
    }
}

void TimeKeeper::UpdateTimeScale(float unscaledDelta)
{
    // Each pass starts from the normal speed, so a scale set elsewhere lasts only until this runs
    // again.
    SetEngineTimeScale(targetScale);
    const float total = slowMoInDur + slowMoHoldDur + slowMoOutDur;
    // Idle is a timer at the largest float, which no total exceeds.
    if (slowMoTimer < total)
    {
        slowMo = true;
        slowMoTimer += unscaledDelta;
        const float t = slowMoTimer;
        float w = 0.0f;
        if (t < slowMoInDur)
        {
            slowMoState = "Lerp In";
            w = Easing::EaseOut(std::clamp(t / slowMoInDur, 0.0f, 1.0f));
        }
        else if (t < slowMoInDur + slowMoHoldDur || slowMoIsLockedIn)
        {
            slowMoState = "Hold";
            w = 1.0f;
        }
        else
        {
            slowMoState = "Lerp Out";
            const float out = slowMoOutDur > 0.0f ? (t - slowMoHoldDur - slowMoInDur) / slowMoOutDur : 1.0f;
            w = Easing::EaseIn(1.0f - std::clamp(out, 0.0f, 1.0f));
        }
        w = std::clamp(w, 0.0f, 1.0f);
        // A blend by weight: with target 1 and slow 0.2, w = 0.5 gives 0.6.
        SetEngineTimeScale(targetScale + (slowScale - targetScale) * w);
    }
    else if (slowMo && !slowMoIsLockedIn)
    {
        StopSlowMo();
    }
    // Runs on unscaled time, since scaled time stands still at 0. A freeze of 0.05 s at 0.02 s a
    // frame holds three frames, and the fourth restores the saved scale.
    if (freezeTimer > 0.0f)
    {
        freezeFrame = true;
        freezeTimer -= unscaledDelta;
        SetEngineTimeScale(0.0f);
    }
    else if (freezeFrame)
    {
        freezeFrame = false;
        SetEngineTimeScale(lastTimeScale);
    }
}

void TimeKeeper::PauseTime()
{
    const float scale = EngineTimeScale();
    // A second pause finds 0 and keeps the saved scale, so resuming does not restore 0.
    if (scale != 0.0f)
    {
        lastTimeScale = scale;
    }
    SetEngineTimeScale(0.0f);
}

void TimeKeeper::UnPauseTime()
{
    SetEngineTimeScale(lastTimeScale);
}

void TimeKeeper::SlowMoEffect(float holdDuration, float inDuration, float slowScale_, bool forceSlowMo)
{
    if ((!enableSlowMo && !forceSlowMo) || slowMoIsLockedIn)
    {
        return;
    }
    // The minimum keeps a new effect from speeding up a battle that is already slower.
    slowScale = std::min(slowScale_, EngineTimeScale());
    if (!slowMo)
    {
        slowMoTimer = 0.0f;
        slowMoInDur = inDuration;
        slowMoHoldDur += holdDuration;
        slowMoOutDur = holdDuration;
        return;
    }
    slowMoOutDur = holdDuration;
    // Late in the hold the effect restarts at the hold's beginning; earlier it is only lengthened.
    // With in 0.5, hold 2 and a new hold of 2, the limit is 2.2: a timer at 2.3 returns to 0.5
    // with hold 1.2, one at 1.0 gets hold 2.4.
    if (slowMoTimer > slowMoInDur + 0.85f * slowMoHoldDur)
    {
        slowMoTimer = slowMoInDur;
        slowMoHoldDur = 0.6f * holdDuration;
    }
    else
    {
        slowMoHoldDur += 0.2f * holdDuration;
    }
}

void TimeKeeper::SlowMoTimeWarp(float holdDuration, float inDuration, float outDuration, float /*slowScale_*/)
{
    if (slowMoIsLockedIn)
    {
        return;
    }
    slowMoTimer = inDuration + outDuration + holdDuration;
    slowMoInDur = inDuration;
    slowMoHoldDur = inDuration + outDuration + holdDuration;
    slowMoOutDur = outDuration;
}

void TimeKeeper::EndGoldenDiscRound()
{
    SlowMoEffect(10.0f, 0.5f, 0.2f, true);
    // Locked after the call, because SlowMoEffect returns at once when the lock is set.
    slowMoIsLockedIn = true;
}

void TimeKeeper::EndMatch()
{
    SlowMoEffect(10.0f, 0.5f, 0.015f, true);
    slowMoIsLockedIn = true;
}

void TimeKeeper::StopSlowMo()
{
    slowMoTimer = std::numeric_limits<float>::max();
    slowMo = false;
    slowMoIsLockedIn = false;
    slowMoInDur = 0.0f;
    slowMoHoldDur = 0.0f;
    slowMoOutDur = 0.0f;
    SetEngineTimeScale(targetScale);
}

void TimeKeeper::SetTimeScale(float scale)
{
    // Stopping writes targetScale to the engine, so the requested scale must be set after it.
    StopSlowMo();
    SetEngineTimeScale(scale);
}

void TimeKeeper::ResetTimeScale()
{
    StopSlowMo();
    slowScale = 0.2f;
    targetScale = 1.0f;
    SetEngineTimeScale(1.0f);
}

void TimeKeeper::FreezeFrame(float duration)
{
    if (!freezeFramesEnabled)
    {
        return;
    }
    lastTimeScale = EngineTimeScale();
    freezeTimer = duration;
}
