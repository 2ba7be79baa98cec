/*
 * Converts GameOptions to and from JSON, using the same ten keys in both directions. A key renamed
 * in one function must be renamed in the other, or that setting no longer survives a save and
 * load.
 */
#include "core/util/GameOptions.h"

namespace Role
{

void from_json(const dm::core::JsonRecord::Json& j, GameOptions& r)
{
    using dm::core::JsonRecord;
    JsonRecord::Read(j, "language", r.language);
    JsonRecord::Read(j, "recordReplays", r.recordReplays);
    JsonRecord::Read(j, "vibrationEnabled", r.vibrationEnabled);
    JsonRecord::Read(j, "screenShakeEnabled", r.screenShakeEnabled);
    JsonRecord::Read(j, "freezeFramesEnabled", r.freezeFramesEnabled);
    JsonRecord::Read(j, "enableSlowMo", r.enableSlowMo);
    // The quality enums are read through plain integers, seeded with the current values so that a
    // Read that leaves them untouched keeps the old setting.
    std::int32_t frame = static_cast<std::int32_t>(r.frameQuality);
    std::int32_t graphics = static_cast<std::int32_t>(r.graphicsQuality);
    JsonRecord::Read(j, "frameQuality", frame);
    JsonRecord::Read(j, "graphicsQuality", graphics);
    r.frameQuality = static_cast<FrameQualityType>(frame);
    r.graphicsQuality = static_cast<GraphicsQualityType>(graphics);
    JsonRecord::Read(j, "sfxVolume", r.sfxVolume);
    JsonRecord::Read(j, "musicVolume", r.musicVolume);
}

void to_json(dm::core::JsonRecord::Json& j, const GameOptions& r)
{
    // Replaces whatever `j` held. Qualities are stored as numbers, so renumbering the enumerators
    // would change the meaning of saved options.
    j = {
        {"language", r.language},
        {"recordReplays", r.recordReplays},
        {"vibrationEnabled", r.vibrationEnabled},
        {"screenShakeEnabled", r.screenShakeEnabled},
        {"freezeFramesEnabled", r.freezeFramesEnabled},
        {"enableSlowMo", r.enableSlowMo},
        {"frameQuality", static_cast<std::int32_t>(r.frameQuality)},
        {"graphicsQuality", static_cast<std::int32_t>(r.graphicsQuality)},
        {"sfxVolume", r.sfxVolume},
        {"musicVolume", r.musicVolume},
    };
}

}  // namespace Role
