// The lobby's participants of a PvP match: their file form and their registration with the battle.
#include "engine/text/Printable.h"
#include "engine/text/SafeJson.h"

#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleRecords.h"
#include "battle/entity/BattleUtil.h"
#include "battle/match/LocalMatch.h"
#include "battle/player/HeroFactory.h"
#include "battle/world/BattleManager.h"
#include "battle/world/PlayerInfos.h"

#include "generated/tables/CfgMgr.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace GamePlay::World
{

namespace
{

// Applies to a parsed file and again when participants join, since a match definition need not
// have come through ParseParticipants.
constexpr std::size_t kMaxPlayers = 16;

// The lobby computes only what its tables hold (a level row's few statistics); the rest of a hero's
// numbers are the standard ones, as the sample heroes have them. Without them a hero's speed limit is
// 0 and it never walks.
void FillStandardPropertys(PlayerStaticData& data)
{
    for (const auto& [type, value] : StandardHeroPropertys())
    {
        // emplace leaves a property that is already there untouched, so the lobby's value wins and
        // only the gaps are filled.
        data.propertys.emplace(type, value);
    }
}

// The keys have to match kFields in ReadPlayer, which refuses any other name, or a written player
// could not be read back. A player without a name is written with an empty one.
nlohmann::json PlayerJson(const PlayerStaticData& p)
{
    nlohmann::json propertys = nlohmann::json::object();
    for (const auto& [id, value] : p.propertys)
    {
        // JSON object keys are strings, so property 12 is written under the key "12" and
        // ReadPlayer turns it back into a number.
        propertys[std::to_string(id)] = value;
    }
    nlohmann::json treasures = nlohmann::json::array();
    for (const auto& t : p.equipTreasure)
    {
        // Each treasure becomes an inner array of three numbers, the only shape ReadPlayer
        // accepts.
        treasures.push_back({t[0], t[1], t[2]});
    }
    return {{"PlayerID", p.PlayerID},
            {"Team", p.Team},
            {"PlayerName", p.PlayerName.value_or("")},
            {"PlayerType", p.PlayerType},
            {"AiDifficuId", p.AiDifficuId},
            {"Trophy", p.Trophy},
            {"CharacterID", p.CharacterID},
            {"CharacterModeID", p.CharacterModeID},
            {"CharacterLevelID", p.CharacterLevelID},
            {"skills", p.skills},
            {"skillSeries", p.skillSeries},
            {"characters", p.characters},
            {"propertys", propertys},
            {"equipSkills", p.equipSkills},
            {"equipTreasure", treasures}};
}

// A whole number of T's range; a fraction, a bool, a string or a number past the range is none. JSON's
// own integers only: 1e3 is a float in the text and stays one.
template <class T>
std::optional<T> WholeNumber(const nlohmann::json& v)
{
    // Unsigned has to be tested first, because nlohmann's is_number_integer is true for unsigned
    // numbers too. Comparing as 64 bits before the cast keeps a large value from wrapping:
    // 3000000000 read as an int32 gives none.
    if (v.is_number_unsigned())
    {
        const auto n = v.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
        {
            return static_cast<T>(n);
        }
    }
    else if (v.is_number_integer())
    {
        // In parsed text these are the negative numbers. For an int32, -2147483648 still fits and
        // -2147483649 gives none.
        const auto n = v.get<std::int64_t>();
        if (n >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
            n <= static_cast<std::int64_t>(std::numeric_limits<T>::max()))
        {
            return static_cast<T>(n);
        }
    }
    return std::nullopt;
}

// A value as an error quotes it, cut short: it may be a whole array.
std::string Shown(const nlohmann::json& v)
{
    std::string text = v.dump();
    if (text.size() > 40)
    {
        // 37 characters and three dots make 40, so a shortened text is no longer than the longest
        // one shown whole.
        text = text.substr(0, 37) + "...";
    }
    return dm::engine::text::Printable(text);
}

template <class T>
std::string RangeText()
{
    return "a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
           std::to_string(std::numeric_limits<T>::max());
}

// Far more than any hero has of skills, series or heroes (the tables hold about a hundred series).
constexpr std::size_t kMostPerList = 256;

// The fields of one object, read with the field named in every refusal.
class Fields
{
public:
    // Only a reference is kept, so the JSON object has to outlive the reader.
    explicit Fields(const nlohmann::json& object) : object_(object) {}

    // The fallback decides what a missing key means: the default T{} gives 0, a given value is
    // used as it stands, and std::nullopt makes the field required. A key that is present with a
    // wrong value, null included, is refused and never replaced by the fallback. `out` is written
    // only on success.
    template <class T>
    bool Whole(const char* key, T& out, std::optional<T> fallback = T{})
    {
        const auto it = object_.find(key);
        if (it == object_.end())
        {
            if (!fallback)
            {
                return Refuse(std::string("\"") + key + "\" is missing");
            }
            out = *fallback;
            return true;
        }
        const auto n = WholeNumber<T>(*it);
        if (!n)
        {
            return Refuse(std::string("\"") + key + "\" must be " + RangeText<T>() + ", not " + Shown(*it));
        }
        out = *n;
        return true;
    }

    // `distinct`: a number given twice is refused (a skill is owned once; a list of copies would only
    // cost the battle time).
    bool List(const char* key, std::vector<std::int32_t>& out, bool distinct = false)
    {
        // Cleared before the lookup, so a missing key means an empty list and not whatever the
        // caller's vector held.
        out.clear();
        const auto it = object_.find(key);
        if (it == object_.end())
        {
            return true;
        }
        if (!it->is_array())
        {
            return Refuse(std::string("\"") + key + "\" must be an array of whole numbers");
        }
        // Checked before the elements are read, so an oversized array is refused without
        // converting or sorting it.
        if (it->size() > kMostPerList)
        {
            return Refuse(std::string("\"") + key + "\" holds " + std::to_string(it->size()) +
                          " numbers; a player has at most " + std::to_string(kMostPerList));
        }
        for (std::size_t i = 0; i < it->size(); ++i)
        {
            const auto n = WholeNumber<std::int32_t>((*it)[i]);
            if (!n)
            {
                return Refuse(std::string("\"") + key + "\"[" + std::to_string(i) + "] must be " +
                              RangeText<std::int32_t>() + ", not " + Shown((*it)[i]));
            }
            out.push_back(*n);
        }
        if (distinct)
        {
            // Sorting a copy puts equal numbers side by side for adjacent_find, while `out` keeps
            // the file's order. For example 7, 3, 7 sorts to 3, 7, 7 and is refused with 7 named.
            std::vector<std::int32_t> sorted = out;
            std::sort(sorted.begin(), sorted.end());
            if (const auto twice = std::adjacent_find(sorted.begin(), sorted.end()); twice != sorted.end())
            {
                return Refuse(std::string("\"") + key + "\" names " + std::to_string(*twice) + " twice");
            }
        }
        return true;
    }

    // Null means the key is missing. A JSON null that is present still gives a pointer, so callers
    // have to check the type themselves.
    const nlohmann::json* Find(const char* key) const
    {
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    // Returns false so that a reader can store the reason and fail in a single return statement.
    bool Refuse(std::string why)
    {
        error = std::move(why);
        return false;
    }

    std::string error;

private:
    const nlohmann::json& object_;
};

// Fills `p` from one JSON object and stops at the first problem, leaving the reason in `error`. On
// false `p` may be partly filled and should be dropped, as ParseParticipants does. PlayerID and
// CharacterModeID are required; a missing CharacterLevelID becomes 1, other missing numbers 0, and
// missing lists are empty.
bool ReadPlayer(const nlohmann::json& j, PlayerStaticData& p, std::string& error)
{
    static const std::set<std::string> kFields = {
        "PlayerID",    "Team",        "PlayerName",      "PlayerType",       "AiDifficuId",
        "Trophy",      "CharacterID", "CharacterModeID", "CharacterLevelID", "skills",
        "skillSeries", "characters",  "propertys",       "equipSkills",      "equipTreasure"};
    if (!j.is_object())
    {
        error = "must be an object";
        return false;
    }
    // Names are checked before the fields are read, so a misspelt optional field is reported
    // instead of quietly taking its default. A new field has to be added to kFields as well as to
    // the reads below.
    for (const auto& [key, value] : j.items())
    {
        if (kFields.count(key) == 0)
        {
            error = "unknown field \"" + key + "\"";
            return false;
        }
    }
    Fields f(j);
    // The && chain stops at the first refusal, so f.error belongs to the first bad field in this
    // order. std::nullopt gives the compiler nothing to deduce T from, which is why the required
    // fields name their type.
    const bool read = f.Whole<std::int64_t>("PlayerID", p.PlayerID, std::nullopt) &&
                      f.Whole("Team", p.Team) && f.Whole("PlayerType", p.PlayerType) &&
                      f.Whole("AiDifficuId", p.AiDifficuId) && f.Whole("Trophy", p.Trophy) &&
                      f.Whole<std::int64_t>("CharacterID", p.CharacterID) &&
                      f.Whole<std::int32_t>("CharacterModeID", p.CharacterModeID, std::nullopt) &&
                      f.Whole("CharacterLevelID", p.CharacterLevelID, std::optional<std::int32_t>(1)) &&
                      f.List("skills", p.skills, true) && f.List("skillSeries", p.skillSeries, true) &&
                      f.List("characters", p.characters) && f.List("equipSkills", p.equipSkills, true);
    if (!read)
    {
        error = f.error;
        return false;
    }
    // Set even when the key is missing, so a parsed player has an empty name rather than no value.
    p.PlayerName = std::string();
    if (const nlohmann::json* name = f.Find("PlayerName"))
    {
        if (!name->is_string())
        {
            error = "\"PlayerName\" must be a string";
            return false;
        }
        p.PlayerName = name->get<std::string>();
    }
    p.propertys.clear();
    if (const nlohmann::json* propertys = f.Find("propertys"))
    {
        if (!propertys->is_object())
        {
            error = "\"propertys\" must be an object of property numbers and values";
            return false;
        }
        for (const auto& [key, value] : propertys->items())
        {
            std::int32_t id = 0;
            const auto [end, bad] = std::from_chars(key.data(), key.data() + key.size(), id);
            // from_chars stops at the first character that does not fit, so the end has to be
            // compared too: "12a" reads as 12 without an error but ends before the a. An empty key
            // or one beyond int32 comes back with an error.
            if (bad != std::errc() || end != key.data() + key.size())
            {
                error = "\"propertys\": the property \"" + key + "\" is not a whole number";
                return false;
            }
            // A float of the battle's: finite, as a JSON number past a float's range would not be.
            const double number = value.is_number() ? value.get<double>() : std::nan("");
            // Written as a negated <= so that NaN fails as well: a value that is not a number
            // became NaN above, and comparisons with NaN are false. The test has to stay ahead of
            // the cast, because a double beyond float's range, such as 1e39, has no defined
            // conversion.
            if (!(std::abs(number) <= static_cast<double>(std::numeric_limits<float>::max())))
            {
                error = "\"propertys\": the property " + key +
                        " must be a number within a float's range, not " + Shown(value);
                return false;
            }
            p.propertys[id] = static_cast<float>(number);
        }
    }
    p.equipTreasure.clear();
    if (const nlohmann::json* treasures = f.Find("equipTreasure"))
    {
        if (!treasures->is_array())
        {
            error = "\"equipTreasure\" must be an array of [treasure, star, skill]";
            return false;
        }
        for (std::size_t i = 0; i < treasures->size(); ++i)
        {
            const nlohmann::json& t = (*treasures)[i];
            std::array<std::int32_t, 3> entry{};
            // The size is settled before an element is indexed, and `whole` in the loop condition
            // stops at the first bad number. The 0 put in its place is never kept, since the entry
            // is then refused.
            bool whole = t.is_array() && t.size() == entry.size();
            for (std::size_t k = 0; whole && k < entry.size(); ++k)
            {
                const auto n = WholeNumber<std::int32_t>(t[k]);
                whole = n.has_value();
                entry[k] = n.value_or(0);
            }
            if (!whole)
            {
                error = "\"equipTreasure\"[" + std::to_string(i) +
                        "] must be [treasure, star, skill], each " + RangeText<std::int32_t>() + ", not " +
                        Shown(t);
                return false;
            }
            p.equipTreasure.push_back(entry);
        }
    }
    return true;
}

}  // namespace

// Writes the form ParseParticipants reads; its top level accepts these three keys and no others.
// dump(1) indents by one space.
std::string WriteParticipants(const MatchParticipants& participants)
{
    nlohmann::json players = nlohmann::json::array();
    for (const PlayerStaticData& p : participants.players)
    {
        players.push_back(PlayerJson(p));
    }
    const nlohmann::json doc = {
        {"matchRow", participants.matchRow}, {"battleNum", participants.battleNum}, {"players", players}};
    return doc.dump(1) + "\n";
}

// Checks from the outside in: syntax, top-level names, the player count, the two numbers, then the
// players in file order. The first failure sets `error` and returns none, so a caller never gets a
// partial list. Repeated player IDs and the choice of the local player are not judged here but in
// LocalMatch::JoinParticipants.
std::optional<MatchParticipants> ParseParticipants(std::string_view text, std::string& error)
{
    dm::engine::text::JsonError jsonError;
    const auto doc = dm::engine::text::ParseJson(text, jsonError);
    if (!doc)
    {
        error = jsonError.message;
        return std::nullopt;
    }
    if (!doc->is_object())
    {
        error = "the participants must be an object with \"players\"";
        return std::nullopt;
    }
    for (const auto& [key, value] : doc->items())
    {
        if (key != "matchRow" && key != "battleNum" && key != "players")
        {
            error = "unknown field \"" + key + "\"";
            return std::nullopt;
        }
    }
    MatchParticipants out;
    const auto players = doc->find("players");
    // The order counts: a missing key has to be ruled out before the iterator is read, and the
    // type before size() can mean a number of players.
    if (players == doc->end() || !players->is_array() || players->empty() || players->size() > kMaxPlayers)
    {
        error = "\"players\" must be an array of 1 to " + std::to_string(kMaxPlayers) + " players";
        return std::nullopt;
    }
    Fields f(*doc);
    // A missing matchRow becomes 0 and a missing battleNum becomes 1.
    if (!f.Whole("matchRow", out.matchRow) ||
        !f.Whole("battleNum", out.battleNum, std::optional<std::int32_t>(1)))
    {
        error = f.error;
        return std::nullopt;
    }
    for (std::size_t i = 0; i < players->size(); ++i)
    {
        PlayerStaticData p;
        std::string why;
        if (!ReadPlayer((*players)[i], p, why))
        {
            // The index counts from 0, so "player 0" is the first of the array.
            error = "player " + std::to_string(i) + ": " + why;
            return std::nullopt;
        }
        out.players.push_back(std::move(p));
    }
    return out;
}

// Works in two passes. The first only checks, so a refusal leaves no player registered and no
// battle setting changed; the second copies each participant into a pooled record and hands it to
// BattleManager. `heroes` is written on success only.
bool LocalMatch::JoinParticipants(std::int32_t row, std::int32_t& heroes, std::string& error)
{
    const PlayerStaticData* local = nullptr;
    std::set<std::int64_t> ids;
    std::int32_t bots = 0;
    for (const PlayerStaticData& p : def_.participants)
    {
        // The ID is what AddMatcher registers a player under, so it may not repeat; `second` is
        // false when the set already held it.
        if (!ids.insert(p.PlayerID).second)
        {
            error = "the participant " + std::to_string(p.PlayerID) + " is given twice";
            return false;
        }
        // Any type other than Bot counts as the local player here, whatever its number, so a
        // second one is refused.
        if (p.PlayerType == static_cast<std::int32_t>(PlayerType::Bot))
        {
            ++bots;
        }
        else if (local == nullptr)
        {
            local = &p;
        }
        else
        {
            error = "only one participant may be the local player (player type 0)";
            return false;
        }
    }
    // An empty participant list ends here too.
    if (local == nullptr)
    {
        error = "no participant is the local player (player type 0)";
        return false;
    }
    if (def_.participants.size() > kMaxPlayers)
    {
        error = "at most " + std::to_string(kMaxPlayers) + " participants";
        return false;
    }
    localGuid_ = local->PlayerID;
    PlayerInfos::RoleID(localGuid_);
    for (const PlayerStaticData& p : def_.participants)
    {
        auto data = context_.Pool<PlayerStaticData>().GetObj();
        *data = p;
        // Has to follow the copy, which would overwrite the filled values. The record is changed
        // and not def_, so the definition keeps what the lobby sent.
        FillStandardPropertys(*data);
        // A local hero its brain plays has the bots' difficulty, as in a match of sample heroes.
        if (&p == local && data->AiDifficuId == 0 && BrainPlaysLocalHero())
        {
            // The participant is recognised by its address, which holds because `local` points
            // into the same container and neither loop changes it. A difficulty other than 0 is
            // left as the lobby gave it.
            data->AiDifficuId = def_.difficulty;
        }
        BattleManager::AddMatcher(p.PlayerID, data);
    }
    heroes = static_cast<std::int32_t>(def_.participants.size());
    BattleDefine::SetMatch(def_.match);
    BattleDefine::mTeam(local->Team);
    BattleDefine::numBots(bots);
    // A negative buildBots stands for the number of bots counted above, while 0 is taken
    // literally: with 9 bots, -1 gives 9 and 0 gives 0.
    BattleDefine::buildNumBots(def_.buildBots < 0 ? bots : def_.buildBots);
    BattleDefine::numPlayers(1);
    BattleUtil::SetWorldStaticInfo(static_cast<int>(def_.match), def_.roomId, def_.propertyLog,
                                   std::vector<BattleUtil::StaticInfoItem>{row, def_.battleNum});
    return true;
}

// Registers the single hero much as JoinParticipants does, but sets no team, player counts or
// static world info here, and leaves the hero's difficulty as given.
bool LocalMatch::JoinPveHero(std::string& error)
{
    // The count is tested first because front() on an empty list is undefined.
    if (def_.participants.size() != 1 ||
        def_.participants.front().PlayerType == static_cast<std::int32_t>(PlayerType::Bot))
    {
        error = "a PvE match is played by one participant, the local player (player type 0)";
        return false;
    }
    const PlayerStaticData& hero = def_.participants.front();
    localGuid_ = hero.PlayerID;
    PlayerInfos::RoleID(localGuid_);
    auto data = context_.Pool<PlayerStaticData>().GetObj();
    *data = hero;
    FillStandardPropertys(*data);
    BattleManager::AddMatcher(hero.PlayerID, data);
    return true;
}

}  // namespace GamePlay::World
