#pragma once

#include "core/storage/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Role
{

/// Empty base of persisted records.
struct DataBase
{
};

enum class FrameQualityType : std::int32_t
{
    Low = 0,
    Medium = 1,
    Hight = 2,
};

enum class GraphicsQualityType : std::int32_t
{
    Low = 0,
    Medium = 1,
    Hight = 2,
};

/// The local settings record, stored as the table "setting_main_tb".
struct GameOptions : DataBase
{
    /// A system-language name such as "English" or "ChineseSimplified"; empty until resolved.
    std::string language;
    bool recordReplays = false;
    bool vibrationEnabled = true;
    bool screenShakeEnabled = false;
    bool freezeFramesEnabled = true;
    bool enableSlowMo = true;
    FrameQualityType frameQuality = FrameQualityType::Low;
    GraphicsQualityType graphicsQuality = GraphicsQualityType::Hight;
    float sfxVolume = 1.0f;
    float musicVolume = 1.0f;
};

void from_json(const dm::core::JsonRecord::Json& j, GameOptions& r);
void to_json(dm::core::JsonRecord::Json& j, const GameOptions& r);

}  // namespace Role
