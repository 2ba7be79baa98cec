#include "engine/fixmath/FixedVector2.h"

#include "core/log/BDebug.h"

#include "battle/ai/Monster.h"
#include "battle/ai/MonsterBattle.h"
#include "battle/ai/MonsterTasks.h"
#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleUtil.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

namespace GamePlay::Treetask::Movement
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

namespace
{

float SqrDistance(Vector3 a, Vector3 b)
{
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    const float z = a.z - b.z;
    return x * x + y * y + z * z;
}

constexpr std::array<std::pair<std::string_view, CooldownType>, 5> kCooldownNames{{
    {"ATTACK", CooldownType::ATTACK},
    {"DASH", CooldownType::DASH},
    {"FREEZE_BEFOR", CooldownType::FREEZE_BEFOR},
    {"ability_poll", CooldownType::ability_poll},
    {"THROW", CooldownType::THROW},
}};

constexpr std::array<std::pair<std::string_view, StateType>, 3> kStateNames{{
    {"None", StateType::None},
    {"Spawn", StateType::Spawn},
    {"Falling", StateType::Falling},
}};

constexpr std::array<std::pair<std::string_view, HasBuff::Operation>, 3> kOperationNames{{
    {"and", HasBuff::Operation::And},
    {"or", HasBuff::Operation::Or},
    {"not", HasBuff::Operation::Not},
}};

constexpr std::array<std::pair<std::string_view, BuffType>, 25> kBuffNames{{
    {"Rage", BuffType::Rage},
    {"Stealth", BuffType::Stealth},
    {"Invlunerable", BuffType::Invlunerable},
    {"JumpDamageUp", BuffType::JumpDamageUp},
    {"Toxic", BuffType::Toxic},
    {"Immovable", BuffType::Immovable},
    {"Slide", BuffType::Slide},
    {"MaxSP", BuffType::MaxSP},
    {"Freeze", BuffType::Freeze},
    {"OnFire", BuffType::OnFire},
    {"Slime", BuffType::Slime},
    {"MoveRate", BuffType::MoveRate},
    {"Stun", BuffType::Stun},
    {"Pushback", BuffType::Pushback},
    {"Drill", BuffType::Drill},
    {"Unstoppable", BuffType::Unstoppable},
    {"Movement", BuffType::Movement},
    {"FeignDeath", BuffType::FeignDeath},
    {"Enwind", BuffType::Enwind},
    {"Ghost", BuffType::Ghost},
    {"DamageDeepen", BuffType::DamageDeepen},
    {"Weak", BuffType::Weak},
    {"Revenge", BuffType::Revenge},
    {"Stiff", BuffType::Stiff},
    {"None", BuffType::None},
}};

template <class E, std::size_t N>
dm::engine::bt::EnumNames<E> Names(const std::array<std::pair<std::string_view, E>, N>& table)
{
    return dm::engine::bt::EnumNames<E>(table);
}

}  // namespace

// CastAbility.

void CastAbility::Describe(dm::engine::bt::FieldTable<CastAbility>& f)
{
    f.AddName("abilityName", &CastAbility::abilityName, "ability");
    f.Add("OnCastCallEvent", &CastAbility::OnCastCallEvent);
}

void CastAbility::OnStart()
{
    ability = m_owner != nullptr ? m_owner->GetAbility(abilityName.Value()) : nullptr;
    if (!ability)
    {
        return;
    }
    AbilityTarget target = AbilityTarget::None();
    if (AbilityBehavior::Has(ability->Behavior(), AbilityBehavior::UNIT_TARGET))
    {
        const Vector3 point = m_owner->target_position();
        target = m_owner->target() != nullptr ? AbilityTarget::Unit(*m_owner->target())
                                              : AbilityTarget::Point(point.x, point.y);
        const Vector3 from = m_owner->position();
        const float x = point.x - from.x;
        const float y = point.y - from.y;
        const float z = point.z - from.z;
        const float length = std::sqrt(x * x + y * y + z * z);
        if (length > 1e-5f)
        {
            m_owner->RotateSnapTo({Fixed::FromFloat(x / length), Fixed::FromFloat(y / length)});
        }
    }
    if (m_owner->Cast(ability, target))
    {
        m_owner->StopMove();
        if (!OnCastCallEvent.Value().empty())
        {
            BattleBus::Current().Send<Actor*>(OnCastCallEvent.Value(), m_owner);
        }
    }
    else
    {
        ability.reset();
    }
}

TaskStatus CastAbility::OnUpdate()
{
    if (!ability)
    {
        return TaskStatus::Failure;
    }
    return ability->isRunning() ? TaskStatus::Running : TaskStatus::Success;
}

void CastAbility::OnReset()
{
    MonsterAction::OnReset();
    ability.reset();
}

void CastAbility::OnBehaviorComplete()
{
    MonsterAction::OnBehaviorComplete();
    ability.reset();
}

// AddCooldown.

void AddCooldown::Describe(dm::engine::bt::FieldTable<AddCooldown>& f)
{
    f.Add("cooldown", &AddCooldown::cooldown, Names(kCooldownNames));
    f.Add("interval", &AddCooldown::interval);
}

TaskStatus AddCooldown::OnUpdate()
{
    if (m_owner != nullptr && m_owner->cooldownComp() != nullptr)
    {
        m_owner->cooldownComp()->AddCooldown(cooldown, Fixed::FromFloat(interval.Value()), 1.0f, true, {});
    }
    return TaskStatus::Success;
}

// GetAbilityCD.

void GetAbilityCD::Describe(dm::engine::bt::FieldTable<GetAbilityCD>& f)
{
    f.AddName("abilityName", &GetAbilityCD::abilityName, "ability");
    f.Add("abilityCd", &GetAbilityCD::abilityCd);
}

TaskStatus GetAbilityCD::OnUpdate()
{
    const auto found = m_owner != nullptr ? m_owner->GetAbility(abilityName.Value()) : nullptr;
    if (!found)
    {
        BDebug::LogError(abilityName.Value());
        return TaskStatus::Failure;
    }
    abilityCd.SetValue(found->CooldownSetting());
    return TaskStatus::Success;
}

// RecordTimestamp and TimestampCompare.

void RecordTimestamp::Describe(dm::engine::bt::FieldTable<RecordTimestamp>& f)
{
    f.Add("timer", &RecordTimestamp::timer);
}

void RecordTimestamp::OnStart()
{
    if (timer.Value() <= 0)
    {
        timer.SetValue(MonsterBattle::Current().ClockMs());
    }
}

void TimestampCompare::Describe(dm::engine::bt::FieldTable<TimestampCompare>& f)
{
    f.Add("timer", &TimestampCompare::timer);
    f.Add("value", &TimestampCompare::value);
    f.Add("clearOnSuccess", &TimestampCompare::clearOnSuccess);
}

TaskStatus TimestampCompare::OnUpdate()
{
    if (timer.Value() <= 0)
    {
        return TaskStatus::Failure;
    }
    const auto elapsed = static_cast<float>((MonsterBattle::Current().ClockMs() - timer.Value()) / 1000);
    if (elapsed < value.Value())
    {
        return TaskStatus::Failure;
    }
    if (clearOnSuccess.Value())
    {
        timer.SetValue(0);
    }
    return TaskStatus::Success;
}

// CyclicSequence.

void CyclicSequence::Describe(dm::engine::bt::FieldTable<CyclicSequence>& f)
{
    f.Add("variableName", &CyclicSequence::variableName);
    f.Add("strings", &CyclicSequence::strings);
}

TaskStatus CyclicSequence::OnUpdate()
{
    if (strings.empty())
    {
        return TaskStatus::Failure;
    }
    if (_index < 0 || _index >= static_cast<std::int32_t>(strings.size()))
    {
        _index = 0;
    }
    variableName.SetValue(strings[static_cast<std::size_t>(_index)].Value());
    ++_index;
    return TaskStatus::Success;
}

// AbilityCastable, AbilityConditional, AbilityCountLimit.

void AbilityCastable::Describe(dm::engine::bt::FieldTable<AbilityCastable>& f)
{
    f.AddName("abilityName", &AbilityCastable::abilityName, "ability");
}

void AbilityCastable::OnStart()
{
    ability = m_owner != nullptr ? m_owner->GetAbility(abilityName.Value()) : nullptr;
}

TaskStatus AbilityCastable::OnUpdate()
{
    return ability && m_owner != nullptr && m_owner->CanCast(*ability) ? TaskStatus::Success
                                                                       : TaskStatus::Failure;
}

void AbilityConditional::Describe(dm::engine::bt::FieldTable<AbilityConditional>& f)
{
    f.AddName("abilityName", &AbilityConditional::abilityName, "ability");
    f.Add("sqrMagnitude", &AbilityConditional::sqrMagnitude);
}

void AbilityConditional::OnStart()
{
    ability = m_owner != nullptr ? m_owner->GetAbility(abilityName.Value()) : nullptr;
    if (ability)
    {
        const float range = ability->CastRange();
        sqrMagnitude = range * range;
    }
}

TaskStatus AbilityConditional::OnUpdate()
{
    if (!ability || !ability->castable() || m_owner == nullptr)
    {
        return TaskStatus::Failure;
    }
    const std::int32_t behavior = ability->Behavior();
    if (AbilityBehavior::Has(behavior, AbilityBehavior::NO_TARGET))
    {
        return TaskStatus::Success;
    }
    if (!AbilityBehavior::Has(behavior, AbilityBehavior::UNIT_TARGET))
    {
        return TaskStatus::Failure;
    }
    const std::vector<Actor*>* players = BattleUtil::GetPlayers();
    Actor* candidate = players != nullptr && !players->empty() ? players->front() : nullptr;
    if (candidate == nullptr)
    {
        return TaskStatus::Failure;
    }
    if (SqrDistance(candidate->position(), m_owner->position()) < sqrMagnitude)
    {
        m_owner->SetTraget(*candidate);
        return TaskStatus::Success;
    }
    return TaskStatus::Failure;
}

void AbilityConditional::OnReset()
{
    MonsterConditional::OnReset();
    ability.reset();
}

void AbilityConditional::OnBehaviorComplete()
{
    MonsterConditional::OnBehaviorComplete();
    ability.reset();
}

void AbilityCountLimit::Describe(dm::engine::bt::FieldTable<AbilityCountLimit>& f)
{
    f.AddName("abilityName", &AbilityCountLimit::abilityName, "ability");
    f.Add("limitl", &AbilityCountLimit::limitl);
}

void AbilityCountLimit::OnStart()
{
    ability = m_owner != nullptr ? m_owner->GetAbility(abilityName.Value()) : nullptr;
}

TaskStatus AbilityCountLimit::OnUpdate()
{
    return ability && ability->castableCount() < limitl.Value() ? TaskStatus::Success : TaskStatus::Failure;
}

void AbilityCountLimit::OnReset()
{
    MonsterConditional::OnReset();
    ability.reset();
}

void AbilityCountLimit::OnBehaviorComplete()
{
    MonsterConditional::OnBehaviorComplete();
    ability.reset();
}

// ActorStateConditional, Chance, HasBuff, IsCooldowning.

void ActorStateConditional::Describe(dm::engine::bt::FieldTable<ActorStateConditional>& f)
{
    f.Add("target", &ActorStateConditional::target, Names(kStateNames));
}

TaskStatus ActorStateConditional::OnUpdate()
{
    return m_owner != nullptr && m_owner->actorState == target ? TaskStatus::Success : TaskStatus::Failure;
}

void Chance::Describe(dm::engine::bt::FieldTable<Chance>& f)
{
    f.Add("probability", &Chance::probability);
}

TaskStatus Chance::OnUpdate()
{
    const std::int32_t n = MonsterBattle::Current().Random().Range(0, 100);
    return probability.Value() >= static_cast<float>(n) ? TaskStatus::Success : TaskStatus::Failure;
}

void HasBuff::Describe(dm::engine::bt::FieldTable<HasBuff>& f)
{
    f.Add("operation", &HasBuff::operation, Names(kOperationNames));
    f.Add("types", &HasBuff::types, Names(kBuffNames));
}

TaskStatus HasBuff::OnUpdate()
{
    if (types.empty() || m_owner == nullptr)
    {
        return TaskStatus::Failure;
    }
    std::size_t held = 0;
    for (const BuffType type : types)
    {
        if (m_owner->HasBuff(type))
        {
            ++held;
        }
    }
    bool pass = false;
    switch (operation)
    {
        case Operation::And:
            pass = held == types.size();
            break;
        case Operation::Or:
            pass = held > 0;
            break;
        case Operation::Not:
            pass = held == 0;
            break;
    }
    return pass ? TaskStatus::Success : TaskStatus::Failure;
}

void IsCooldowning::Describe(dm::engine::bt::FieldTable<IsCooldowning>& f)
{
    f.Add("cooldown", &IsCooldowning::cooldown, Names(kCooldownNames));
}

TaskStatus IsCooldowning::OnUpdate()
{
    return m_owner != nullptr && m_owner->cooldownComp() != nullptr &&
                   m_owner->cooldownComp()->InCooling(CooldownType::ability_poll)
               ? TaskStatus::Success
               : TaskStatus::Failure;
}

// WithinDistance.

void WithinDistance::Describe(dm::engine::bt::FieldTable<WithinDistance>& f)
{
    f.Add("lineOfSight", &WithinDistance::lineOfSight);
    f.Add("magnitude", &WithinDistance::magnitude);
    f.Add("offset", &WithinDistance::offset);
    f.Add("sqrMagnitude", &WithinDistance::sqrMagnitude);
}

void WithinDistance::OnStart()
{
    const float m = magnitude.Value();
    sqrMagnitude = m * m;
    objects = BattleUtil::GetPlayers();
}

TaskStatus WithinDistance::OnUpdate()
{
    if (m_owner == nullptr || objects == nullptr || objects->empty())
    {
        return TaskStatus::Failure;
    }
    const Vector3 position = m_owner->position();
    const Vector3 shift = offset.Value();
    const Vector3 centre{position.x + shift.x, position.y + shift.y, position.z + shift.z};
    for (Actor* player : *objects)
    {
        if (player != nullptr && player->isAlive() && SqrDistance(player->position(), centre) < sqrMagnitude)
        {
            m_owner->SetTraget(*player);
            return TaskStatus::Success;
        }
    }
    return TaskStatus::Failure;
}

// The registry.

void RegisterMonsterTasks(dm::engine::bt::NodeRegistry& registry)
{
    constexpr std::string_view kPrefix = "GamePlay.Treetask.Movement.";
    const auto add = [&registry, kPrefix]<class T>(std::string_view name)
    { registry.Register<T>(std::string(kPrefix) + std::string(name)); };
    add.operator()<Seek>("Seek");
    add.operator()<Pursue>("Pursue");
    add.operator()<Flee>("Flee");
    add.operator()<Evade>("Evade");
    add.operator()<Wander>("Wander");
    add.operator()<Patrol>("Patrol");
    add.operator()<CastAbility>("CastAbility");
    add.operator()<AddCooldown>("AddCooldown");
    add.operator()<GetAbilityCD>("GetAbilityCD");
    add.operator()<RecordTimestamp>("RecordTimestamp");
    add.operator()<CyclicSequence>("CyclicSequence");
    add.operator()<AbilityCastable>("AbilityCastable");
    add.operator()<AbilityConditional>("AbilityConditional");
    add.operator()<AbilityCountLimit>("AbilityCountLimit");
    add.operator()<ActorStateConditional>("ActorStateConditional");
    add.operator()<Chance>("Chance");
    add.operator()<HasBuff>("HasBuff");
    add.operator()<IsCooldowning>("IsCooldowning");
    add.operator()<TimestampCompare>("TimestampCompare");
    add.operator()<WithinDistance>("WithinDistance");
}

}  // namespace GamePlay::Treetask::Movement
