/*
 * Holds the strings that the analytics code sends as event names, as property keys and as values
 * of the player_action property. The constants share one struct without a type to tell these uses
 * apart, so the calling code decides which is which. Receivers see the string and not the member
 * name: renaming a member leaves the sent data alone, while editing a string changes it. Each view
 * points at a literal, which lives as long as the program, so it can be kept or passed on freely.
 */
#pragma once

#include <string_view>

namespace Quillmere::Core
{

/// The names of analytics events, battle actions and property keys.
struct TrackConst
{
    // Sent by TrackMgr::TrackAppException, with the view and module current at that moment; the
    // network counterpart below carries server details instead of a view.
    static constexpr std::string_view APP_EXCEPTION = "app_exception";
    static constexpr std::string_view APP_NET_EXCEPTION = "app_net_exception";
    // The member is spelled differently from its value; "client_click" is what gets sent.
    static constexpr std::string_view CLIENT_CLICL = "client_click";
    static constexpr std::string_view CLIENT_BEHAVIOR = "client_behavior";
    static constexpr std::string_view ACCOUNT_QUIT = "account_quit";
    static constexpr std::string_view APP_CONSENT_RESULT = "app_consent_result";
    static constexpr std::string_view CLIENT_PAYMENT = "client_payment";
    static constexpr std::string_view AD_VIEW = "ad_view";
    static constexpr std::string_view AD_END = "ad_end";
    static constexpr std::string_view AD_EVENT_TYPE = "ad_event_type";
    // One key with two sources: LogClientEvent puts either a commodity id or the battle's advert
    // properties under it, and the battle's win when both apply.
    static constexpr std::string_view AD_EVENT_PARAM = "event_param";
    // Carries the text "null" when the device has no advertising id, so the key is present in each
    // advert event.
    static constexpr std::string_view AD_IDENTIFIER = "advertising_identifier";
    // Goes out with "ad_end" but not with "ad_view", which has no outcome yet.
    static constexpr std::string_view AD_FINISH = "is_finish";
    static constexpr std::string_view AD_RESULT_TYPE = "ad_result_type";
    static constexpr std::string_view AD_PLACEMENT = "ad_placement";
    // Named differently from its value because `throw` is a C++ keyword and cannot name a member.
    static constexpr std::string_view throwDisc = "throw";

    static constexpr std::string_view app_open = "app_open";
    static constexpr std::string_view ping = "ping";
    static constexpr std::string_view login_ping = "login_ping";
    static constexpr std::string_view app_performance = "app_performance";
    static constexpr std::string_view fps = "fps";
    // The event name that TrackMgr::TrackBattle sends for every action; the action itself travels
    // as a property, so a new action needs no new event.
    static constexpr std::string_view battle_player_action = "battle_player_action";
    // The property key under which TrackBattle stores the action, for example player_action =
    // "jump" inside a battle_player_action event.
    static constexpr std::string_view player_action = "player_action";
    static constexpr std::string_view choose_skill = "choose_skill";
    static constexpr std::string_view withdraw_disc = "withdraw_disc";
    static constexpr std::string_view revive_success = "revive_success";
    static constexpr std::string_view berevive_success = "berevive_success";
    static constexpr std::string_view revive_failed = "revive_failed";
    static constexpr std::string_view berevive_failed = "berevive_failed";
    static constexpr std::string_view revive = "revive";
    static constexpr std::string_view berevive = "berevive";
    static constexpr std::string_view melee_attack = "melee_attack";
    static constexpr std::string_view kill = "kill";
    static constexpr std::string_view kick = "kick";
    static constexpr std::string_view inbattle_levelup = "inbattle_levelup";
    static constexpr std::string_view gain_exp = "gain_exp";
    static constexpr std::string_view disc_drop = "disc_drop";
    static constexpr std::string_view bekill = "bekill";
    static constexpr std::string_view dead = "dead";
    static constexpr std::string_view hit = "hit";
    static constexpr std::string_view behit = "behit";
    static constexpr std::string_view throw_disc_back = "throw_disc_back";
    static constexpr std::string_view pick_disc = "pick_disc";
    static constexpr std::string_view cast_skill = "cast_skill";
    static constexpr std::string_view jump = "jump";
    static constexpr std::string_view jump_end = "jump_end";
    static constexpr std::string_view fall = "fall";
    static constexpr std::string_view room_id = "room_id";
    static constexpr std::string_view game_mode_id = "game_mode_id";
    static constexpr std::string_view battle_num = "battle_num";
    static constexpr std::string_view game_type = "game_type";
    static constexpr std::string_view chapter_id = "chapter_id";
    static constexpr std::string_view chapter_level = "chapter_level";
    static constexpr std::string_view chapter_type = "chapter_type";
    static constexpr std::string_view chapter_star = "chapter_star";
    static constexpr std::string_view chapter_win_total = "chapter_win_total";
    static constexpr std::string_view battle_play_seconds = "battle_play_seconds";
    static constexpr std::string_view player_position = "player_position";
    static constexpr std::string_view map_name = "map_name";
    static constexpr std::string_view target_player = "target_player";
    static constexpr std::string_view target_character = "target_character";
    static constexpr std::string_view distance = "distance";
    static constexpr std::string_view skill_id = "skill_id";
    static constexpr std::string_view target_position = "target_position";
    static constexpr std::string_view power_info = "power_info";
    static constexpr std::string_view map_event = "map_event";
};

}  // namespace Quillmere::Core
