/*
 * Wraps the parts hung on an actor (property store, buffs, timer, skills, appearance) so that
 * callers need not test for them: with the part absent, reads give zero, null or an empty result
 * and writes do nothing. Team rules take the match mode from BattleDefine, while the local hero
 * and account come from the services of the actor context. The short AddBuff forms pack their
 * arguments and end in the one that reaches the buff component, and the skill queries by type
 * share one live list. Apart from constant lists it keeps no state of its own.
 */
#include "battle/entity/BattleExtension.h"

#include "core/log/BDebug.h"

#include "tables/blob/TableError.h"

#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/PlayerProperty.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>
#include <cctype>

namespace GamePlay
{

using Fixed = Actor::Fixed;

// The two lists differ only in 90, which CopyMultiAbility drops or keeps by its flag. Order inside
// them has no effect, since CopyAbility searches the whole list.
const std::vector<std::int32_t> BattleExtension::nocopyskill = {90, 42, 40, 41, 44, 43};
const std::vector<std::int32_t> BattleExtension::nocopyskill_nomulti = {42, 40, 41, 44, 43};

// TryRemoveImmovable keeps Immovable while one of these is on the actor. A new buff type that pins
// an actor has to be listed here too, or Immovable can be taken off while that buff still runs.
const std::vector<BuffType> BattleExtension::immovableList = {BuffType::Freeze, BuffType::Stun,
                                                              BuffType::Pushback, BuffType::Enwind};

Fixed BattleExtension::Mass(const Actor* actor)
{
    if (actor == nullptr)
    {
        return Fixed::One();
    }
    // The fallback of 1 does not reach a hero or monster without a property store: GetProperty
    // answers 0 for it, so its mass is 0. With a store, a hero of roleMass 3 and discImpactMass 2
    // weighs 5.
    if (actor->Kind() == ActorKind::Hero)
    {
        return GetProperty(*actor, PropertyType::roleMass) +
               GetProperty(*actor, PropertyType::discImpactMass);
    }
    // A stand-in is monster-kind but no monster: it weighs what any other actor does.
    return actor->IsMonster() ? GetProperty(*actor, PropertyType::roleMass) : Fixed::One();
}

void BattleExtension::TryRemoveImmovable(Actor& actor)
{
    if (!HasBuff(actor, BuffType::Immovable))
    {
        return;
    }
    // Several holding buffs can overlap: with Stun gone and Freeze left this is true and Immovable
    // stays. A buff that still answers HasBuff counts, so whoever ends one has to remove it before
    // calling here.
    const bool held = std::any_of(immovableList.begin(), immovableList.end(),
                                  [&actor](BuffType type) { return HasBuff(actor, type); });
    if (!held)
    {
        RemoveBuff(actor, BuffType::Immovable);
    }
}

Fixed BattleExtension::GetProperty(const Actor& actor, PropertyType pt)
{
    // A zero from here can mean a stored zero or no store at all; callers can't tell the two
    // apart.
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
    // Has to come before the None test below: two actors of team None are not opponents in PvE,
    // yet they are in a team match.
    if (BattleDefine::IsPVE())
    {
        return actor1->Team != actor2->Team;
    }
    if (!BattleDefine::IsTeam())
    {
        // Teams are ignored here, so two Blue actors are enemies, and comparing guids keeps an
        // actor from being its own.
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
    // Without a timer the action is dropped unrun and the caller gets a default handle, so no
    // state may depend on the callback being certain to come.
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
    // For the types 7, 42 and 90 the first list leaves only 7, the second leaves 7 and 90.
    return CopyAbility(powerups, excludesMulti ? nocopyskill : nocopyskill_nomulti);
}

Fixed BattleExtension::GetPropertyAI(const Actor* player, PropertyType type)
{
    // The weights exist only in a player's store, so any other kind of store reads as 0, just like
    // a missing one.
    const auto* store =
        player != nullptr && player->property != nullptr ? player->property->AsPlayerProperty() : nullptr;
    if (store == nullptr)
    {
        return Fixed::Zero();
    }
    const auto it = store->aiPropertys.find(type);
    return it == store->aiPropertys.end() ? Fixed::Zero() : it->second;
}

bool BattleExtension::AreOpponents(const Actor& actor)
{
    return AreOpponents(LocalPlayer(), &actor);
}

Actor* BattleExtension::LocalPlayer()
{
    const ActorContext* context = Actor::Context();
    return context != nullptr && context->services != nullptr ? context->services->LocalPlayer() : nullptr;
}

bool BattleExtension::IsMe(const Actor* actor)
{
    const ActorContext* context = Actor::Context();
    if (context == nullptr || context->services == nullptr)
    {
        return false;
    }
    // Testing for an id before comparing means no guid value has to be reserved for "not logged
    // in".
    const std::optional<std::int64_t> role = context->services->LocalRoleId();
    return role && IsMe(actor, *role);
}

IBuff* BattleExtension::AddBuff(Actor& actor, BuffType type, Fixed duration, Actor* caster, Actor::Vec2 vec,
                                Fixed fp)
{
    return AddBuff(actor, type, duration, caster, 0, BuffParam{{vec}, {fp}});
}

IBuff* BattleExtension::AddBuff(Actor& actor, BuffType type, Fixed duration, Actor* caster, Actor::Vec2 vec)
{
    return AddBuff(actor, type, duration, caster, 0, BuffParam{{vec}, {}});
}

IBuff* BattleExtension::AddBuff(Actor& actor, BuffType type, Fixed duration, Actor* caster, Fixed fp,
                                Fixed fp_1, Actor* original)
{
    // Position carries the meaning: fp becomes entry 0 and fp_1 entry 1 of the second list, and
    // the first list, for vectors, stays empty.
    IBuff* buff = AddBuff(actor, type, duration, caster, 0, BuffParam{{}, {fp, fp_1}});
    // Set only after the component has returned, so code it runs while adding the buff doesn't see
    // this value yet. A null original leaves the field as the component handed it back.
    if (buff != nullptr && original != nullptr)
    {
        buff->original = original;
    }
    return buff;
}

IBuff* BattleExtension::AddBuff(Actor& actor, BuffType type, Fixed duration, Actor* caster, Fixed fp)
{
    return AddBuff(actor, type, duration, caster, 0, BuffParam{{}, {fp}});
}

IBuff* BattleExtension::AddBuff(Actor& actor, BuffType type, Fixed duration, Actor* caster,
                                int overlayDuration, BuffParam data)
{
    return actor.buffComp != nullptr
               ? actor.buffComp->AddBuff(type, duration, caster, overlayDuration, std::move(data))
               : nullptr;
}

TimerHandle BattleExtension::AddTimer(Actor& actor, Fixed interval, Fixed duration,
                                      Quillmere::Core::Action onIntervalCall,
                                      Quillmere::Core::Action onDuratonEndCall)
{
    return actor.timer() ? actor.timer()->AddTimer(interval, duration, std::move(onIntervalCall),
                                                   std::move(onDuratonEndCall))
                         : TimerHandle{};
}

const std::vector<Skill*>& BattleExtension::GetSkills(const Actor& player)
{
    // The function returns a reference, so the empty case needs a list that outlives the call; a
    // temporary would dangle. In the other case it is the manager's own list, which must not gain
    // or lose skills while a caller loops over it.
    static const std::vector<Skill*> none;
    return player.skillMrg != nullptr ? player.skillMrg->skillsList() : none;
}

Skill* BattleExtension::FindSkillByType(const Actor& player, PowerupType type)
{
    for (Skill* skill : GetSkills(player))
    {
        // The first match in list order wins, and a disabled skill is returned too; callers that
        // care test isEnable, as HasSkill does.
        if (skill != nullptr && skill->abilityType == type)
        {
            return skill;
        }
    }
    return nullptr;
}

Skill* BattleExtension::FindSkillByID(const Actor& player, std::int32_t id)
{
    if (player.skillMrg == nullptr)
    {
        return nullptr;
    }
    // Goes through the manager's map keyed by id, so unlike the search by type it needs no scan.
    const auto& skills = player.skillMrg->skills();
    const auto it = skills.find(id);
    return it == skills.end() ? nullptr : it->second;
}

bool BattleExtension::HasSkill(const Actor& player, PowerupType type)
{
    const Skill* skill = FindSkillByType(player, type);
    return skill != nullptr && skill->isEnable;
}

std::vector<Skill*> BattleExtension::GetShowSkills(const Actor& player)
{
    std::vector<Skill*> shown;
    for (Skill* skill : GetSkills(player))
    {
        // The null tests must stay ahead of usingType. A skill without a series configuration is
        // left out, even when enabled.
        if (skill != nullptr && skill->isEnable && skill->skillSeriesCfg != nullptr &&
            skill->skillSeriesCfg->usingType == 0)
        {
            shown.push_back(skill);
        }
    }
    return shown;
}

std::set<std::int32_t> BattleExtension::CopyAbility(const Actor& player)
{
    std::set<std::int32_t> out;
    for (const Skill* skill : GetSkills(player))
    {
        if (skill != nullptr)
        {
            out.insert(static_cast<std::int32_t>(skill->abilityType));
        }
    }
    return out;
}

void BattleExtension::CopyAbility(const Actor& player, std::set<std::int32_t>& into,
                                  std::set<std::int32_t>& spare)
{
    // Nodes still held in this set are freed here, not handed to the spare, so they are lost for
    // reuse unless the caller moved them over first.
    into.clear();
    for (const Skill* skill : GetSkills(player))
    {
        if (skill == nullptr)
        {
            continue;
        }
        const auto type = static_cast<std::int32_t>(skill->abilityType);
        // Must precede the extraction: inserting a node whose value is already present fails, and
        // the discarded result would free a spare node for nothing. Types 5, 5 and 8 with three
        // spare nodes use two and leave one.
        if (into.contains(type))
        {
            continue;
        }
        if (spare.empty())
        {
            into.insert(type);
            continue;
        }
        auto node = spare.extract(spare.begin());
        // An element can't be changed while it sits in a set, but an extracted node can, and
        // writing the type before the insert lets the set order it correctly.
        node.value() = type;
        into.insert(std::move(node));
    }
}

std::string BattleExtension::PowerupDesc(const SkillSeriesCfg* cfg, int level)
{
    // No levels at all (a null or an empty list) has nothing to describe.
    if (cfg == nullptr || !cfg->skillIDs || cfg->skillIDs->empty())
    {
        return {};
    }
    const std::vector<std::int32_t>& ids = *cfg->skillIDs;
    // Levels count from 1. With three ids, levels 0 and 1 take index 0, level 2 takes 1 and level
    // 9 takes 2. The clamp to 0 must happen before the cast, as a negative number would turn into
    // a huge index and pick the last id; the size minus 1 relies on the empty list having been
    // turned away above.
    const std::size_t index = std::min(static_cast<std::size_t>(std::max(0, level - 1)), ids.size() - 1);
    const std::int32_t id = ids[index];
    const PowerupCfg* row = nullptr;
    try
    {
        row = CfgMgr::GetPowerupCfg(id);
    }
    catch (const dm::tables::TableException& e)
    {
        // The row stays null after a throw, so a failed lookup continues into the missing-row
        // path: an error, then a warning, then an empty text.
        BDebug::LogError(std::string("BattleExtension::PowerupDesc: ") + e.what());
    }
    if (row == nullptr)
    {
        BDebug::LogWarning("BattleExtension::PowerupDesc: no powerup row " + std::to_string(id));
        return {};
    }
    // The series' own key unless it is empty or "null" in any case (compared without a lowered copy: the
    // choice panels ask for a description every frame their reel moves).
    const std::string_view own = cfg->describeKey;
    // The length is tested first because std::equal reads as many characters from the literal as
    // the key has. "NULL" and "Null" fall back to the row's key, while "nullx" is used as it
    // stands. Taking unsigned char keeps tolower from getting a negative value.
    const bool none = own.empty() || (own.size() == 4 && std::equal(own.begin(), own.end(), "null",
                                                                    [](unsigned char c, char expected)
                                                                    { return std::tolower(c) == expected; }));
    const std::string_view key = none ? row->describeKey : cfg->describeKey;
    return BattleUtil::PowerupDesc(key, row->attribute, row->fields, row->casting, row->fieldsType);
}

void BattleExtension::SetAnimFloat(const Entity& entity, std::string_view key, float value)
{
    // An entity may have no appearance; the value is then dropped, not kept for a later one.
    if (IAppearance* view = entity.mAppear())
    {
        view->SetAnimFloat(key, value);
    }
}

void BattleExtension::SetAnimBool(const Entity& entity, std::string_view key, bool value)
{
    if (IAppearance* view = entity.mAppear())
    {
        view->SetAnimBool(key, value);
    }
}

void BattleExtension::SetAnimInteger(const Entity& entity, std::string_view key, int value)
{
    if (IAppearance* view = entity.mAppear())
    {
        view->SetAnimInteger(key, value);
    }
}

void BattleExtension::SetAnimTrigger(const Entity& entity, std::string_view key)
{
    // The same holds for triggers: one fired while there is no view is not replayed when a view
    // appears.
    if (IAppearance* view = entity.mAppear())
    {
        view->SetAnimTrigger(key);
    }
}

void BattleExtension::ResetAnimTrigger(const Entity& entity, std::string_view key)
{
    if (IAppearance* view = entity.mAppear())
    {
        view->ResetAnimTrigger(key);
    }
}

void BattleExtension::PauseAnim(const Entity& entity, bool value)
{
    if (IAppearance* view = entity.mAppear())
    {
        view->PauseAnim(value);
    }
}

}  // namespace GamePlay
