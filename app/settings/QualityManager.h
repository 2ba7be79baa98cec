#pragma once

#include "core/pools/Singleton.h"
#include "core/util/GameOptions.h"

#include <map>
#include <string>

namespace dm::engine::platform
{
class DeviceInfo;
class Clock;
}  // namespace dm::engine::platform

/// The engine's quality settings as the quality manager last set them. There is no GPU on a headless
/// run, so they are recorded for whatever renders (and for tests); the target frame rate drives the
/// frame pacing of a windowed run.
struct EngineQuality
{
    int targetFrameRate = 60;
    int pixelLightCount = 1;
    bool anisotropicFiltering = false;
    int antiAliasing = 0;
    bool hardShadowsOnly = true;
    bool realtimeReflectionProbes = false;
    int vSyncCount = 0;
    int masterTextureLimit = 0;
    float resolutionScalingFixedDPIFactor = 1.0f;
    bool softParticles = true;
    float renderSizeRate = 1.0f;
    int screenWidth = 0;
    int screenHeight = 0;
    bool fullScreen = true;
};

/// Turns the frame and graphics levels into engine settings, and recommends levels for a device from
/// the performance table. Main thread.
class QualityManager : public Singleton<QualityManager>
{
public:
    using FrameQualityType = Role::FrameQualityType;
    using GraphicsQualityType = Role::GraphicsQualityType;

    /// Where the device facts and the screen's refresh rate come from (not owned).
    void Bind(const dm::engine::platform::DeviceInfo* device, const dm::engine::platform::Clock* clock);

    /// Frame Low; graphics Hight unless the device is in the performance table and counts as weak there.
    void Recommend(FrameQualityType& frame, GraphicsQualityType& graphics);
    /// The frame rate for the level on this screen: Hight 144 → 72, 120 → 60, else the refresh rate;
    /// the others 144 → 48, else 30.
    void SetFrame(FrameQualityType level);
    void SetGraphics(GraphicsQualityType level);
    void SetRenderScreenSizeRate(float rate);

    /// The frame-rate rule alone.
    static int FrameRateFor(FrameQualityType level, int refreshRate);

    const EngineQuality& Engine() const { return engine_; }
    /// The performance rows by graphics device name (the later row of a repeated name).
    const std::map<std::string, int>& PerformTables() const { return performtables; }
    void Reset();

private:
    void FillPerformTables();

    const dm::engine::platform::DeviceInfo* device_ = nullptr;
    const dm::engine::platform::Clock* clock_ = nullptr;
    EngineQuality engine_;
    std::map<std::string, int> performtables;  // device name -> row id
};
