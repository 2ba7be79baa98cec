/*
 * Prepares the battle's analytics: text values become typed JSON according to their key, match
 * facts are merged into the player-action event, and lists are built from option and turntable
 * results. Value chooses a kind through KindOf and falls back on the original text when parsing
 * fails, so unreadable input still reaches the event. SelectedInfo and RewardInfo fill shared,
 * reused objects from UseObjDic and copy them into the list they return.
 */
#include "platform/analytics/LogBattleEvent.h"

#include "platform/analytics/TrackConst.h"
#include "platform/analytics/TrackMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <system_error>

namespace Quillmere::Core
{

namespace
{

enum class Kind
{
    Text,
    Integer,
    Number,
    Flag,
    Vector,
};

// Names are matched exactly, so an integer key missing here goes out as text. Keep the array size
// equal to the number of names: surplus elements would be empty strings and make an empty key an
// integer.
constexpr std::array<std::string_view, 23> kIntegerKeys = {
    "disc_owner_character_unique_id",
    "collided_character_unique_id",
    "behit_obj_unique_id",
    "hit_obj_unique_id",
    "hit_id",
    "skill_id",
    "skill_level",
    "killer_inbattle_level",
    "killed_inbattle_level",
    "kill_character_unique_id",
    "pre_inbattle_level",
    "post_inbattle_level",
    "revive_character_unique_id",
    "chapter_id",
    "chapter_level",
    "chapter_star",
    "chapter_win_total",
    "game_mode_id",
    "battle_num",
    "map_event_type",
    "map_event_id",
    "fps",
    "system_memory_size",
};

Kind KindOf(std::string_view key)
{
    if (std::find(kIntegerKeys.begin(), kIntegerKeys.end(), key) != kIntegerKeys.end())
    {
        return Kind::Integer;
    }
    if (key == "damage" || key == "battle_play_seconds")
    {
        return Kind::Number;
    }
    if (key == "is_collide")
    {
        return Kind::Flag;
    }
    // "player_position" has to be named because it does not end in "_pos"; a key such as "hit_pos"
    // is caught by the suffix.
    if (key == "player_position" || key == "collide_displace" || key.ends_with("_pos"))
    {
        return Kind::Vector;
    }
    return Kind::Text;
}

// Needed because std::from_chars does not skip leading blanks. The result is a view into the same
// text, so it lives no longer than its source.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    {
        text.remove_suffix(1);
    }
    return text;
}

template <typename T>
bool Parse(std::string_view text, T& value)
{
    text = Trim(text);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed: "12" passes, while "12a" stops at the letter and fails.
    // Empty text, a leading plus sign and a value out of range for T fail too.
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseFinite(std::string_view text, double& value)
{
    // std::from_chars accepts "inf" and "nan", which JSON cannot express as numbers.
    return Parse(text, value) && std::isfinite(value);
}

// "(x, y, z)", "(x, y)" or the same without the brackets; none for anything else.
bool ParseVector(std::string_view text, TrackProperties& out)
{
    text = Trim(text);
    // Brackets are removed only as a pair; "(1, 2" keeps its bracket and then fails on the first
    // part.
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')')
    {
        text = text.substr(1, text.size() - 2);
    }
    TrackProperties parts = TrackProperties::array();
    while (true)
    {
        const std::size_t comma = text.find(',');
        double v = 0.0;
        // Without a comma the substring runs to the end, which covers the last part. An empty part
        // fails, so "1,,2" is no vector.
        if (!ParseFinite(text.substr(0, comma), v))
        {
            return false;
        }
        parts.push_back(v);
        if (comma == std::string_view::npos)
        {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    // A single number such as "(5)" is refused here. The output is assigned only after this test,
    // so a failure leaves it unchanged.
    if (parts.size() != 2 && parts.size() != 3)
    {
        return false;
    }
    out = std::move(parts);
    return true;
}

std::deque<TrackProperties>& ObjDics()
{
    // A deque: a reference handed out stays good when the list grows.
    static std::deque<TrackProperties> list;
    return list;
}

}  // namespace

TrackProperties& LogBattleEvent::UseObjDic(std::size_t index)
{
    auto& list = ObjDics();
    // The list grows up to the index and never shrinks: index 3 on an empty list adds four
    // objects.
    while (list.size() <= index)
    {
        list.push_back(TrackProperties::object());
    }
    TrackProperties& dic = list[index];
    // Whoever still holds a reference to this slot sees it emptied, so copy the content before
    // asking for the same index again.
    dic = TrackProperties::object();
    return dic;
}

TrackProperties LogBattleEvent::Value(std::string_view key, std::string_view text)
{
    switch (KindOf(key))
    {
        case Kind::Integer:
            // A fraction under an integer key is not rounded: "12.5" stops at the point, fails,
            // and stays text.
            if (std::int64_t v = 0; Parse(text, v))
            {
                return v;
            }
            break;
        case Kind::Number:
            if (double v = 0.0; ParseFinite(text, v))
            {
                return v;
            }
            break;
        case Kind::Flag:
            if (text == "True" || text == "true")
            {
                return true;
            }
            if (text == "False" || text == "false")
            {
                return false;
            }
            break;
        case Kind::Vector:
            if (TrackProperties v; ParseVector(text, v))
            {
                return v;
            }
            break;
        case Kind::Text:
            break;
    }
    // Reached by text keys and by each failed parse above; the text is passed on untrimmed.
    return std::string(text);
}

void LogBattleEvent::TrackPlayerAction(std::string_view action, TrackProperties& properties,
                                       const BattleEventFacts& facts)
{
    if (!TrackBattle())
    {
        return;
    }
    // Written into the caller's own object, which keeps the added keys after the call.
    properties[std::string(TrackConst::battle_play_seconds)] = facts.playSeconds;
    // Three plain numbers in braces become a JSON array, not an object.
    properties["player_position"] = {facts.position[0], facts.position[1], facts.position[2]};
    TrackProperties power = TrackProperties::object();
    for (const auto& [name, value] : facts.powerInfo)
    {
        power[name] = value;
    }
    properties["power_info"] = std::move(power);
    // A context that is not an object, null for instance, adds nothing.
    if (facts.context.is_object())
    {
        for (const auto& [name, value] : facts.context.items())
        {
            // Assignment replaces, so a context key wins over an action key or a fact of the same
            // name.
            properties[name] = value;
        }
    }
    TrackMgr::TrackBattle(action, properties);
}

TrackProperties LogBattleEvent::SelectedInfo(std::int32_t optionCount, std::int32_t result)
{
    TrackProperties list = TrackProperties::array();
    for (std::int32_t i = 0; i < optionCount; ++i)
    {
        TrackProperties& option = UseObjDic(static_cast<std::size_t>(i));
        option["select_id"] = i;
        // With three options, result 1 gives 0, 1, 0; result -1 gives 1, 1, 1; result -2, or one
        // out of range such as 3, gives 0, 0, 0.
        option["selected"] = result == -1 ? 1 : (result == -2 ? 0 : (i == result ? 1 : 0));
        // Appends a copy, so later reuse of the slot does not alter this list. A count of zero or
        // less returns an empty array.
        list.push_back(option);
    }
    return list;
}

TrackProperties LogBattleEvent::RewardInfo(const std::vector<TurntableEntry>& entries,
                                           const std::vector<std::int32_t>& results,
                                           std::int32_t skillItemType)
{
    TrackProperties list = TrackProperties::array();
    std::size_t n = 0;
    for (const std::int32_t index : results)
    {
        // The sign is tested before the cast, which would turn a negative index into a huge one.
        if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
        {
            continue;
        }
        const TurntableEntry& entry = entries[static_cast<std::size_t>(index)];
        // Counts accepted results only: with three entries and results 0, 9, 2, the rewards for
        // entries 0 and 2 use slots 0 and 1.
        TrackProperties& reward = UseObjDic(n++);
        if (entry.type == skillItemType)
        {
            reward["skill_id"] = entry.id;
        }
        else
        {
            reward["item_id"] = entry.id;
            reward["item_num"] = entry.count;
        }
        list.push_back(reward);
    }
    return list;
}

void LogBattleEvent::TrackPerformance(std::int32_t fps, std::string_view roomId, std::int32_t systemMemoryMb,
                                      std::string_view graphicsDeviceName)
{
    auto& p = TrackMgr::UseParams();
    p["fps"] = fps;
    p["room_id"] = std::string(roomId);
    p["system_memory_size"] = systemMemoryMb;
    p["graphics_device_name"] = std::string(graphicsDeviceName);
    // Goes straight to Track, so the TrackBattle switch is not consulted here.
    TrackMgr::Track(TrackConst::app_performance, p);
}

}  // namespace Quillmere::Core
