#pragma once

#include "engine/fixmath/Fixed.h"

#include <typeinfo>

/// A state of a `StateMachine`, stepped with the caller's fixed-point time step.
class IState
{
public:
    virtual ~IState() = default;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
    /// Whether this state may be left for a state of class `targetState`.
    virtual bool Dispose(const std::type_info& targetState) = 0;
    virtual void OnUpdate(dm::engine::fixmath::Fixed deltaTime) = 0;
};

/// Abstract root of the state classes.
class BaseState : public IState
{
};
