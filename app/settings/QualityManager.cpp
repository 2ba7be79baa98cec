/*
 * Turns frame and graphics levels into engine settings recorded in engine_, and picks levels for a
 * device by looking up its graphics device name in the performance table. Bind supplies the device
 * and the clock; without them Recommend works with no name and zero memory, and SetFrame assumes
 * 60 Hz. Recommend just fills its two out parameters, so the caller must still pass them to
 * SetFrame and SetGraphics. The name-to-row map is filled on first need and kept until Reset
 * empties it.
 */
#include "app/settings/QualityManager.h"

#include "engine/platform/Clock.h"
#include "engine/platform/DeviceInfo.h"

#include "core/log/BDebug.h"
#include "core/util/AppConfig.h"

#include "tables/blob/TableError.h"

#include "generated/tables/CfgMgr.h"

namespace
{

// Values other than 0 and 1 fall to the top name, so an unexpected level still gives the log a
// valid string.
const char* LevelName(int level)
{
    switch (level)
    {
        case 0:
            return "Low";
        case 1:
            return "Medium";
        default:
            return "Hight";
    }
}

}  // namespace

void QualityManager::Bind(const dm::engine::platform::DeviceInfo* device,
                          const dm::engine::platform::Clock* clock)
{
    device_ = device;
    clock_ = clock;
}

void QualityManager::FillPerformTables()
{
    // A pointer, because the list is fetched inside the try and used after it.
    const std::vector<const TablePerformanceConfigCfg*>* list = nullptr;
    try
    {
        list = &CfgMgr::GetTablePerformanceConfigCfgList();
    }
    catch (const dm::tables::TableException& e)
    {
        // Without the table every device gets the defaults; the start-up goes on.
        BDebug::LogError(std::string("QualityManager: ") + e.what());
        return;
    }
    const auto& rows = *list;
    // Last row first, so of two rows for one device the later one counts.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        const TablePerformanceConfigCfg* row = *it;
        if (row == nullptr)
        {
            continue;
        }
        // emplace leaves an existing key alone: with IDs 3 and then 8 for one name, 8 goes in
        // first and 3 is logged and dropped.
        if (!performtables.emplace(row->deviceName, row->ID).second)
        {
            BDebug::LogError("TablePerformanceConfig表重复主键：" + std::string(row->deviceName));
        }
    }
}

void QualityManager::Recommend(FrameQualityType& frame, GraphicsQualityType& graphics)
{
    const std::string gpu = device_ != nullptr ? device_->GraphicsDeviceName() : std::string();
    const int memory = device_ != nullptr ? device_->SystemMemorySize() : 0;
    BDebug::Log("graphicsDeviceName:" + gpu);
    BDebug::Log("systemMemorySize:" + std::to_string(memory));
    frame = FrameQualityType::Low;
    graphics = GraphicsQualityType::Hight;
    // The map is also empty when an earlier fill failed, so the fill is tried again on the next
    // call.
    if (performtables.empty())
    {
        FillPerformTables();
    }
    const auto found = performtables.find(gpu);
    if (found == performtables.end())
    {
        return;
    }
    const TablePerformanceConfigCfg* row = nullptr;
    try
    {
        // A failed lookup leaves row null, and the defaults set above stand.
        row = CfgMgr::GetTablePerformanceConfigCfg(found->second);
    }
    catch (const dm::tables::TableException& e)
    {
        BDebug::LogError(std::string("QualityManager: ") + e.what());
    }
    if (row == nullptr)
    {
        return;
    }
    // With openLocation set, memory alone decides and must exceed lowMemory: 4096 against a limit
    // of 4096 gives Low, 4097 gives Hight.
    const bool capable = row->openLocation ? memory > row->lowMemory : row->performance != 0;
    graphics = capable ? GraphicsQualityType::Hight : GraphicsQualityType::Low;
}

int QualityManager::FrameRateFor(FrameQualityType level, int refreshRate)
{
    if (level == FrameQualityType::Hight)
    {
        // 72 is half of 144, and 48 below is a third, so a frame spans a whole number of
        // refreshes.
        if (refreshRate == 144)
        {
            return 72;
        }
        return refreshRate == 120 ? 60 : refreshRate;
    }
    return refreshRate == 144 ? 48 : 30;
}

void QualityManager::SetFrame(FrameQualityType level)
{
    const int refresh = clock_ != nullptr ? clock_->RefreshRate() : 60;
    const int target = FrameRateFor(level, refresh);
    Quillmere::Config::AppConfig::frameRate = target;
    engine_.targetFrameRate = target;
    BDebug::Log("targetFrameRate:" + std::to_string(engine_.targetFrameRate));
}

void QualityManager::SetGraphics(GraphicsQualityType level)
{
    const bool high = level == GraphicsQualityType::Hight;
    engine_.pixelLightCount = 1;
    engine_.anisotropicFiltering = false;
    engine_.antiAliasing = 0;
    engine_.hardShadowsOnly = true;
    engine_.realtimeReflectionProbes = false;
    engine_.vSyncCount = 0;
    engine_.masterTextureLimit = high ? 0 : 1;
    engine_.resolutionScalingFixedDPIFactor = high ? 1.0f : 0.5f;
    engine_.softParticles = high;
    SetRenderScreenSizeRate(high ? 1.0f : 0.9f);
    BDebug::Log(std::string("QualityLv:") + LevelName(static_cast<int>(level)));
}

void QualityManager::SetRenderScreenSizeRate(float rate)
{
    using Quillmere::Config::AppConfig;
    engine_.renderSizeRate = rate;
    // The casts drop the fraction: a side of 1001 at rate 0.9 becomes 900.
    engine_.screenWidth = static_cast<int>(static_cast<float>(AppConfig::APPW) * rate);
    engine_.screenHeight = static_cast<int>(static_cast<float>(AppConfig::APPH) * rate);
    engine_.fullScreen = true;
}

void QualityManager::Reset()
{
    engine_ = {};
    performtables.clear();
}
