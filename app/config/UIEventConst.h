#pragma once

#include <string_view>

/// Names of events between windows and systems, compared as exact strings (prefixes included).
struct UIEventConst
{
    static constexpr std::string_view UI_ON_STACK_VIEW_OPEN = "UIEvent.UI_ON_STACK_VIEW_OPEN";
    static constexpr std::string_view UI_ON_STACK_VIEW_CLOSE = "UIEvent.UI_ON_STACK_VIEW_CLOSE";
    static constexpr std::string_view UI_LOBBY_BACK_ENABLE = "UIEvent.UI_LOBBY_BACK_ENABLE";
    static constexpr std::string_view UI_OPEN_CHEST_FINISH = "UIEvent.UI_OPEN_CHEST_FINISH";
    static constexpr std::string_view UI_CHOOSE_POWERUP_FINISH = "UIEvent.UI_CHOOSE_POWERUP_FINISH";
    static constexpr std::string_view UI_CHARACTER_UPGRADE_SUCCEED = "UIEvent.UI_CHARACTER_UPGRADE_SUCCEED";
    static constexpr std::string_view UI_TOP_ITEM_REFRESH = "UIEvent.UI_TOP_ITEM_REFRESH";
    static constexpr std::string_view UI_CHARACTER_EXPERIMENT_EQUIPMENT =
        "UIEvent.UI_CHARACTER_EXPERIMENT_EQUIPMENT";
    static constexpr std::string_view UI_CHARACTER_RESTORE_EQUIPMENT =
        "UIEvent.UI_CHARACTER_RESTORE_EQUIPMENT";
    static constexpr std::string_view UI_CHARACTER_REPLACE_EQUIPMENT =
        "UIEvent.UI_CHARACTER_REPLACE_EQUIPMENT";
    static constexpr std::string_view UI_CHANGE_ROLE_BASIC = "UIEvent.UI_CHANGE_ROLE_BASIC";
    static constexpr std::string_view UI_LEAGUE_VIEW_CLOSE = "UIEvent.UI_LEAGUE_VIEW_CLOSE";
    static constexpr std::string_view UI_LEAGUE_SCROLL_TO = "UI_LEAGUE_SCROLL_TO";
    static constexpr std::string_view MATCHING_ROOM_ENTER_BATTLE = "MATCHING_ROOM_ENTER_BATTLE";
    static constexpr std::string_view MATCHING_ROOM_ENTER_PLAYER = "MATCHING_ROOM_ENTER_PLAYER";
    static constexpr std::string_view MATCHING_SUCCESS = "MATCHING.MATCHING_SUCCESS";
    static constexpr std::string_view UI_MATCHING_CANCEL_BTN = "MATCHING.UI_MATCHING_CANCEL_BTN";
    static constexpr std::string_view UI_GOT_LEAGUE_FINAL_REWARD = "UI_GOT_LEAGUE_FINAL_REWARD";
    static constexpr std::string_view UI_GUIDANCE_GUIDE_TARGET = "UI_GUIDANCE_GUIDE_TARGET";
    static constexpr std::string_view UI_GUIDANCE_MASK_DRAG = "UI_GUIDANCE_MASK_DRAG";
    static constexpr std::string_view UI_SLOT_LEVEL_UP = "UI_SLOT_LEVEL_UP";
    static constexpr std::string_view UI_TREASURE_UPDATE_SHOW = "UI_TREASURE_UPDATE_SHOW";
    static constexpr std::string_view UI_BATTLE_QUIT_MATHC = "UIEventConst.UI_BATTLE_QUIT_MATHC";
    static constexpr std::string_view UI_CHANGE_BATTLE_GOT_SKILL_VIEW_SORT_EVENT =
        "UI_CHANGE_BATTLE_GOT_SKILL_VIEW_SORT_EVENT";
};
