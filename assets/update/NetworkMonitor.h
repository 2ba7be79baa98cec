#pragma once

#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Component.h"

#include <functional>

namespace Resvault
{

/// Looks at the device's reachability twice a second and reports each change. Main thread only.
class NetworkMonitor : public dm::engine::scene::Component
{
public:
    using Reachability = dm::engine::platform::Reachability;

    /// The device the monitor asks; set by the host before the monitor starts.
    static inline const dm::engine::platform::DeviceInfo* device = nullptr;

    /// The one monitor, on the object "NetworkMonitor" (kept across scene loads), made on first use.
    static NetworkMonitor* Instance();

    std::function<void(Reachability)> onReachabilityChanged;
    Reachability reachability = Reachability::NotReachable;
    double sampleTime = 0.5;

    void Pause() { _paused = true; }
    void UnPause();

    void Start() override;
    void Update() override;

private:
    Reachability Read() const;
    double _time = 0.0;
    bool _paused = false;
};

}  // namespace Resvault
