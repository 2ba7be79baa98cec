#pragma once

#include "core/flow/StateMachine.h"

#include "battle/ai/AIStateEnum.h"

#include <array>
#include <memory>

namespace GamePlay
{

class PlayerAI;
class PlayerAIStateMachine;

/// Base of the nine bot states: a shared state that knows its machine and, through it, its brain.
class PlayerAIState : public State
{
public:
    PlayerAIStateMachine* owerMachine = nullptr;
    PlayerAI& owerAI() const;
    virtual AIStateEnum::AIState Kind() const = 0;

    void OnEnter() override { State::OnEnter(); }
    /// Steps the state with the frame's float seconds.
    void OnUpdate(dm::engine::fixmath::Fixed deltaTime) override;

protected:
    virtual void Update(float /*dt*/) {}
};

/// The bot's state machine: the shared machine plus its brain. The nine states are kept in a table of
/// their own, made with the machine, so that switching to a state never entered before allocates nothing.
class PlayerAIStateMachine final : public StateMachine
{
public:
    PlayerAI* owerAI = nullptr;

    PlayerAIStateMachine();
    void SetOwerData(PlayerAI* brain) { owerAI = brain; }

    using StateMachine::EnterState;
    template <typename T>
    void EnterState()
    {
        if (!Enters<T>())
        {
            return;
        }
        auto& slot = states_[static_cast<std::size_t>(T::kState)];
        if (!slot)
        {
            slot = std::make_shared<T>();
        }
        // Known to be a bot state: no cast to tell.
        EnterBotState(static_cast<T&>(*slot), slot);
    }
    /// Refuses (with a logged error) a state that is not a bot state.
    void EnterState(std::shared_ptr<IState> state) override;

    template <typename T>
    bool InState() const
    {
        return currentState != nullptr &&
               currentState.get() == states_[static_cast<std::size_t>(T::kState)].get();
    }
    /// Whether EnterState<T> goes further: the machine is enabled and T is not already the current state
    /// (its own class again the shared machine would refuse, and nothing is asked to tell).
    template <typename T>
    bool Enters() const
    {
        return isEnabled && !InState<T>();
    }
    /// The current bot state, or none.
    const PlayerAIState* Current() const { return static_cast<const PlayerAIState*>(currentState.get()); }
    /// The current state as a T, or none.
    template <typename T>
    T* CurrentAs()
    {
        return InState<T>() ? static_cast<T*>(currentState.get()) : nullptr;
    }
    /// The state left at the last switch is a T.
    template <typename T>
    bool LastStateIs() const
    {
        return lastState != nullptr && lastState.get() == states_[static_cast<std::size_t>(T::kState)].get();
    }

private:
    template <typename T>
    void Make()
    {
        states_[static_cast<std::size_t>(T::kState)] = std::make_shared<T>();
    }

    std::array<std::shared_ptr<IState>, 9> states_{};
    void EnterBotState(PlayerAIState& bot, const std::shared_ptr<IState>& state);
};

/// Standing still and facing the target.
class AiIdle : public PlayerAIState
{
public:
    static constexpr AIStateEnum::AIState kState = AIStateEnum::AIState::Idle;
    AIStateEnum::AIState Kind() const override { return kState; }
    void OnEnter() override;
    void OnExit() override;

protected:
    void Update(float dt) override;
};

/// Roaming to random points.
class AiWandering : public PlayerAIState
{
public:
    static constexpr AIStateEnum::AIState kState = AIStateEnum::AIState::Wandering;
    AIStateEnum::AIState Kind() const override { return kState; }
    void OnEnter() override;
    void OnExit() override;

protected:
    void Update(float dt) override;
};

/// Going to a desirable object (a dropped disc, a pickup, a fallen team-mate).
class AiCollecting : public PlayerAIState
{
public:
    static constexpr AIStateEnum::AIState kState = AIStateEnum::AIState::Collecting;
    AIStateEnum::AIState Kind() const override { return kState; }
    void OnEnter() override;
    void OnExit() override;
    bool DashTowardsDroppedDisc();
    void ApproachTargetFromNewAngle();

protected:
    void Update(float dt) override;
};

/// Chasing and striking the victim.
class AiAttacking : public PlayerAIState
{
public:
    static constexpr AIStateEnum::AIState kState = AIStateEnum::AIState::Attacking;
    AIStateEnum::AIState Kind() const override { return kState; }
    void OnEnter() override;
    void OnExit() override;
    bool TryToAttack();

protected:
    void Update(float dt) override;
};

/// Running from the threat.
class AiFleeing : public PlayerAIState
{
public:
    static constexpr AIStateEnum::AIState kState = AIStateEnum::AIState::Fleeing;
    AIStateEnum::AIState Kind() const override { return kState; }
    void OnEnter() override;
    void OnExit() override;
    void SetFleeingPosition();

protected:
    void Update(float dt) override;
};

/// A detour, back to the previous state when its path ends.
class AiDiverting : public PlayerAIState
{
public:
    static constexpr AIStateEnum::AIState kState = AIStateEnum::AIState::Diverting;
    AIStateEnum::AIState Kind() const override { return kState; }
    void OnEnter() override;
    void OnExit() override;

protected:
    void Update(float dt) override;
};

/// Holding the throw button while the bot's discs are out.
class AiRetrieving : public PlayerAIState
{
public:
    static constexpr AIStateEnum::AIState kState = AIStateEnum::AIState::Retrieving;
    AIStateEnum::AIState Kind() const override { return kState; }
    void OnEnter() override;
    void OnExit() override;

protected:
    void Update(float dt) override;
};

/// Walking up to a switch and striking it.
class AiFlickingSwitch : public PlayerAIState
{
public:
    static constexpr AIStateEnum::AIState kState = AIStateEnum::AIState::FlickingSwitch;
    AIStateEnum::AIState Kind() const override { return kState; }
    void OnEnter() override;
    void OnExit() override;
    bool TryToHitSwitch();

protected:
    void Update(float dt) override;
};

/// No behaviour of its own while the hero is down.
class AiDead : public PlayerAIState
{
public:
    static constexpr AIStateEnum::AIState kState = AIStateEnum::AIState::Dead;
    AIStateEnum::AIState Kind() const override { return kState; }
    void OnEnter() override;
    void OnExit() override;

protected:
    void Update(float dt) override;
};

}  // namespace GamePlay
