#pragma once

#include "engine/scene/Color.h"

#include "core/util/GameOptions.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Quillmere::Define
{

enum class SkillColor : std::int32_t
{
    None = 0,
    Red = 1,
    Blue = 2,
    Green = 3,
};

/// The core's global definitions: the local options and client language, the texts the update
/// screens show before any table is loaded, and the quality and skill palettes. The item helpers
/// that read the configuration tables live with the tables (tables/define/GlobleDefineItems.h). Main
/// thread.
class GlobleDefine
{
public:
    using Color = dm::engine::scene::Color;

    static const std::map<int, std::string> LANGUAGE_DIC;
    static inline Role::GameOptions localOptions;
    static const std::map<std::string, std::array<std::string, 13>, std::less<>> TIPCODE;
    static constexpr float OUTLINE_IN_BATTLE_SCALE = 0.6f;
    static constexpr Color bulue{0.0f, 151.0f / 255.0f, 1.0f, 1.0f};
    static constexpr Color purple{180.0f / 255.0f, 0.0f, 1.0f, 1.0f};
    static constexpr Color orange{1.0f, 144.0f / 255.0f, 0.0f, 1.0f};
    static constexpr Color red{1.0f, 42.0f / 255.0f, 0.0f, 1.0f};
    static constexpr std::string_view hex_white = "#FFFFFF";
    static constexpr std::string_view hex_black = "#000000";
    static constexpr std::string_view hex_bulue = "#26A1E4";
    static constexpr std::string_view hex_purple = "#C46DE8";
    static constexpr std::string_view hex_orange = "#E88E1A";
    static constexpr std::string_view hex_red = "#CF422F";
    static const std::map<SkillColor, Color> skillColors;
    static constexpr std::string_view MATCH_RECORD_DATA_PATH = "matchrecord";
    static constexpr std::string_view GAME_SERVER = "GameServer";
    static constexpr std::string_view BATTLE_SERVER = "BattleServer";

    /// LoadGameOptions with the device's system-language name and the name of the channel's
    /// publication language.
    static void Init(std::string_view systemLanguage, std::string_view publicationLanguage);
    /// The stored options (defaults when none); an empty language becomes the system language when
    /// TIPCODE has texts for it, else the publication language. Nothing is written back.
    static void LoadGameOptions(std::string_view systemLanguage, std::string_view publicationLanguage);
    /// TIPCODE text 0 to 12 in the options' language, English when it has none; empty outside 0..12.
    static std::string GetCurrentLanString(int index);
    static void SetCurrentLanguage(std::string language);

    static Color GetSkillColor(SkillColor type);
    static Color GetSkillColor(int type) { return GetSkillColor(static_cast<SkillColor>(type)); }
    static std::string_view GetSkillBG(SkillColor type);
    static std::string_view GetSkillBG(int type) { return GetSkillBG(static_cast<SkillColor>(type)); }
    static std::string_view GetSkillTypeBG(SkillColor type);
    static std::string_view GetSkillTypeIcon(SkillColor type);
    /// "quality1" to "quality4"; "quality" for any other tier.
    static std::string GetItemRewardBG(int tier);
    /// 1 to 4 blue, purple, orange, red; white otherwise.
    static Color QualityColor(int qua);
    static std::string_view QualityHexColor(int qua);
    /// The outline scale for a view style: 0.6 in battle (style 2), 1.0 otherwise.
    static float OutlineScaleForStyle(int style) { return style == 2 ? OUTLINE_IN_BATTLE_SCALE : 1.0f; }
    /// Where outline scales go: the render pipeline's outline width, once its configuration has started.
    /// Unset: SetOutlineStyle changes nothing.
    static void SetOutlineScaleHandler(std::function<void(float scale)> handler);
    /// The outline width scale of a view style (the battle passes 2, the hall 1).
    static void SetOutlineStyle(int style);
    /// The scale of the style last set (1.0 before any): what a view made later starts with.
    static float OutlineScale();
};

}  // namespace Quillmere::Define
