#pragma once

#include "engine/fixmath/Fixed.h"

#include "core/flow/State.h"

namespace GamePlay
{

class Actor;
class ActorStateMachine;

/// An action state in three timed phases: preparation, cast, recover. A phase of length 0 is skipped.
class StateBase : public State
{
public:
    using Fixed = dm::engine::fixmath::Fixed;

    ActorStateMachine* machine = nullptr;
    Fixed preparationTimer;
    Fixed preparation;
    Fixed recoverTimer;
    Fixed recover;
    // Never-entered states report running.
    Fixed castTimer = Fixed::FromFloat(0.25f);
    Fixed cast;

    Actor* mOwner() const;
    bool isRunning() const;
    /// Called by subclasses in OnEnter before StateBase::OnEnter.
    void SetTimer(Fixed p, Fixed c, Fixed r);

    void OnEnter() override;
    /// Does not call the base state's update listeners.
    void OnUpdate(Fixed dt) override;

protected:
    virtual void OnPreparationing() {}
    virtual void OnCastStart();
    virtual void OnCasting() {}
    virtual void OnRecoverStart();
    virtual void OnRecovering() {}
    virtual void OnRecoverEnd() {}
};

}  // namespace GamePlay
