/*
 * Counts an action state through its phases with three timers. OnEnter loads the preparation
 * timer, and the start methods each load the next one or pass straight on when its length is zero
 * or less, so a state whose three lengths are zero reaches OnRecoverEnd inside OnEnter. OnUpdate
 * tests the phases in order without else, so a phase that starts during a call is also stepped by
 * that call's dt.
 */
#include "battle/entity/StateBase.h"

#include "battle/entity/ActorStateMachine.h"

namespace GamePlay
{

Actor* StateBase::mOwner() const
{
    return machine ? machine->owner : nullptr;
}

bool StateBase::isRunning() const
{
    return preparationTimer > Fixed::Zero() || castTimer > Fixed::Zero() || recoverTimer > Fixed::Zero();
}

void StateBase::SetTimer(Fixed p, Fixed c, Fixed r)
{
    preparation = p;
    cast = c;
    recover = r;
}

void StateBase::OnEnter()
{
    State::OnEnter();
    preparationTimer = preparation;
    // Cleared before OnCastStart can run, because that call may load either timer and a re-entered
    // state may still hold old values.
    recoverTimer = Fixed::Zero();
    castTimer = Fixed::Zero();
    if (preparation <= Fixed::Zero())
    {
        OnCastStart();
    }
}

void StateBase::OnCastStart()
{
    castTimer = cast;
    if (cast <= Fixed::Zero())
    {
        OnRecoverStart();
    }
}

void StateBase::OnRecoverStart()
{
    recoverTimer = recover;
    if (recover <= Fixed::Zero())
    {
        OnRecoverEnd();
    }
}

void StateBase::OnUpdate(Fixed dt)
{
    if (preparationTimer > Fixed::Zero())
    {
        preparationTimer = Max(Fixed::Zero(), preparationTimer - dt);
        if (preparationTimer == Fixed::Zero())
        {
            OnCastStart();
        }
        else
        {
            OnPreparationing();
        }
    }
    if (castTimer > Fixed::Zero())
    {
        castTimer = Max(Fixed::Zero(), castTimer - dt);
        if (castTimer == Fixed::Zero())
        {
            OnRecoverStart();
        }
        else
        {
            OnCasting();
        }
    }
    if (recoverTimer > Fixed::Zero())
    {
        recoverTimer = Max(Fixed::Zero(), recoverTimer - dt);
        if (recoverTimer == Fixed::Zero())
        {
            OnRecoverEnd();
        }
        else
        {
            OnRecovering();
        }
    }
}

}  // namespace GamePlay
