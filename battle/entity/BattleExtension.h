#pragma once

#include "battle/entity/Actor.h"
#include "battle/entity/BattleRecords.h"
#include "battle/entity/PropertyType.h"

#include <cstdint>
#include <set>
#include <vector>

namespace GamePlay
{

/// One-call operations on actors: team rules, statistics, timers and input frames.
class BattleExtension
{
public:
    BattleExtension() = delete;

    static Actor::Fixed GetProperty(const Actor& actor, PropertyType pt);
    static void SetProperty(Actor& actor, PropertyType pt, Actor::Fixed value);
    static void AddProperty(Actor& actor, PropertyType pt, Actor::Fixed value);
    static void MinusProperty(Actor& actor, PropertyType pt, Actor::Fixed value);

    static TeamType Opponent(TeamType teamType);
    static bool AreOpponents(const Actor& actor1, TeamType actor2Team) { return actor1.Team != actor2Team; }
    /// PvE: teams differ; free-for-all: different actors; team match: a team None is everybody's enemy.
    /// A missing actor on either side is nobody's enemy.
    static bool AreOpponents(const Actor* actor1, const Actor* actor2);
    /// Against the local hero; false while there is none.
    static bool AreOpponents(const Actor* localHero, const Actor& actor)
    {
        return AreOpponents(localHero, &actor);
    }

    /// Whether the actor is the local account's own hero.
    static bool IsMe(const Actor* actor, std::int64_t localRoleId)
    {
        return actor != nullptr && actor->guid == localRoleId;
    }
    /// The weight of a body in a push: a hero carries its disc's impact mass too; others weigh 1.
    static Actor::Fixed Mass(const Actor* actor);

    static bool HasBuff(const Actor& actor, BuffType type)
    {
        return actor.buffComp != nullptr && actor.buffComp->HasBuff(type);
    }
    static void RemoveBuff(Actor& actor, BuffType type)
    {
        if (actor.buffComp != nullptr)
        {
            actor.buffComp->RemoveBuff(type);
        }
    }
    /// Drops Immovable once none of the buffs that hold an actor in place is left.
    static void TryRemoveImmovable(Actor& actor);
    static const std::vector<BuffType> immovableList;

    static bool HasAction(const InputData& data)
    {
        return data.attack || data.inputThrow || data.throwHeld || data.dash;
    }
    static bool HasInput(const InputData& data)
    {
        return data.move_x != 0 || data.move_y != 0 || HasAction(data);
    }

    static TimerHandle AddTimer(Actor& actor, Actor::Fixed duration,
                                Quillmere::Core::Action onDuratonEndCall);
    static TimerHandle AddLoopTimer(Actor& actor, Actor::Fixed interval,
                                    Quillmere::Core::Action onIntervalCall);
    static void RemoveTimer(Actor& actor, const TimerHandle& t, bool endCall);

    /// The powerup types of a disc without the excluded ones.
    static std::set<std::int32_t> CopyAbility(const std::set<std::int32_t>& powerups,
                                              const std::vector<std::int32_t>& excludes);
    /// Without the multi-disc patterns, and with the flag also without the multi-disc powerup itself.
    static std::set<std::int32_t> CopyMultiAbility(const std::set<std::int32_t>& powerups,
                                                   bool excludesMulti);

    static const std::vector<std::int32_t> nocopyskill;
    static const std::vector<std::int32_t> nocopyskill_nomulti;
};

}  // namespace GamePlay
