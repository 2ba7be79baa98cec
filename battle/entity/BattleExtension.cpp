#include "battle/entity/BattleExtension.h"

#include "battle/entity/BattleDefine.h"

#include <algorithm>

namespace GamePlay
{

using Fixed = Actor::Fixed;

const std::vector<std::int32_t> BattleExtension::nocopyskill = {90, 42, 40, 41, 44, 43};
const std::vector<std::int32_t> BattleExtension::nocopyskill_nomulti = {42, 40, 41, 44, 43};

const std::vector<BuffType> BattleExtension::immovableList = {BuffType::Freeze, BuffType::Stun,
                                                              BuffType::Pushback, BuffType::Enwind};

Fixed BattleExtension::Mass(const Actor* actor)
{
    if (actor == nullptr)
    {
        return Fixed::One();
    }
    switch (actor->Kind())
    {
        case ActorKind::Hero:
            return GetProperty(*actor, PropertyType::roleMass) +
                   GetProperty(*actor, PropertyType::discImpactMass);
        case ActorKind::Monster:
            return GetProperty(*actor, PropertyType::roleMass);
        default:
            return Fixed::One();
    }
}

void BattleExtension::TryRemoveImmovable(Actor& actor)
{
    if (!HasBuff(actor, BuffType::Immovable))
    {
        return;
    }
    const bool held = std::any_of(immovableList.begin(), immovableList.end(),
                                  [&actor](BuffType type) { return HasBuff(actor, type); });
    if (!held)
    {
        RemoveBuff(actor, BuffType::Immovable);
    }
}

Fixed BattleExtension::GetProperty(const Actor& actor, PropertyType pt)
{
    return actor.property ? actor.property->Get(pt) : Fixed::Zero();
}

void BattleExtension::SetProperty(Actor& actor, PropertyType pt, Fixed value)
{
    if (actor.property)
    {
        actor.property->Set(pt, value);
    }
}

void BattleExtension::AddProperty(Actor& actor, PropertyType pt, Fixed value)
{
    if (actor.property)
    {
        actor.property->Add(pt, value);
    }
}

void BattleExtension::MinusProperty(Actor& actor, PropertyType pt, Fixed value)
{
    if (actor.property)
    {
        actor.property->Minus(pt, value);
    }
}

TeamType BattleExtension::Opponent(TeamType teamType)
{
    switch (teamType)
    {
        case TeamType::Blue:
            return TeamType::Red;
        case TeamType::Red:
            return TeamType::Blue;
        default:
            return TeamType::None;
    }
}

bool BattleExtension::AreOpponents(const Actor* actor1, const Actor* actor2)
{
    if (actor1 == nullptr || actor2 == nullptr)
    {
        return false;
    }
    if (BattleDefine::IsPVE())
    {
        return actor1->Team != actor2->Team;
    }
    if (!BattleDefine::IsTeam)
    {
        return actor1->guid != actor2->guid;
    }
    if (actor1->Team == TeamType::None || actor2->Team == TeamType::None)
    {
        return true;
    }
    return actor1->Team != actor2->Team;
}

TimerHandle BattleExtension::AddTimer(Actor& actor, Fixed duration, Quillmere::Core::Action onDuratonEndCall)
{
    return actor.timer() ? actor.timer()->AddTimer(duration, std::move(onDuratonEndCall)) : TimerHandle{};
}

TimerHandle BattleExtension::AddLoopTimer(Actor& actor, Fixed interval,
                                          Quillmere::Core::Action onIntervalCall)
{
    return actor.timer() ? actor.timer()->AddLoopTimer(interval, std::move(onIntervalCall)) : TimerHandle{};
}

void BattleExtension::RemoveTimer(Actor& actor, const TimerHandle& t, bool endCall)
{
    if (actor.timer())
    {
        actor.timer()->RemoveTimer(t, endCall);
    }
}

std::set<std::int32_t> BattleExtension::CopyAbility(const std::set<std::int32_t>& powerups,
                                                    const std::vector<std::int32_t>& excludes)
{
    std::set<std::int32_t> out;
    for (const std::int32_t p : powerups)
    {
        if (std::find(excludes.begin(), excludes.end(), p) == excludes.end())
        {
            out.insert(p);
        }
    }
    return out;
}

std::set<std::int32_t> BattleExtension::CopyMultiAbility(const std::set<std::int32_t>& powerups,
                                                         bool excludesMulti)
{
    return CopyAbility(powerups, excludesMulti ? nocopyskill : nocopyskill_nomulti);
}

}  // namespace GamePlay
