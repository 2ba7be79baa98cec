#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace Gyrefist::Common::PlatformTools
{

/// The systems a build runs on.
enum class RuntimePlatform : std::int32_t
{
    WindowsPlayer,
    OSXPlayer,
    LinuxPlayer,
    Android,
    IPhonePlayer,
};

/// Shows its object only on the listed platforms (showOnlyOnPlatforms) or everywhere but on them.
class PlatformObjectHider : public dm::engine::scene::Component
{
public:
    /// This build's platform.
    static constexpr RuntimePlatform kRunning = RuntimePlatform::LinuxPlayer;

    bool showOnlyOnPlatforms = false;
    std::vector<RuntimePlatform> platforms;

    void Awake() override { ValidateObject(); }
    void ValidateObject();
};

}  // namespace Gyrefist::Common::PlatformTools
