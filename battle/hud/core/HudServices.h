#pragma once

#include "engine/fixmath/EngineRandom.h"

#include "core/util/GameOptions.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace Quillmere::UI
{

/// What the battle HUD needs of the device, the platform, the settings and the battle camera, filled by
/// the host that shows the battle. A battle context slot (HudServices::Current()); each empty entry has
/// the fallback its comment gives, so a HUD without a host still works.
struct HudServices
{
    /// The battery level, 0 (empty) to 1 (full); a full battery without one.
    std::function<float()> batteryLevel;
    /// The mean round-trip time in milliseconds of the last block of pings (0 before the first); 0
    /// without one.
    std::function<std::int32_t()> cacheRTT;
    /// A rewarded advert of that advertising-reward row: `success` once it has been watched to its end,
    /// `failure` with an error code when it fails or is closed early. Without one the reward is given at
    /// once (a client without adverts).
    std::function<void(std::int32_t advertId, std::function<void()> success,
                       std::function<void(std::int32_t)> failure)>
        showRewardAd;
    /// The player's options; the HUD's own record without one.
    std::function<Role::GameOptions&()> options;
    /// Sound effects and music on (volume 1) or off (volume 0), applied and saved; without them only the
    /// options record changes.
    std::function<void(bool on)> setSfxVolume;
    std::function<void(bool on)> setMusicVolume;
    /// The battle camera's field of view moves to `fov` (or back to its own) over real seconds.
    std::function<void(float fov, float seconds)> lerpFov;
    std::function<void(float seconds)> resetFov;
    /// A 2D sound effect by audio id.
    std::function<void(std::int32_t audioId)> play2DSound;

    static HudServices& Current();
    /// This frame's unscaled seconds as the HUD's scene sees them (0 without one).
    static float UnscaledDelta();
    /// The random source of what the HUD only shows (the reels' first pauses): seeded from the battle's
    /// seed on first use and kept out of the world state hash, so a drawn HUD never moves the battle.
    dm::engine::fixmath::EngineRandom& Random();

    float BatteryLevel() const { return batteryLevel ? batteryLevel() : 1.0f; }
    std::int32_t CacheRTT() const { return cacheRTT ? cacheRTT() : 0; }
    void ShowRewardAd(std::int32_t advertId, std::function<void()> success,
                      std::function<void(std::int32_t)> failure) const;
    Role::GameOptions& Options();
    void SetSfxVolume(bool on);
    void SetMusicVolume(bool on);

private:
    Role::GameOptions own_;
    std::optional<dm::engine::fixmath::EngineRandom> random_;
};

/// Names the battle HUD windows are opened under ("Battle/" and the class name) and the keys it hears
/// from the lobby's side.
struct HudNames
{
    static constexpr std::string_view kPrefix = "Battle/";
    static constexpr std::string_view BattleBaseUI = "Battle/BattleBaseUI";
    static constexpr std::string_view DeathUI = "Battle/DeathUI";
    static constexpr std::string_view RespawnUI = "Battle/RespawnUI";
    static constexpr std::string_view PauseUI = "Battle/PauseUI";
    static constexpr std::string_view CountDownUI = "Battle/CountDownUI";
    static constexpr std::string_view RoundTitlesUI = "Battle/RoundTitlesUI";
    static constexpr std::string_view DropPartUI = "Battle/DropPartUI";
    static constexpr std::string_view RookiePeriodTipUI = "Battle/RookiePeriodTipUI";
    static constexpr std::string_view TutorialSafeUI = "Battle/TutorialSafeUI";
    static constexpr std::string_view SkillDetailUI = "Battle/SkillDetailUI";
    /// A battle dialog's canvas order when it enters, -1 when it hides (the bottom bar shows above it).
    static constexpr std::string_view GotSkillViewSortEvent = "UI_CHANGE_BATTLE_GOT_SKILL_VIEW_SORT_EVENT";
    static constexpr std::string_view BatteryInfoChange = "OnBatteryInfoChange";
    static constexpr std::string_view WifiSpeedInfoChange = "OnWifiSpeedInfoChange";
};

}  // namespace Quillmere::UI
