#pragma once

#include "battle/entity/Actor.h"
#include "battle/entity/BattleRecords.h"
#include "battle/entity/PropertyType.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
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
    /// A bot weight of the hero; 0 for a missing hero or weight.
    static Actor::Fixed GetPropertyAI(const Actor* player, PropertyType type);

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

    /// Against the battle's local hero; false while there is none.
    static bool AreOpponents(const Actor& actor);
    /// The battle's local hero; none while there is none.
    static Actor* LocalPlayer();

    /// Whether the actor is the local account's own hero.
    static bool IsMe(const Actor* actor, std::int64_t localRoleId)
    {
        return actor != nullptr && actor->guid == localRoleId;
    }
    /// Against the battle's local account; false before login.
    static bool IsMe(const Actor* actor);
    /// The weight of a body in a push: a hero carries its disc's impact mass too; others weigh 1.
    static Actor::Fixed Mass(const Actor* actor);
    /// A projectile's impact mass plus its mass (any type with those two fixed-point accessors); 0 for
    /// none.
    template <typename Projectile>
    static Actor::Fixed ImpactMass(const Projectile* projectile)
    {
        return projectile != nullptr ? projectile->impactMass() + projectile->mass() : Actor::Fixed::Zero();
    }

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
    static IBuff* GetBuff(const Actor& actor, BuffType type)
    {
        return actor.buffComp != nullptr ? actor.buffComp->GetBuff(type) : nullptr;
    }
    /// The buff added or refreshed (a new duration, not an extended one), or null when refused.
    static IBuff* AddBuff(Actor& actor, BuffType type, Actor::Fixed duration, Actor* caster, Actor::Vec2 vec,
                          Actor::Fixed fp);
    static IBuff* AddBuff(Actor& actor, BuffType type, Actor::Fixed duration, Actor* caster, Actor::Vec2 vec);
    /// The buff also remembers the actor it was copied from.
    static IBuff* AddBuff(Actor& actor, BuffType type, Actor::Fixed duration, Actor* caster, Actor::Fixed fp,
                          Actor::Fixed fp_1, Actor* original);
    static IBuff* AddBuff(Actor& actor, BuffType type, Actor::Fixed duration, Actor* caster, Actor::Fixed fp);
    static IBuff* AddBuff(Actor& actor, BuffType type, Actor::Fixed duration, Actor* caster,
                          int overlayDuration, BuffParam data);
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
    static TimerHandle AddTimer(Actor& actor, Actor::Fixed interval, Actor::Fixed duration,
                                Quillmere::Core::Action onIntervalCall,
                                Quillmere::Core::Action onDuratonEndCall);
    static void RemoveTimer(Actor& actor, const TimerHandle& t, bool endCall);

    /// The hero's skills in the order gained (the live list); empty for an actor without skills.
    static const std::vector<Skill*>& GetSkills(const Actor& player);
    static Skill* FindSkillByType(const Actor& player, PowerupType type);
    static Skill* FindSkillByID(const Actor& player, std::int32_t id);
    /// A skill of that type exists and is enabled.
    static bool HasSkill(const Actor& player, PowerupType type);
    template <typename T>
    static T* FindSkill(const Actor& player, PowerupType type)
    {
        const Skill* skill = FindSkillByType(player, type);
        return skill != nullptr ? dynamic_cast<T*>(skill->powerup) : nullptr;
    }
    /// The enabled skills the HUD shows (series of using type 0), in order.
    static std::vector<Skill*> GetShowSkills(const Actor& player);
    /// Every skill type of the hero, enabled or not.
    static std::set<std::int32_t> CopyAbility(const Actor& player);
    /// The same into the empty `into`, in nodes taken from `spare` (whose values mean nothing) while it has
    /// any: a launch allocates nothing while the spare lasts, and what is left stays in it.
    static void CopyAbility(const Actor& player, std::set<std::int32_t>& into, std::set<std::int32_t>& spare);
    /// The series' description at that level (levels past the end take the last); empty without levels.
    static std::string PowerupDesc(const SkillSeriesCfg* cfg, int level);

    static void SetAnimFloat(const Entity& entity, std::string_view key, float value);
    static void SetAnimBool(const Entity& entity, std::string_view key, bool value);
    static void SetAnimInteger(const Entity& entity, std::string_view key, int value);
    static void SetAnimTrigger(const Entity& entity, std::string_view key);
    static void ResetAnimTrigger(const Entity& entity, std::string_view key);
    static void PauseAnim(const Entity& entity, bool value);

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
