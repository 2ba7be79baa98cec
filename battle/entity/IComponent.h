#pragma once

#include "engine/fixmath/Fixed.h"

namespace GamePlay
{

class IGameobject;

/// A component of an entity or of the world.
class IComponent
{
public:
    virtual ~IComponent() = default;

    virtual IGameobject* go() const = 0;
    virtual bool enabel() const = 0;
    virtual void enabel(bool value) = 0;
    virtual void Init(IGameobject* igo) = 0;
    virtual void Reset() = 0;
    virtual void Update(dm::engine::fixmath::Fixed dt) = 0;
    virtual void Simulate(dm::engine::fixmath::Fixed dt) = 0;
    virtual void Dispose() = 0;
};

}  // namespace GamePlay
