#pragma once

#include "battle/entity/IComponent.h"

namespace GamePlay
{

/// Base of every component. The interface's Init, Reset and Dispose are the overridable ones.
class Component : public IComponent
{
public:
    IGameobject* go() const override { return _go; }
    bool enabel() const override { return _enable; }
    /// A real change runs OnEnable or OnDisable.
    void enabel(bool value) override;
    /// Owner set and enabled directly, without OnEnable.
    void Init(IGameobject* igo) override;
    void Reset() override {}
    void Update(dm::engine::fixmath::Fixed dt) override;
    void Simulate(dm::engine::fixmath::Fixed dt) override;
    /// Disabled (OnDisable when it was enabled), then the owner cleared.
    void Dispose() override;

protected:
    virtual void OnEnable() {}
    virtual void OnUpdate(dm::engine::fixmath::Fixed) {}
    virtual void OnSimulate(dm::engine::fixmath::Fixed) {}
    virtual void OnDisable() {}

    IGameobject* _go = nullptr;
    bool _enable = false;
};

}  // namespace GamePlay
