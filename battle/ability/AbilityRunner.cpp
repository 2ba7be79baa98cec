/*
 * Runs one ability through its cast: Cast opens the cast point, then OnSimulate counts the phases
 * down and starts the next one as each ends, firing events on the way. The phases are separate
 * countdowns, so a channel can run beside the spell duration. Merge adds or swaps abilities, then
 * rebuilds values and the event table through ResetData. An event handler may destroy the runner
 * in mid-step, hence the repeated tests of data after events.
 */
#include "battle/ability/AbilityRunner.h"

#include "core/log/BDebug.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityEvent.h"
#include "battle/ability/Modifier.h"

#include <bit>

namespace AbilitySystem
{

AbilityRunner::AbilityRunner()
{
    attachAbilities.reserve(8);
}

AbilityRunner::~AbilityRunner()
{
    *ownerLive_ = false;
}

void AbilityRunner::Init(IUnit* unit, std::shared_ptr<Ability> ability)
{
    BaseRunner::Init(unit);
    *ownerLive_ = unit != nullptr;
    // Both pointers start on the same ability; a REPLACE merge later moves only data. They are set
    // before ResetData, which takes values and events from data.
    originData = ability;
    data = std::move(ability);
    ResetData();
    Reset();
    ApplyPassiveModifier(data);
}

// castCount is left alone, so casts already spent stay spent across a Reset or a Merge.
void AbilityRunner::Reset()
{
    BaseRunner::Reset();
    channel = 0.0f;
    castableCount = 0;
    castPoint = 0.0f;
    backswing = 0.0f;
    cooldown = 0.0f;
    duration = 0.0f;
}

// Values come first because PrebuildExpressions resolves names against the lists that ResetValues
// fills. If data has events A, B of one type and abilities X, then Y are attached, that type
// dispatches B, A, then Y's events, then X's.
void AbilityRunner::ResetData()
{
    ResetValues();
    PrebuildExpressions();
    events.clear();
    const auto add = [this](const std::shared_ptr<Ability>& ability)
    {
        if (!ability || !ability->events)
        {
            return;
        }
        const auto& list = *ability->events;
        for (std::size_t i = list.size(); i-- > 0;)
        {
            if (!list[i])
            {
                continue;
            }
            auto& slot = events[list[i]->name];
            if (!slot)
            {
                slot = std::make_shared<std::vector<std::shared_ptr<AbilityEvent>>>();
            }
            slot->push_back(list[i]);
        }
    };
    // Within one type: this ability's events in reverse order, then the attached ones', newest first.
    add(data);
    for (std::size_t i = attachAbilities.size(); i-- > 0;)
    {
        add(attachAbilities[i]);
    }
}

void AbilityRunner::FoldState(GamePlay::StateHasher& hasher) const
{
    for (const float v : {castPoint, backswing, cooldown, duration, channel})
    {
        hasher.Fold(std::bit_cast<std::uint32_t>(v));
    }
    hasher.Fold(castCount);
    hasher.Fold(castableCount);
    hasher.Fold(static_cast<std::uint32_t>(delayedActions.size()));
}

RefList<AbilityEvent> AbilityRunner::GetEvents(AbilityEventType e)
{
    const auto it = events.find(e);
    return it == events.end() ? nullptr : it->second;
}

float AbilityRunner::Length(const Expression& value, const char* what) const
{
    return Read(value, what);
}

// castable() is not consulted, so cooldown and remaining casts are for the caller to check. A
// spell duration or backswing that runs alone does not lead to a Break.
void AbilityRunner::Cast()
{
    if (!data)
    {
        return;
    }
    // Handlers called below may drop the last outside reference; this one keeps the members valid
    // until the call returns.
    const auto self = shared_from_this();
    if (isCasting() || isChannelling())
    {
        Break();
    }
    PhaseStart();
}

void AbilityRunner::PhaseStart()
{
    ++castableCount;
    castPoint = Length(data->castPoint, "castPoint");
    TriggerEvent(AbilityEventType::OnAbilityPhaseStart, nullptr);
    // OnSimulate only counts down values above zero, so a zero cast point has to move on here or
    // the spell would not start.
    if (castPoint <= 0.0f && data)
    {
        SpellStart();
    }
}

void AbilityRunner::SpellStart()
{
    // The cast is spent and the cooldown begun here rather than in PhaseStart, so breaking the
    // cast point costs neither. A count of -1 stays unlimited; 1 drops to 0 and castable() turns
    // false.
    if (castCount > 0)
    {
        --castCount;
    }
    cooldown = Length(data->cooldown, "cooldown");
    duration = Length(data->duration, "duration");
    if (HasFlag(data->behavior, BehaviorType::CHANNELLED))
    {
        channel = Length(data->channelTime, "channelTime");
    }
    TriggerEvent(AbilityEventType::OnSpellStart, nullptr);
    if (duration <= 0.0f && data)
    {
        SpellFinish();
    }
}

void AbilityRunner::SpellFinish()
{
    TriggerEvent(AbilityEventType::OnSpellFinish, nullptr);
    if (!data)
    {
        return;
    }
    backswing = Length(data->baskswing, "baskswing");
}

void AbilityRunner::ChannelSucceed()
{
    TriggerEvent(AbilityEventType::OnChannelSucceeded, nullptr);
    TriggerEvent(AbilityEventType::OnChannelFinish, nullptr);
}

// With castPoint 0.5, duration 0.25, backswing 0.5 and steps of 0.25, the second step ends the
// cast point, uses up the whole duration and leaves backswing at 0.25. Time left over when a phase
// ends is not carried into the next.
void AbilityRunner::OnSimulate(dm::engine::fixmath::Fixed dt)
{
    const auto self = shared_from_this();
    BaseRunner::OnSimulate(dt);
    // Each stage sees what the earlier ones left: a phase begun in this step is counted down by it.
    if (castPoint > 0.0f)
    {
        castPoint = std::max(0.0f, castPoint - dt.ToFloat());
        if (castPoint <= 0.0f && data)
        {
            SpellStart();
        }
    }
    if (duration > 0.0f)
    {
        duration = std::max(0.0f, duration - dt.ToFloat());
        if (duration <= 0.0f && data)
        {
            SpellFinish();
        }
    }
    if (channel > 0.0f)
    {
        channel = std::max(0.0f, channel - dt.ToFloat());
        if (channel <= 0.0f)
        {
            ChannelSucceed();
        }
    }
    if (backswing > 0.0f)
    {
        backswing = std::max(0.0f, backswing - dt.ToFloat());
    }
    if (cooldown > 0.0f)
    {
        cooldown = std::max(0.0f, cooldown - dt.ToFloat());
    }
}

void AbilityRunner::BreakCasting()
{
    // Zeroed before the event, so a handler that calls Break finds this phase over and does not
    // interrupt it a second time.
    castPoint = 0.0f;
    TriggerEvent(AbilityEventType::OnPhaseInterrupt, nullptr);
}

void AbilityRunner::BreakSpelling()
{
    duration = 0.0f;
    TriggerEvent(AbilityEventType::OnSpellInterrupt, nullptr);
}

void AbilityRunner::BreakChannelling()
{
    channel = 0.0f;
    TriggerEvent(AbilityEventType::OnChannelInterrupted, nullptr);
    TriggerEvent(AbilityEventType::OnChannelFinish, nullptr);
}

void AbilityRunner::BreakBackswing()
{
    backswing = 0.0f;
}

// The cooldown is not touched: a spell broken after SpellStart still has to wait it out.
void AbilityRunner::Break()
{
    const auto self = shared_from_this();
    if (isCasting())
    {
        BreakCasting();
    }
    if (isStiff())
    {
        BreakSpelling();
    }
    if (isChannelling())
    {
        BreakChannelling();
    }
    if (isBackswing())
    {
        BreakBackswing();
    }
    StopAllDrawArea();
    ClearDelayedAction();
}

void AbilityRunner::Merge(const std::shared_ptr<Ability>& ability)
{
    if (!ability)
    {
        return;
    }
    switch (ability->attachType)
    {
        case AbilityAttachType::REPLACE:
            // Removal goes by name, so the old modifiers come off first; in the other order it
            // would also ask for a new modifier of the same name to be removed.
            RemovePassiveModifier(data);
            ApplyPassiveModifier(ability);
            data = ability;
            break;
        case AbilityAttachType::ATTACH:
            attachAbilities.push_back(ability);
            ApplyPassiveModifier(ability);
            break;
        case AbilityAttachType::ORIGIN:
            BDebug::LogError("不能替换为原始技能");
            return;
        default:
            return;
    }
    // Besides the new values and table, a merge zeroes every phase and the cooldown, and the
    // phases end without their interrupt events.
    ResetData();
    Reset();
}

void AbilityRunner::Destroy()
{
    const auto self = shared_from_this();
    if (passiveModifiers)
    {
        IUnitModifiers* managers = AbilityBattle::Current().modifiers;
        if (managers && owner)
        {
            for (std::size_t i = passiveModifiers->size(); i-- > 0;)
            {
                if ((*passiveModifiers)[i])
                {
                    managers->Remove(*owner, (*passiveModifiers)[i]->name);
                }
            }
        }
        passiveModifiers->clear();
        passiveModifiers.reset();
    }
    for (auto& attached : attachAbilities)
    {
        if (attached)
        {
            attached->Destroy();
        }
    }
    attachAbilities.clear();
    BaseRunner::Destroy();
    *ownerLive_ = false;
    events.clear();
    if (data)
    {
        data->Destroy();
        data.reset();
    }
    if (originData)
    {
        originData->Destroy();
        originData.reset();
    }
}

}  // namespace AbilitySystem
