#pragma once

#include "engine/physics/PhysicsHandles.h"

#include "battle/combat/powerups/Doppelganger.h"

namespace GamePlay
{

/// A clone with a body: a kinematic circle on the actor layer that follows it, gone with it. The
/// clone's own step (its aim and throw) is its brain.
class DoppelgangerEntity : public Doppelganger
{
public:
    dm::engine::physics::BodyHandle body;

    ~DoppelgangerEntity() override;
    /// The body and its collider at the clone's place, with that radius; false when the physics refuses.
    bool MakeBody(float radius);
    void Dispose() override;

protected:
    void OnSimulate(Fixed dt) override;

private:
    void SyncBody();
    void DropBody();
};

}  // namespace GamePlay
