/*
 * Gives the guide's triggers as compile-time text, kept apart from GuideDefine's events; the two
 * sets have no text in common.
 */
#pragma once

#include <string_view>

namespace Quillmere::Define
{

/// Triggers the game raises for the tutorial guide.
struct GuideTrigger
{
    static constexpr std::string_view LOGIN_GAME_TRIGGER = "LoginGameTrigger";
    static constexpr std::string_view JOIN_LOOT_EXP_BATTLE_TRIGGER = "JoinLootExpBattleTrigger";
    static constexpr std::string_view COMMODITY_EXHIBITION_COMPLETE = "CommodityExhibitionComplete";
    // Both hall texts start with IL, which the constants leave out, so a hand-written string needs
    // that prefix.
    static constexpr std::string_view HALL_UI_FREEZE = "ILHallUIFreeze";
    static constexpr std::string_view HALL_UI_UNFREEZE = "ILHallUIUnFreeze";
    static constexpr std::string_view EQUIP_PART_SUCCEED_TRIGGER = "EquipPartSucceedTrigger";
    // The text spells Breakthroungh this way, and whatever compares against it needs the same
    // letters.
    static constexpr std::string_view BT_ROUND_START_TRIGGER = "BreakthrounghRoundStartTrigger";
    static constexpr std::string_view LET_ROUND_READY_TRIGGER = "LootExpRoundReadyTrigger";
    static constexpr std::string_view ENTER_MELEE_RANGE_TRIGGER = "EnterMeleeRangeTrigger";
    static constexpr std::string_view ENTER_THROW_RANGE_TRIGGER = "EnterThrowRangeTrigger";
    static constexpr std::string_view ENTER_POWERUP_RANGE_TRIGGER = "EnterPowerupRangeTrigger";
    static constexpr std::string_view ON_DASH_END_TRIGGER = "OnDashEndTrigger";
    static constexpr std::string_view ENTER_DASH_RANGE_TRIGGER = "EnterDashRangeTrigger";
    // The constant has UPGREADE while the text reads Upgrade, so a search for one spelling misses
    // the other.
    static constexpr std::string_view TUTORIAL_UPGREADE_TRIGGER = "TutorialUpgradeTrigger";
};

}  // namespace Quillmere::Define
