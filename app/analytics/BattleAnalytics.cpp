#include "app/analytics/BattleAnalytics.h"

#include "engine/platform/DeviceInfo.h"

#include "battle/ai/Monster.h"
#include "battle/combat/powerups/SkillWorld.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleExtension.h"
#include "battle/match/MatchRunner.h"
#include "battle/player/Player.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "platform/analytics/TrackMgr.h"

#include <string>
#include <variant>

namespace dm::app
{

namespace
{

using dm::engine::fixmath::FloatVector3;
using GamePlay::Actor;
using Quillmere::Core::LogBattleEvent;
using Quillmere::Core::TrackMgr;
using Quillmere::Core::TrackProperties;

GamePlay::World::MatchRunner* Runner()
{
    GamePlay::World::GameWorld* world = ::BattleManager::world();
    return world != nullptr ? dynamic_cast<GamePlay::World::MatchRunner*>(world->matchRunner.get()) : nullptr;
}

TrackProperties Json(const GamePlay::World::AnalyticsParams& params)
{
    TrackProperties out = TrackProperties::object();
    for (const auto& [key, value] : params)
    {
        if (const auto* number = std::get_if<std::int64_t>(&value))
        {
            out[key] = *number;
        }
        else if (const auto* rows = std::get_if<GamePlay::World::AnalyticsRows>(&value))
        {
            TrackProperties list = TrackProperties::array();
            for (const auto& row : *rows)
            {
                TrackProperties entry = TrackProperties::object();
                for (const auto& [name, n] : row)
                {
                    entry[name] = n;
                }
                list.push_back(std::move(entry));
            }
            out[key] = std::move(list);
        }
        else
        {
            out[key] = LogBattleEvent::Value(key, std::get<std::string>(value));
        }
    }
    return out;
}

TrackProperties Position(FloatVector3 p)
{
    return TrackProperties::array({p.x, p.y, p.z});
}

// A monster is named by its model id, anyone else by its unique id.
std::int64_t HitId(const Actor& actor)
{
    return dynamic_cast<const GamePlay::Monster*>(&actor) != nullptr ? std::int64_t{actor.modelId}
                                                                     : actor.guid;
}

std::int32_t InBattleLevel(const Actor& actor)
{
    const auto* player = dynamic_cast<const GamePlay::Player*>(&actor);
    return player != nullptr ? player->Level() : 0;
}

}  // namespace

bool BattleAnalytics::AdParams(TrackProperties& eventParam)
{
    if (::BattleManager::instance()->IsState(GamePlay::BattleState::None))
    {
        return false;
    }
    GamePlay::World::MatchRunner* runner = Runner();
    if (runner == nullptr)
    {
        return false;
    }
    GamePlay::World::AnalyticsParams params;
    runner->TrackAdEvent(params);
    for (auto& [key, value] : Json(params).items())
    {
        eventParam[key] = value;
    }
    return true;
}

struct BattleAnalytics::Effects final : GamePlay::ForwardingBattleEffects
{
    void TrackPlayerAction(std::string_view action, std::span<const GamePlay::TrackParam> params) override
    {
        BattleAnalytics::TrackPlayerAction(action, params);
        Inner().TrackPlayerAction(action, params);
    }
    void TrackCastSkill(const Actor& player, ::PowerupType type) override
    {
        BattleAnalytics::TrackCastSkill(player, type);
        Inner().TrackCastSkill(player, type);
    }
    void TrackDamage(const Actor& hurt, const Actor* attacker, std::string_view hitType,
                     dm::engine::fixmath::Fixed damage) override
    {
        BattleAnalytics::TrackDamage(hurt, attacker, hitType, damage);
        Inner().TrackDamage(hurt, attacker, hitType, damage);
    }
};

struct BattleAnalytics::Match final : GamePlay::World::ForwardingMatchPresentation
{
    const dm::engine::platform::DeviceInfo* device = nullptr;

    void TrackPlayerAction(std::string_view action, const GamePlay::World::AnalyticsParams& params) override
    {
        BattleAnalytics::TrackPlayerAction(action, params);
        Inner().TrackPlayerAction(action, params);
    }
    void Track(std::string_view event, const GamePlay::World::AnalyticsParams& params) override
    {
        TrackProperties& p = TrackMgr::UseParams();
        p = Json(params);
        TrackMgr::Track(event, p);
        Inner().Track(event, params);
    }
    void TrackPerformance(std::int32_t fps) override
    {
        const auto& room = GamePlay::BattleDefine::roomID();
        LogBattleEvent::TrackPerformance(fps, room ? *room : std::string(),
                                         device != nullptr ? device->SystemMemorySize() : 0,
                                         device != nullptr ? device->GraphicsDeviceName() : "unknown");
        Inner().TrackPerformance(fps);
    }
};

struct BattleAnalytics::Map final : GamePlay::ForwardingMapObjectPresentation
{
    void TrackPlayerAction(std::string_view event,
                           const std::vector<std::pair<std::string, std::string>>& params) override
    {
        std::vector<GamePlay::TrackParam> texts;
        texts.reserve(params.size());
        for (const auto& [key, value] : params)
        {
            texts.push_back({key, value});
        }
        BattleAnalytics::TrackPlayerAction(event, texts);
        Inner().TrackPlayerAction(event, params);
    }
};

struct BattleAnalytics::Monsters final : GamePlay::IMonsterAnalytics
{
    GamePlay::IMonsterAnalytics* inner = nullptr;
    void KillEvent(const Actor& killer, const Actor& dead, GamePlay::DamegeSource source) override
    {
        BattleAnalytics::KillEvent(killer, dead, source);
        if (inner != nullptr)
        {
            inner->KillEvent(killer, dead, source);
        }
    }
};

void BattleAnalytics::Install(GamePlay::BattleContext& context)
{
    // Fresh wrappers per battle: each keeps the presentation of its own battle.
    effects_ = std::make_shared<Effects>();
    match_ = std::make_shared<Match>();
    match_->device = device_;
    map_ = std::make_shared<Map>();
    monsters_ = std::make_shared<Monsters>();

    auto& effects = context.Slot<GamePlay::PlayerEffects>();
    effects_->inner = effects.effects;
    effects.effects = effects_.get();
    auto& match = context.Slot<GamePlay::World::MatchServices>();
    match_->inner = match.view;
    match.view = match_.get();
    auto& map = context.Slot<GamePlay::MapObjectServices>();
    map_->inner = map.presentation;
    map.presentation = map_.get();
    auto& monsters = context.Slot<GamePlay::MonsterServices>();
    monsters_->inner = monsters.analytics;
    monsters.analytics = monsters_.get();
}

Quillmere::Core::BattleEventFacts BattleAnalytics::Facts()
{
    Quillmere::Core::BattleEventFacts facts;
    if (const Actor* me = ::BattleManager::mPlayer())
    {
        const FloatVector3 p = me->position();
        facts.position = {p.x, p.y, p.z};
    }
    if (const auto& log = GamePlay::BattleDefine::propertylog())
    {
        facts.powerInfo.insert(log->begin(), log->end());
    }
    if (GamePlay::World::MatchRunner* runner = Runner())
    {
        facts.playSeconds = runner->roundTimer;
        GamePlay::World::AnalyticsParams context;
        runner->TrackParams(context);
        facts.context = Json(context);
    }
    return facts;
}

void BattleAnalytics::TrackPlayerAction(std::string_view action, std::span<const GamePlay::TrackParam> params)
{
    TrackProperties& p = TrackMgr::UseParams();
    for (const GamePlay::TrackParam& param : params)
    {
        p[std::string(param.key)] = LogBattleEvent::Value(param.key, param.value);
    }
    LogBattleEvent::TrackPlayerAction(action, p, Facts());
}

void BattleAnalytics::TrackPlayerAction(std::string_view action,
                                        const GamePlay::World::AnalyticsParams& params)
{
    TrackProperties& p = TrackMgr::UseParams();
    p = Json(params);
    LogBattleEvent::TrackPlayerAction(action, p, Facts());
}

void BattleAnalytics::TrackDamage(const Actor& hurt, const Actor* attacker, std::string_view hitType,
                                  dm::engine::fixmath::Fixed damage)
{
    const Actor* me = ::BattleManager::mPlayer();
    if (me == nullptr)
    {
        return;
    }
    const bool hit = attacker == me;
    if (!hit && &hurt != me)
    {
        return;
    }
    const Actor& other = hit ? hurt : *attacker;
    const std::string prefix = hit ? "behit_obj" : "hit_obj";
    TrackProperties& p = TrackMgr::UseParams();
    p[prefix + "_pos"] = Position(other.position());
    p[prefix + "_type"] = "CHARACTER";
    p[prefix + "_unique_id"] = other.guid;
    p["damage"] = damage.ToFloat();
    p["hit_type"] = std::string(hitType);
    p["hit_id"] = HitId(other);
    LogBattleEvent::TrackPlayerAction(hit ? "hit" : "behit", p, Facts());
}

void BattleAnalytics::TrackCastSkill(const Actor& player, ::PowerupType type)
{
    if (&player != ::BattleManager::mPlayer())
    {
        return;
    }
    const GamePlay::Skill* skill = GamePlay::BattleExtension::FindSkillByType(player, type);
    if (skill == nullptr || !skill->isEnable)
    {
        return;
    }
    TrackProperties& p = TrackMgr::UseParams();
    p["skill_id"] = skill->ID;
    p["skill_level"] = skill->level;
    LogBattleEvent::TrackPlayerAction("cast_skill", p, Facts());
}

void BattleAnalytics::KillEvent(const Actor& killer, const Actor& dead, GamePlay::DamegeSource source)
{
    if (&killer != ::BattleManager::mPlayer())
    {
        return;
    }
    TrackProperties& p = TrackMgr::UseParams();
    p["hit_id"] = HitId(dead);
    p["kill_type"] = std::string(GamePlay::World::DamegeSourceName(source));
    p["killer_inbattle_level"] = InBattleLevel(killer);
    LogBattleEvent::TrackPlayerAction("kill", p, Facts());
}

}  // namespace dm::app
