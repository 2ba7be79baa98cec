/*
 * Gives the battle code one shared spelling for its event keys and one place for its tuning
 * numbers. Sender and listener meet only through equal key text, so both should name the constant
 * instead of retyping the string. Everything is a compile-time constant: the string views point at
 * literals that last for the whole program, and a changed value reaches only the code that is
 * rebuilt with it.
 */
#pragma once

#include <string_view>

namespace GamePlay
{

/// The names of the battle's events: global bus, gameplay bus and entity events.
struct BattleConst
{
    // BattleBus compares the text, not the constant's name. This text carries a "MATCH." prefix
    // and the next one has none, so a key guessed from the name alone can reach no handler.
    static constexpr std::string_view MATCH_ROUND_START = "MATCH.MATCH_ROUND_START";
    static constexpr std::string_view MATCH_RUNNER_START_HOLD_TIP = "MATCH_RUNNER_START_HOLD_TIP";
    static constexpr std::string_view BATTLE_RESUTLE_PVP_END_EVENT = "BATTLE_RESUTLE_PVP_END_EVENT";
    static constexpr std::string_view BATTLE_RESUTLE_PVP_QUIT_EVENT = "BATTLE_RESUTLE_PVP_QUIT_EVENT";
    static constexpr std::string_view BATTLE_PVP_SINGLE_RESULT_EVENT = "BATTLE_PVP_SINGLE_RESULT_EVENT";
    static constexpr std::string_view BATTLE_PVP_MULTI_RESULT_EVENT = "BATTLE_PVP_MULTI_RESULT_EVENT";
    static constexpr std::string_view BATTLE_OPEN_BATTLE_RESULT_EVENT = "BATTLE_OPEN_BATTLE_RESULT_EVENT";
    static constexpr std::string_view BATTLE_PVE_QUIT_EVENT = "BATTLE_PVE_QUIT_EVENT";
    static constexpr std::string_view BATTLE_CHALLENGE_RESULT_EVENT = "BATTLE_CHALLENGE_RESULT_EVENT";
    static constexpr std::string_view BATTLE_TREASURE_ZONE_RESULT_EVENT = "BATTLE_TREASURE_ZONE_RESULT_EVENT";
    static constexpr std::string_view BATTLE_BREAKTHROUGH_RESULT_EVENT = "BATTLE_BREAKTHROUGH_RESULT_EVENT";
    static constexpr std::string_view BATTLE_HEROTRIAL_RESULT_EVENT = "BATTLE_HEROTRIAL_RESULT_EVENT";
    // Keys are compared with case, so "BATTLE.WORLD.PAUSE" would be a different event from this
    // one.
    static constexpr std::string_view BATTLE_WORLD_PAUSE = "Battle.World.Pause";
    static constexpr std::string_view BATTLE_WORLD_UNPAUSE = "Battle.World.UnPause";
    static constexpr std::string_view BREAKTHROUGH_MATCH_RUNNER_START = "BREAKTHROUGH_MATCH_RUNNER_START";
    static constexpr std::string_view REFRESH_MATCH_RANGING = "REFRESH_MATCH_RANGING";
    static constexpr std::string_view PLAYER_EVENT_KILL_INFOMANTION =
        "PlayerEvent.PLAYER_EVENT_KILL_INFOMANTION";
    static constexpr std::string_view MAP_DROP_ITEM_MSG = "MAP.MAP_DROP_ITEM_MSG";
    static constexpr std::string_view ON_COLLECTABLED_PICKUP = "MAP.ON_COLLECTABLED_PICKUP";
    // The prefix is "MONSTER." although the constant's name begins with MAP. The bus gives
    // prefixes no meaning: it neither groups by them nor lets a listener subscribe to a whole
    // prefix.
    static constexpr std::string_view MAP_LEVEL_BRUSH_MONSTER = "MONSTER.MAP_LEVEL_BRUSH_MONSTER";
    static constexpr std::string_view MAP_BREAKTHROUGH_DOOR_OPEN = "MAP.MAP_BREAKTHROUGH_DOOR_OPEN";
    static constexpr std::string_view MAP_BREAKTHROUGH_DOOR_ENTER = "MAP.MAP_BREAKTHROUGH_DOOR_ENTER";
    static constexpr std::string_view MAP_EVENT_APPLY = "MAP.MAP_EVENT_APPLY";
    static constexpr std::string_view MAP_EVENT_TRIGGER = "MAP.MAP_EVENT_TRIGGER";
    static constexpr std::string_view MAP_EVENT_COMPLETE = "MAP.MAP_EVENT_COMPLETE";
    static constexpr std::string_view MAP_ENCOUNT_REWARD = "MAP.MAP_ENCOUNT_REWARD";
    static constexpr std::string_view TURNABLE_ENCOUNT_REWARD = "MAP.TURNABLE_ENCOUNT_REWARD";
    static constexpr std::string_view EVENT_PICKUP_GOLD_REFRESH = "EVENT_PICKUP_GOLD_REFRESH";
    static constexpr std::string_view CHOOSE_POWERUP_SUCCESS_EVENT = "CHOOSE_POWERUP_SUCCESS_EVENT";
    static constexpr std::string_view PLAYER_RESURGENCE = "PlayerEvent.PLAYER_RESURGENCE";
    static constexpr std::string_view PLAYER_DEATH = "PlayerEvent.PLAYER_DEATH";
    static constexpr std::string_view PLAYER_EXP_CHANGED = "PlayerEvent.PLAYER_EXP_CHANGED";
    // Ends in the same text as the player's death key, and only the part before the dot separates
    // the two. Anything that matches or logs just the tail would mix up both deaths.
    static constexpr std::string_view MONSTER_DEATH = "MonsterEvent.PLAYER_DEATH";
    static constexpr std::string_view MONSTER_BRUSH_GROUP_APPLY = "MONSTER_BRUSH_GROUP_APPLY";
    static constexpr std::string_view EVENT_MONSTER_LEFT_COUNT_REFRESH = "EVENT_MONSTER_LEFT_COUNT_REFRESH";
    // Each phase of a buff has its own key, so a listener that follows a buff from start to end
    // registers under each of them: two for rage, three for slime, whose update comes in between.
    static constexpr std::string_view ACTOR_BUFF_RAGE_START = "ACTOR_BUFF_RAGE_START";
    static constexpr std::string_view ACTOR_BUFF_RAGE_END = "ACTOR_BUFF_RAGE_END";
    static constexpr std::string_view ACTOR_BUFF_SLIME_START = "ACTOR_BUFF_SLIME_START";
    static constexpr std::string_view ACTOR_BUFF_SLIME_UPDATE = "ACTOR_BUFF_SLIME_UPDATE";
    static constexpr std::string_view ACTOR_BUFF_SLIME_END = "ACTOR_BUFF_SLIME_END";
    static constexpr std::string_view ACTOR_BUFF_FEIGN_DEATH_END = "ACTOR_BUFF_FEIGN_DEATH_END";
    static constexpr std::string_view ACTOR_BUFF_ENWIND_START = "ACTOR_BUFF_ENWIND_START";
    static constexpr std::string_view ACTOR_BUFF_ENWIND_TRY_BREAK = "ACTOR_BUFF_ENWIND_TRY_BREAK";
    static constexpr std::string_view ACTOR_BUFF_ENWIND_END = "ACTOR_BUFF_ENWIND_END";
    static constexpr std::string_view ACTOR_BUFF_FREEZE_START = "ACTOR_BUFF_FREEZE_START";
    static constexpr std::string_view ACTOR_BUFF_FREEZE_TRY_BREAK = "ACTOR_BUFF_FREEZE_TRY_BREAK";
    static constexpr std::string_view ACTOR_BUFF_FREEZE_END = "ACTOR_BUFF_FREEZE_END";
    static constexpr std::string_view ACTOR_BUFF_IMMOVABLE_START = "ACTOR_BUFF_IMMOVABLE_START";
    static constexpr std::string_view ACTOR_BUFF_IMMOVABLE_END = "ACTOR_BUFF_IMMOVABLE_END";
    static constexpr std::string_view ACTOR_BUFF_INVLUNERABLE_BLINK = "ACTOR_BUFF_INVLUNERABLE_BLINK";
    static constexpr std::string_view ACTOR_BUFF_FIRE_START = "ACTOR_BUFF_FIRE_START";
    static constexpr std::string_view ACTOR_BUFF_FIRE_END = "ACTOR_BUFF_FIRE_END";
    static constexpr std::string_view ACTOR_DISABLE_ACTOR = "ACTOR_DISABLE_ACTOR";
    // Actor::IsVisble sends this with the new bool, after storing it and only when it differs from
    // the old one, so a handler that reads the actor back finds the same value.
    static constexpr std::string_view ACTOR_SET_VISBLE = "ACTOR_SET_VISBLE";
};

/// Numeric tuning constants of the battle.
struct NumConst
{
    // These are floats, while Actor keeps its health and damage in Fixed, so mixing them needs a
    // conversion. A value such as 0.5 is exact in binary, but 0.3 is only the nearest float.
    static constexpr float drag = 0.5f;
    static constexpr float bounciness = 1.0f;
    static constexpr float skullPFXDelay = 0.3f;
    static constexpr float discSpawnDistance = 0.75f;
    static constexpr float outOfBoundsDuration = 3.0f;
    static constexpr float projectileRadius = 0.5f;
    static constexpr float slimeDuration = 2.5f;
    static constexpr float slimeBuffer = 0.1f;
    static constexpr float freezeDuration = 7.0f;
    // Independent of the general drag above: 2.8 here against 0.5 there, and changing one leaves
    // the other alone.
    static constexpr float discDrag = 2.8f;
    static constexpr float discMass = 0.6f;
    static constexpr float discImpactMass = 1.0f;
    static constexpr float minDistanceFromOwner = 4.5f;
    static constexpr float discFireCellsDuration = 1.25f;
    // Fire and slime spacing are both 0.4 but are separate constants, so one can be tuned without
    // moving the other.
    static constexpr float distanceBetweenFireCells = 0.4f;
    static constexpr float distanceBetweenSlimeCells = 0.4f;
    static constexpr float ENTITY_HR = 0.0f;
    // The name gives the digits without the sign: 0.05 is held as -0.05. Code that adds this value
    // moves the opposite way from code that subtracts it.
    static constexpr float ZERO_ZERO_FIVE_HIGHT = -0.05f;
    static constexpr float ZERO_TWO_FIVE_HIGHT = -0.25f;
    static constexpr float DEFAULT_THROW_HEIGHT = -1.7f;
    static constexpr float DISC_DEFAULT_THROW_HEIGHT = -2.75f;
    // An integer, unlike the floats above, since an id has to match exactly.
    static constexpr int GOLD_ITEM_ID = 85;
};

}  // namespace GamePlay
