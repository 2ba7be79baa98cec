#pragma once

#include "engine/platform/DeviceInfo.h"

#include <functional>

namespace Quillmere::UI
{

/// The device's screen as the widgets read it (size, safe area, orientation). The host points it at
/// its device; without one it is the start-up screen of AppConfig, all of it safe.
class UiScreen
{
public:
    static void SetSource(std::function<dm::engine::platform::ScreenMetrics()> source);
    static dm::engine::platform::ScreenMetrics Metrics();
};

}  // namespace Quillmere::UI
