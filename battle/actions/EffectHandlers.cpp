#include "engine/text/Printable.h"

#include "core/log/BDebug.h"

#include "battle/ability/AbilityEvent.h"
#include "battle/ability/ActionWrapper.h"
#include "battle/ability/EffectActions.h"
#include "battle/ability/ModifierRunner.h"
#include "battle/actions/AbilityActionHander.h"
#include "battle/actions/DrawAreaBind.h"
#include "battle/actions/HandlerParts.h"
#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/world/BattleScheduler.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace AbilitySystem
{

using dm::engine::fixmath::FloatVector3;

namespace
{

// An effect a modifier keeps while it is on.
class AttachedEffect : public ModifierRunner::IAttachedEffect
{
public:
    explicit AttachedEffect(std::shared_ptr<IAbilityEffect> effect) : effect_(std::move(effect)) {}
    void Recycle() override
    {
        if (effect_)
        {
            effect_->Recycle();
            effect_.reset();
        }
    }

private:
    std::shared_ptr<IAbilityEffect> effect_;
};

IAbilityPresentation* View()
{
    return AbilityActionServices::Current().presentation;
}

// The anchor of effects on a unit is its view; none without one.
GamePlay::Entity* EffectPoint(IUnit* unit)
{
    return unit && unit->mAppear() ? unit : nullptr;
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

template <typename T>
bool ParseNumber(std::string_view text, T& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

void BadParameter(const AbilitySystem::Animation& record)
{
    AbilityBattle::Current().LogOnce("animation parameter " +
                                     dm::engine::text::Printable(record.parameterName) + ": \"" +
                                     dm::engine::text::Printable(record.parameterValue) +
                                     "\" is not a value of its kind; the parameter is left alone");
}

}  // namespace

std::shared_ptr<IAbilityEffect> AbilityActionHander::_FireEffect(const std::string& path,
                                                                 GamePlay::Entity* parent,
                                                                 FloatVector3 position, FloatVector3 offset,
                                                                 float scale, float angle, float duration)
{
    IAbilityPresentation* view = View();
    if (!view)
    {
        return nullptr;
    }
    auto effect = view->SpawnEffect(path, parent, position, offset, scale, angle, {0.0f, 0.0f, 1.0f});
    if (!effect)
    {
        BDebug::LogError("create effectName is null,path : " + dm::engine::text::Printable(path));
        return nullptr;
    }
    if (duration <= 0.0f && effect->particleDuration() > 0.0f && !effect->particleLoops())
    {
        _RecycleWhenFinished(effect, effect->particleDuration());
    }
    else
    {
        _RecycleWhenFinished(effect, duration > 0.0f ? duration : FIRE_EFFECT_MAX_DURATION);
    }
    return effect;
}

void AbilityActionHander::_RecycleWhenFinished(std::shared_ptr<IAbilityEffect> effect, float duration)
{
    if (duration <= 0.0f)
    {
        effect->Recycle();
        return;
    }
    // Real time: pauses and slow motion of the battle do not stretch an effect's life.
    context_.Slot<GamePlay::World::BattleScheduler>().DelayedCall(
        duration, [effect = std::move(effect)] { effect->Recycle(); }, true);
}

void AbilityActionHander::Animation(ActionWrapper& w, AbilitySystem::Animation& record)
{
    IUnit* caster = w.caster();
    if (!caster)
    {
        BDebug::LogError("Entity is null");
        return;
    }
    auto* actor = dynamic_cast<GamePlay::Actor*>(caster);
    if (!actor || w.LiveCaster() != caster)
    {
        return;
    }
    const std::string_view value = record.parameterValue;
    switch (record.parameterType)
    {
        case AnimatorParameterKind::Float:
        {
            float f = 0.0f;
            if (!ParseNumber(value, f))
            {
                BadParameter(record);
                return;
            }
            GamePlay::BattleExtension::SetAnimFloat(*actor, record.parameterName, f);
            break;
        }
        case AnimatorParameterKind::Int:
        {
            int i = 0;
            if (!ParseNumber(value, i))
            {
                BadParameter(record);
                return;
            }
            GamePlay::BattleExtension::SetAnimInteger(*actor, record.parameterName, i);
            break;
        }
        case AnimatorParameterKind::Bool:
        {
            const std::string lower = Lower(value);
            if (lower != "true" && lower != "false")
            {
                BadParameter(record);
                return;
            }
            GamePlay::BattleExtension::SetAnimBool(*actor, record.parameterName, lower == "true");
            break;
        }
        case AnimatorParameterKind::Trigger:
            GamePlay::BattleExtension::SetAnimTrigger(*actor, record.parameterName);
            break;
        default:
            break;
    }
}

void AbilityActionHander::AttachEffect(ActionWrapper& w, AbilitySystem::AttachEffect& record)
{
    const auto event = record.owner.lock();
    if (!event || event->name != AbilityEventType::OnCreated)
    {
        BDebug::LogError("AttachEffect is not in OnCreated Event.");
        return;
    }
    IAbilityPresentation* view = View();
    const auto modifier = w.modifier();
    const auto list = w.GetTargets();
    if (!view)
    {
        return;
    }
    const float scale = BaseRunner::Read(record.scale, "scale");
    const float angle = BaseRunner::Read(record.angle, "angle");
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const auto& entry = (*list)[i];
        if (!entry)
        {
            continue;
        }
        std::shared_ptr<IAbilityEffect> effect;
        if (entry->isPoint())
        {
            effect = view->SpawnEffect(record.effectName, nullptr, entry->point(), record.offset, scale,
                                       angle, {});
        }
        else
        {
            GamePlay::Entity* anchor = EffectPoint(entry->Unit());
            if (!anchor)
            {
                continue;
            }
            effect = static_cast<int>(record.pointType) >= 10
                         ? view->SpawnEffect(record.effectName, anchor, {}, record.offset, scale, angle, {})
                         : view->SpawnEffect(record.effectName, nullptr, anchor->position(), record.offset,
                                             scale, angle, {});
        }
        if (!effect)
        {
            BDebug::LogError("create effectName is null,path : " +
                             dm::engine::text::Printable(record.effectName));
            continue;
        }
        if (modifier)
        {
            modifier->AddAttachEffect(std::make_shared<AttachedEffect>(std::move(effect)));
        }
        else
        {
            effect->Recycle();  // nobody would take it back
        }
    }
}

void AbilityActionHander::FireEffect(ActionWrapper& w, AbilitySystem::FireEffect& record)
{
    const auto list = w.GetTargets();
    if (list->empty())
    {
        return;
    }
    const float scale = BaseRunner::Read(record.scale, "scale");
    const float angle = BaseRunner::Read(record.angle, "angle");
    const float duration = BaseRunner::Read(record.duration, "duration");
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const auto& entry = (*list)[i];
        if (!entry)
        {
            continue;
        }
        if (entry->isPoint())
        {
            _FireEffect(record.effectName, nullptr, entry->point(), record.offset, scale, angle, duration);
            continue;
        }
        IUnit* unit = entry->Unit();
        GamePlay::Entity* anchor = EffectPoint(unit);
        if (!anchor)
        {
            BDebug::Log("FireEffect 配置错误");
            return;
        }
        if (static_cast<int>(record.pointType) >= 10)
        {
            _FireEffect(record.effectName, anchor, {}, record.offset, scale, angle, duration);
            continue;
        }
        FloatVector3 offset = record.offset;
        if (record.targetDirection)
        {
            // The offset in the target's facing frame.
            const FloatVector3 up = UnitUp(*unit);
            const FloatVector3 right = UnitRight(*unit);
            offset = {up.x * record.offset.y + right.x * record.offset.x,
                      up.y * record.offset.y + right.y * record.offset.x,
                      up.z * record.offset.y + right.z * record.offset.x + record.offset.z};
        }
        _FireEffect(record.effectName, nullptr, anchor->position(), offset, scale, angle, duration);
    }
}

void AbilityActionHander::Laser(ActionWrapper&, AbilitySystem::Laser&) {}

void AbilityActionHander::CameraShake(ActionWrapper&, AbilitySystem::CameraShake& record)
{
    if (IAbilityPresentation* view = View())
    {
        view->CameraShake(BaseRunner::Read(record.strength, "strength"),
                          BaseRunner::Read(record.duration, "duration"));
    }
}

void AbilityActionHander::Model(ActionWrapper& w, AbilitySystem::Model&)
{
    w.GetTargets();
}

void AbilityActionHander::DrawAttackArea(ActionWrapper&, AbilitySystem::DrawAttackArea&) {}

void AbilityActionHander::DrawCircleArea(ActionWrapper& w, AbilitySystem::DrawCircleArea& record)
{
    DrawAreaBind::CreatDraw(
        w, std::static_pointer_cast<AbilitySystem::DrawAttackArea>(record.shared_from_this()));
}

void AbilityActionHander::DrawRectanglArea(ActionWrapper& w, AbilitySystem::DrawRectanglArea& record)
{
    DrawAreaBind::CreatDraw(
        w, std::static_pointer_cast<AbilitySystem::DrawAttackArea>(record.shared_from_this()));
}

void AbilityActionHander::DrawSectorArea(ActionWrapper& w, AbilitySystem::DrawSectorArea& record)
{
    DrawAreaBind::CreatDraw(
        w, std::static_pointer_cast<AbilitySystem::DrawAttackArea>(record.shared_from_this()));
}

}  // namespace AbilitySystem
