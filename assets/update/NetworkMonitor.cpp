/*
 * Keeps one scene component that samples the device's reachability every sampleTime seconds and
 * calls onReachabilityChanged when a sample differs from the one before. Start takes the first
 * sample without reporting it, and Update compares from there on.
 */
#include "assets/update/NetworkMonitor.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

#include "core/pools/SceneWorld.h"
#include "core/time/TimeUtility.h"

namespace Resvault
{

NetworkMonitor* NetworkMonitor::Instance()
{
    static dm::engine::scene::Ref<NetworkMonitor> instance;
    static std::uint64_t generation = 0;
    // The generation first: a handle into a world that has gone must not be resolved at all.
    if (generation == Quillmere::Core::SceneWorld::Generation())
    {
        // The component may have been destroyed while its world lives on; a new one is then made
        // below.
        if (NetworkMonitor* alive = instance.Get())
        {
            return alive;
        }
    }
    dm::engine::scene::World& world = Quillmere::Core::SceneWorld::Get();
    dm::engine::scene::GameObject& go = world.CreateGameObject({.name = "NetworkMonitor"});
    world.DontDestroyOnLoad(go);
    NetworkMonitor& monitor = go.AddComponent<NetworkMonitor>();
    instance = &monitor;
    generation = Quillmere::Core::SceneWorld::Generation();
    return &monitor;
}

NetworkMonitor::Reachability NetworkMonitor::Read() const
{
    return device != nullptr ? device->InternetReachability() : Reachability::NotReachable;
}

void NetworkMonitor::Start()
{
    reachability = Read();
    _paused = false;
    _time = TimeUtility::RealtimeSeconds();
}

void NetworkMonitor::UnPause()
{
    // `reachability` is not read anew, so a change during the pause is reported by the first
    // sample after it.
    _paused = false;
    _time = TimeUtility::RealtimeSeconds();
}

void NetworkMonitor::Update()
{
    if (_paused)
    {
        return;
    }
    const double now = TimeUtility::RealtimeSeconds();
    if (now - _time < sampleTime)
    {
        return;
    }
    const Reachability current = Read();
    // The callback runs before the field is updated, so it can still read the old value there.
    if (current != reachability && onReachabilityChanged)
    {
        onReachabilityChanged(current);
    }
    reachability = current;
    _time = now;
}

}  // namespace Resvault
