/*
 * Turns a player's entry into a level zone into a published event. Setup makes the zone the
 * contact listener of its collider's body, physics then reports entries to OnTriggerEnter, and
 * Call checks the event name and sends it by the route the battle engine offers.
 */
#include "battle/objects/TriggerZone.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Printable.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"

#include "battle/entity/BattleContext.h"
#include "battle/objects/MapObjectChecks.h"
#include "battle/world/BattleEngine.h"

namespace GamePlay
{

void TriggerZone::Setup()
{
    if (collider != nullptr && collider->Physics() != nullptr && collider->body)
    {
        collider->Physics()->SetListener(collider->body, this);
    }
}

void TriggerZone::OnDestroy()
{
    if (collider != nullptr && collider->Physics() != nullptr && collider->body)
    {
        // Physics holds a plain pointer to this zone, so it is cleared before the zone goes away.
        collider->Physics()->SetListener(collider->body, nullptr);
    }
}

void TriggerZone::Call()
{
    if (callEvent.empty())
    {
        return;
    }
    if (!IsAllowedTriggerEvent(callEvent))
    {
        BDebug::LogError("trigger zone " + dm::engine::text::Printable(GetGameObject().Name()) +
                         ": the event \"" + dm::engine::text::Printable(callEvent) +
                         "\" is not allowed; nothing published");
        return;
    }
    // Counts events that passed both tests, before a route is chosen.
    ++fired;
    World::BattleEngine& engine = BattleContext::Current().Slot<World::BattleEngine>();
    if (engine.coreBus)
    {
        if (para)
        {
            Quillmere::Core::EventsManager::Publish(callEvent, std::any(*para));
        }
        else
        {
            Quillmere::Core::EventsManager::Publish(callEvent);
        }
    }
    else if (engine.publish)
    {
        // This route takes the event name alone; para travels only with the core bus.
        engine.publish(callEvent);
    }
}

void TriggerZone::OnTriggerEnter(const dm::engine::physics::ContactEvent& event)
{
    // Contacts without the "Player" tag leave here, so they do not use up a zone that fires once.
    if (collider == nullptr || collider->Physics() == nullptr ||
        !collider->Physics()->CompareTag(event.other, "Player"))
    {
        return;
    }
    Call();
    // Does not depend on what Call did: an empty or refused event switches the zone off as well.
    if (IsOnce)
    {
        GetGameObject().SetActive(false);
    }
}

}  // namespace GamePlay
