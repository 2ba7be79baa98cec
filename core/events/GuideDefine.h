/*
 * Gives tutorial events as compile-time string constants that point at literals, so reading one
 * allocates nothing and it stays valid for the whole run. Several texts differ from their constant
 * in wording, so a step that holds the raw string needs the value given here, not one built from
 * the constant's name.
 */
#pragma once

#include <string_view>

namespace Quillmere::Define
{

/// Events that tutorial steps raise by name.
struct GuideDefine
{
    static constexpr std::string_view JOIN_TUTORIAL_BATTLE_EVENT = "JoinTutorialBattleEvent";
    static constexpr std::string_view JOIN_LOOTEXP_TUTORIAL_EVENT = "JoinLootExpTutorialEvent";
    static constexpr std::string_view LOOTEXP_TUTORIAL_START_EVENT = "LootExpTutorialStartEvent";
    static constexpr std::string_view ASSIGN_ABILITY_EVENT = "AssignAbilityEvent";
    static constexpr std::string_view DISABLE_INPUT_EVENT = "DisableInputEvent";
    // The constant says BTN but the text says Joystick, so searching for the one does not find
    // uses of the other.
    static constexpr std::string_view SHOW_MOVE_BTN_EVENT = "ShowMoveJoystickEvent";
    // The text has Mellee with a double l; data that holds the name must match it letter by
    // letter.
    static constexpr std::string_view SHOW_MELEE_BTN_EVENT = "ShowMelleeButtonEvent";
    static constexpr std::string_view SHOW_DASH_BTN_EVENT = "ShowDashButtonEvent";
    static constexpr std::string_view SHOW_THROW_BTN_EVENT = "ShowThrowButtonEvent";
    static constexpr std::string_view SHOW_POWERUP_BTN_EVENT = "ShowPowerupButtonEvent";
    static constexpr std::string_view ENTER_IDLE_STATE_EVENT = "EnterIdleStateEvent";
    static constexpr std::string_view PLAYER_DASH_EVENT = "PlayerClickDashEvent";
    static constexpr std::string_view PLAYER_RECOVER_HP_EVENT = "PlayerRecoverEvent";
    static constexpr std::string_view PLAYER_RECOVER_USP_EVENT = "PlayerRecoverUSpEvent";
    static constexpr std::string_view UNPAUSE_WORLD_EVENT = "UnPauseWorldEvent";
    static constexpr std::string_view PAUSE_WORLD_EVENT = "PauseWorldEvent";
    static constexpr std::string_view NozzleRobotShootEvent = "NozzleRobotShootEvent";
    // The dialog and window texts from here to OpenHeroTrialDialog carry no Event ending, although
    // their constants end in EVENT.
    static constexpr std::string_view OPEN_DIALOG_UI_EVENT = "OpenDialog";
    static constexpr std::string_view CLOSE_DIALOG_UI_EVENT = "CloseDialog";
    static constexpr std::string_view OPEN_WINDOW_UI_EVENT = "OpenWindow";
    static constexpr std::string_view CLOSE_WINDOW_UI_EVENT = "CloseWindow";
    static constexpr std::string_view OPEN_HERO_TRIALDIALOG_UI_EVENT = "OpenHeroTrialDialog";
    static constexpr std::string_view FOCUS_LOCAL_EVENT = "FocusLocalEvent";
    static constexpr std::string_view FOCUS_LOCAL_HUD_EVENT = "FocusLocalHudEvent";
    static constexpr std::string_view FOCUS_TEAMMATE_EVENT = "FocusTeammateEvent";
    static constexpr std::string_view FOCUS_ENEMY_EVENT = "FocusEnemyEvent";
};

}  // namespace Quillmere::Define
