// The lobby's participants of a PvP match: their file form and their registration with the battle.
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

#include <set>

namespace GamePlay::World
{

namespace
{

constexpr std::size_t kMaxPlayers = 16;

// The lobby computes only what its tables hold (a level row's few statistics); the rest of a hero's
// numbers are the standard ones, as the sample heroes have them. Without them a hero's speed limit is
// 0 and it never walks.
void FillStandardPropertys(PlayerStaticData& data)
{
    for (const auto& [type, value] : StandardHeroPropertys())
    {
        data.propertys.emplace(type, value);
    }
}

nlohmann::json PlayerJson(const PlayerStaticData& p)
{
    nlohmann::json propertys = nlohmann::json::object();
    for (const auto& [id, value] : p.propertys)
    {
        propertys[std::to_string(id)] = value;
    }
    nlohmann::json treasures = nlohmann::json::array();
    for (const auto& t : p.equipTreasure)
    {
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
    for (const auto& [key, value] : j.items())
    {
        if (kFields.count(key) == 0)
        {
            error = "unknown field \"" + key + "\"";
            return false;
        }
    }
    return dm::engine::text::GuardJson(
        [&]
        {
            p.PlayerID = j.at("PlayerID").get<std::int64_t>();
            p.Team = j.value("Team", 0);
            p.PlayerName = j.value("PlayerName", std::string());
            p.PlayerType = j.value("PlayerType", 0);
            p.AiDifficuId = j.value("AiDifficuId", 0);
            p.Trophy = j.value("Trophy", 0);
            p.CharacterID = j.value("CharacterID", std::int64_t{0});
            p.CharacterModeID = j.at("CharacterModeID").get<std::int32_t>();
            p.CharacterLevelID = j.value("CharacterLevelID", 1);
            p.skills = j.value("skills", std::vector<std::int32_t>{});
            p.skillSeries = j.value("skillSeries", std::vector<std::int32_t>{});
            p.characters = j.value("characters", std::vector<std::int32_t>{});
            p.equipSkills = j.value("equipSkills", std::vector<std::int32_t>{});
            p.propertys.clear();
            if (const auto it = j.find("propertys"); it != j.end())
            {
                for (const auto& [key, value] : it->items())
                {
                    std::size_t used = 0;
                    const int id = std::stoi(key, &used);
                    if (used != key.size())
                    {
                        throw nlohmann::json::other_error::create(
                            501, "the property \"" + key + "\" is not a number", nullptr);
                    }
                    p.propertys[id] = value.get<float>();
                }
            }
            p.equipTreasure.clear();
            if (const auto it = j.find("equipTreasure"); it != j.end())
            {
                for (const auto& t : *it)
                {
                    p.equipTreasure.push_back(t.get<std::array<std::int32_t, 3>>());
                }
            }
        },
        error);
}

}  // namespace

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
    if (players == doc->end() || !players->is_array() || players->empty() || players->size() > kMaxPlayers)
    {
        error = "\"players\" must be an array of 1 to " + std::to_string(kMaxPlayers) + " players";
        return std::nullopt;
    }
    if (!dm::engine::text::GuardJson(
            [&]
            {
                out.matchRow = doc->value("matchRow", 0);
                out.battleNum = doc->value("battleNum", 1);
            },
            error))
    {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < players->size(); ++i)
    {
        PlayerStaticData p;
        std::string why;
        if (!ReadPlayer((*players)[i], p, why))
        {
            error = "player " + std::to_string(i) + ": " + why;
            return std::nullopt;
        }
        out.players.push_back(std::move(p));
    }
    return out;
}

bool LocalMatch::JoinParticipants(std::int32_t row, std::int32_t& heroes, std::string& error)
{
    const PlayerStaticData* local = nullptr;
    std::set<std::int64_t> ids;
    std::int32_t bots = 0;
    for (const PlayerStaticData& p : def_.participants)
    {
        if (!ids.insert(p.PlayerID).second)
        {
            error = "the participant " + std::to_string(p.PlayerID) + " is given twice";
            return false;
        }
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
        FillStandardPropertys(*data);
        // A local hero its brain plays has the bots' difficulty, as in a match of sample heroes.
        if (&p == local && data->AiDifficuId == 0 && BrainPlaysLocalHero())
        {
            data->AiDifficuId = def_.difficulty;
        }
        BattleManager::AddMatcher(p.PlayerID, data);
    }
    heroes = static_cast<std::int32_t>(def_.participants.size());
    BattleDefine::SetMatch(def_.match);
    BattleDefine::mTeam(local->Team);
    BattleDefine::numBots(bots);
    BattleDefine::buildNumBots(def_.buildBots < 0 ? bots : def_.buildBots);
    BattleDefine::numPlayers(1);
    BattleUtil::SetWorldStaticInfo(static_cast<int>(def_.match), "", std::nullopt,
                                   std::vector<BattleUtil::StaticInfoItem>{row, def_.battleNum});
    return true;
}

bool LocalMatch::JoinPveHero(std::string& error)
{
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
