#pragma once

#include "core/flow/StateMachine.h"

#include "battle/entity/StateBase.h"

#include <memory>
#include <string_view>

namespace GamePlay
{

/// The action-state machine of one actor; the states it makes link back to it.
class ActorStateMachine : public StateMachine
{
public:
    Actor* owner = nullptr;

    void SetOwer(Actor* actor) { owner = actor; }

    /// The short class name the current state is stored under; empty without one.
    std::string_view CurrentStateName() const
    {
        if (currentState && states)
        {
            for (const auto& [name, state] : *states)
            {
                if (state == currentState)
                {
                    return name;
                }
            }
        }
        return {};
    }

    template <typename T>
    std::shared_ptr<T> CreatState()
    {
        auto state = StateMachine::CreatState<T>();
        if constexpr (std::is_base_of_v<StateBase, T>)
        {
            state->machine = this;
        }
        return state;
    }

    /// Made on first use, reused afterwards.
    template <typename T>
    std::shared_ptr<T> GetState()
    {
        if (auto state = StateMachine::GetState<T>())
        {
            return state;
        }
        return CreatState<T>();
    }

    /// Makes each state ahead of its first use, so that a first death or dash in play allocates nothing.
    template <typename... Ts>
    void Prepare()
    {
        (GetState<Ts>(), ...);
    }

    using StateMachine::EnterState;
    template <typename T>
    void EnterState()
    {
        if (!isEnabled)
        {
            return;
        }
        EnterState(std::static_pointer_cast<IState>(GetState<T>()));
    }
};

}  // namespace GamePlay
