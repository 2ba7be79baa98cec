#pragma once

#include "engine/platform/HeadlessDevice.h"

#include "core/util/GameOptions.h"

#include "battle/hud/core/HudServices.h"
#include "battle/hud/host/BattleHud.h"

#include "app/cli/PlaySounds.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dm::app
{

/// The languages a player picks by name, as the settings name them ("English", "ChineseSimplified"), in
/// the order they are offered; `play` and the lobby take the same ones.
const std::vector<std::string>& LanguageNames();
/// The term table of a language name ("en", "zh-CN"); empty for a name not among LanguageNames.
std::string TermsOf(std::string_view language);

/// The HUD laid out for a window as it opens (a tiny one gets the smallest layout that fits its
/// controls; a resized window shows it scaled to fit), drawn and pointed at by the player, who answers
/// its windows, in the terms of `language` (a term table's name: "en", "zh-CN").
Quillmere::UI::BattleHudDef WindowHudDef(const std::filesystem::path& content, int width, int height,
                                         const std::string& language);

/// The player's music and effect volumes from the settings record ("setting_main_tb"), given to
/// AudioMgr; the options read.
Role::GameOptions ApplyVolumes();

/// The device the desktop's HUD reads: the machine's battery, full where it has none; settable by the host.
dm::engine::platform::HeadlessDevice& DesktopDevice();

/// What the HUD asks of the desktop: the player's options and their volumes, its sounds, the device's
/// battery (full when it cannot tell), the gateway's cached round trip, and the battle camera's field
/// of view for the pause's zoom. `options`, `sounds` and `device` outlive the battle.
void FillHudServices(Quillmere::UI::HudServices& services, Role::GameOptions& options, PlaySounds& sounds,
                     const dm::engine::platform::DeviceInfo& device = DesktopDevice());
/// A battle installer giving its HUD those services and the desktop's adverts.
/// `device` is the one the lobby's bars read too, where there is a lobby.
std::function<void(GamePlay::BattleContext&)> HudServicesInstaller(
    Role::GameOptions& options, PlaySounds& sounds,
    const dm::engine::platform::DeviceInfo& device = DesktopDevice());

}  // namespace dm::app
