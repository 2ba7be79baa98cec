#pragma once

#include "platform/core/AnalyticsSink.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Core
{

using TrackProperties = Quillmere::Platform::TrackProperties;

/// What a battle event carries of the match besides the action's own keys, read by the battle's side
/// when the event is sent.
struct BattleEventFacts
{
    /// The match runner's running round timer.
    float playSeconds = 0.0f;
    /// The local player's position.
    std::array<float, 3> position{};
    /// The property log handed to the battle at entry.
    std::map<std::string, float> powerInfo;
    /// The match runner's context keys ("room_id", "game_type", ...), added last.
    TrackProperties context = TrackProperties::object();
};

/// One entry of a turntable: its id, kind and count.
struct TurntableEntry
{
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::int32_t count = 0;
};

/// The battle's analytics: "battle_player_action" with the action in "player_action", the round's
/// time, the player's position and power figures and the match context; the "selected_info" and
/// "reward_info" lists of "map_event"; and "app_performance". The battle hands its own keys as text;
/// Value gives each key its kind (ids as integers, damage as a number, positions as [x, y, z]). Only
/// reads the battle. Main thread.
class LogBattleEvent
{
public:
    LogBattleEvent() = delete;

    /// The tracking switch: on.
    static bool TrackBattle() { return true; }
    /// Nested object number `index`, emptied; the list grows when it is shorter.
    static TrackProperties& UseObjDic(std::size_t index);

    /// A battle key's value as its kind: an integer, a number, a bool ("True"/"False"), a vector
    /// ("(x, y, z)" → [x, y, z], "(x, y)" → [x, y]) or, for other keys and unreadable values, the text.
    static TrackProperties Value(std::string_view key, std::string_view text);
    /// Adds "battle_play_seconds", "player_position", "power_info" and the context keys, then sends
    /// "battle_player_action" with "player_action" = the action.
    static void TrackPlayerAction(std::string_view action, TrackProperties& properties,
                                  const BattleEventFacts& facts);

    /// "selected_info" of a map event with `optionCount` options: every option taken for result -1,
    /// none for -2, else only option `result`.
    static TrackProperties SelectedInfo(std::int32_t optionCount, std::int32_t result);
    /// "reward_info" of a turntable: for each result index in order, {"skill_id"} for an entry of the
    /// skill item type, else {"item_id", "item_num"}; an index outside the entries is skipped.
    static TrackProperties RewardInfo(const std::vector<TurntableEntry>& entries,
                                      const std::vector<std::int32_t>& results, std::int32_t skillItemType);

    /// "app_performance" on its own: no action and no match context.
    static void TrackPerformance(std::int32_t fps, std::string_view roomId, std::int32_t systemMemoryMb,
                                 std::string_view graphicsDeviceName);
};

}  // namespace Quillmere::Core
