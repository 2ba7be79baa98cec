/*
 * Gives every listed IAppearance operation an empty body, so a test view can override just the
 * calls it wants to observe. The base is virtual, so a view that also inherits IAppearance
 * virtually through another interface holds one shared copy of it.
 */
#pragma once

#include "battle/entity/IEntityWorld.h"

namespace GamePlay::Testing
{

/// A view that draws nothing and answers no entity: a test's own view overrides only what it records.
class QuietAppearance : public virtual IAppearance
{
public:
    void OnLateSimulate(dm::engine::fixmath::Fixed) override {}
    void DoUpdate(dm::engine::fixmath::Fixed) override {}
    void OnReset() override {}
    void PauseAnim(bool) override {}
    void SetActive(bool) override {}
    void Dispose() override {}
    void Initialize() override {}
    void ForceTransform() override {}
    void LoadModel(std::string_view, bool) override {}
    void SetModel(dm::engine::fixmath::FloatVector3, dm::engine::fixmath::FloatVector3) override {}
    void SetGhost(bool) override {}
    void SetStealth(bool) override {}
    void SetAnimFloat(std::string_view, float) override {}
    void SetAnimBool(std::string_view, bool) override {}
    void SetAnimInteger(std::string_view, int) override {}
    void SetAnimTrigger(std::string_view) override {}
    void ResetAnimTrigger(std::string_view) override {}
    void BeHit(dm::engine::fixmath::FloatVector2) override {}
    // Always null, so code going from this view back to an entity must handle having none.
    Entity* BoundEntity() const override { return nullptr; }
};

}  // namespace GamePlay::Testing
