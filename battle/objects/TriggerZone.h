#pragma once

#include "engine/physics/ContactListener.h"

#include "battle/level/LevelObjects.h"

namespace GamePlay
{

/// A level's trigger zone: a "Player" collider that enters it publishes the zone's event (with its
/// text payload when it has one) for the match and the lobby; a zone set to fire once then switches
/// its object off. Only allowed events are published (IsAllowedTriggerEvent); others are logged.
class TriggerZone : public ScriptAPI::ScriptCallMono, public dm::engine::physics::ContactListener
{
public:
    /// How often it published.
    int fired = 0;

    /// Takes the contacts of its collider.
    void Setup();
    /// Publishes the event; nothing for an empty one.
    void Call();
    void OnTriggerEnter(const dm::engine::physics::ContactEvent& event) override;

protected:
    void OnDestroy() override;
};

}  // namespace GamePlay
