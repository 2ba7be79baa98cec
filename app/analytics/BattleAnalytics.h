#pragma once

#include "battle/ai/MonsterServices.h"
#include "battle/match/MatchServices.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/player/PlayerViews.h"
#include "platform/analytics/LogBattleEvent.h"

namespace GamePlay
{
class BattleContext;
}

namespace dm::engine::platform
{
class DeviceInfo;
}

namespace dm::app
{

/// The battle's analytics seams (the hero's actions, hits, skill casts and kills, the match's kills,
/// level-ups, map events and frame-rate samples) sent through the analytics facade as the battle
/// events. It only reads the battle. Installed last on a battle context, it keeps whatever
/// presentation was there and passes every other call on to it, so a drawn battle looks the same.
/// Lives longer than the battle it is installed on. Main thread.
class BattleAnalytics
{
public:
    /// The device's memory and graphics name go into the frame-rate samples (none: 0 and "unknown").
    explicit BattleAnalytics(const dm::engine::platform::DeviceInfo* device = nullptr) : device_(device) {}
    BattleAnalytics(const BattleAnalytics&) = delete;
    BattleAnalytics& operator=(const BattleAnalytics&) = delete;

    void Install(GamePlay::BattleContext& context);

    /// The round's time, the local player's position, the property log and the match context of the
    /// current battle (zeros and an empty context without one).
    static Quillmere::Core::BattleEventFacts Facts();
    /// The running match's advert properties (its room, and a chapter's or stage's place); false, with
    /// nothing added, outside a battle.
    static bool AdParams(Quillmere::Core::TrackProperties& eventParam);
    /// The action with the battle's text values, each given its kind.
    static void TrackPlayerAction(std::string_view action, std::span<const GamePlay::TrackParam> params);
    static void TrackPlayerAction(std::string_view action, const GamePlay::World::AnalyticsParams& params);
    /// "hit" when the local player is the attacker, "behit" when it is hurt; nothing otherwise.
    static void TrackDamage(const GamePlay::Actor& hurt, const GamePlay::Actor* attacker,
                            std::string_view hitType, dm::engine::fixmath::Fixed damage);
    /// "cast_skill" for the local player's enabled skill of that powerup type.
    static void TrackCastSkill(const GamePlay::Actor& player, ::PowerupType type);
    /// "kill" of a monster by the local player.
    static void KillEvent(const GamePlay::Actor& killer, const GamePlay::Actor& dead,
                          GamePlay::DamegeSource source);

private:
    struct Effects;
    struct Match;
    struct Map;
    struct Monsters;

    const dm::engine::platform::DeviceInfo* device_;
    std::shared_ptr<Effects> effects_;
    std::shared_ptr<Match> match_;
    std::shared_ptr<Map> map_;
    std::shared_ptr<Monsters> monsters_;
};

}  // namespace dm::app
