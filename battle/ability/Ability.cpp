#include "battle/ability/Ability.h"

#include "battle/ability/AbilityEvent.h"
#include "battle/ability/AbilityLoader.h"
#include "battle/ability/FieldTable.h"
#include "battle/ability/Modifier.h"

namespace AbilitySystem
{

const ClassInfo& Ability::StaticClass()
{
    static const ClassInfo info("Ability", nullptr, detail::Make<Ability>,
                                {
                                    DM_FIELD(Ability, name),
                                    DM_FIELD(Ability, image),
                                    DM_FIELD(Ability, priority),
                                    DM_FIELD(Ability, behavior),
                                    DM_FIELD(Ability, damageType),
                                    DM_FIELD(Ability, targetTeamType),
                                    DM_FIELD(Ability, targetUnitType),
                                    DM_FIELD(Ability, castPoint),
                                    DM_FIELD(Ability, baskswing),
                                    DM_FIELD(Ability, castRange),
                                    DM_FIELD(Ability, duration),
                                    DM_FIELD(Ability, cooldown),
                                    DM_FIELD(Ability, channelTime),
                                    DM_FIELD(Ability, spCost),
                                    DM_FIELD(Ability, attachType),
                                    DM_FIELD(Ability, events),
                                    DM_FIELD(Ability, modifiers),
                                    DM_FIELD(Ability, values),
                                });
    return info;
}

void Ability::Reset(const RefList<ReferenceValue>& references)
{
    const auto self = SelfAs<Ability>();
    if (events)
    {
        for (const auto& e : *events)
        {
            if (e)
            {
                e->Reset(self, nullptr);
            }
        }
    }
    if (modifiers)
    {
        for (const auto& m : *modifiers)
        {
            if (m)
            {
                m->Reset(self);
            }
        }
    }
    if (!referenceValues)
    {
        referenceValues = std::make_shared<std::vector<std::shared_ptr<ReferenceValue>>>();
        referenceValues->reserve(32);
    }
    referenceValues->clear();
    if (references)
    {
        referenceValues->insert(referenceValues->end(), references->begin(), references->end());
    }
    ApplyValue(*this);
}

void Ability::ApplyValue(Record& record)
{
    const auto self = SelfAs<Ability>();
    for (const FieldInfo* f : record.Class().expressions)
    {
        const auto& e = *static_cast<Expression*>(f->address(record));
        if (e)
        {
            e->Reset(self);
        }
    }
    if (values)
    {
        for (const auto& v : *values)
        {
            if (v)
            {
                v->Reset(self);
            }
        }
    }
}

std::shared_ptr<Modifier> Ability::GetModifier(std::string_view modifierName) const
{
    if (modifiers)
    {
        for (const auto& m : *modifiers)
        {
            if (m && m->name == modifierName)
            {
                return m;
            }
        }
    }
    return nullptr;
}

std::shared_ptr<AbilityEvent> Ability::GetEvent(AbilityEventType type) const
{
    if (events)
    {
        for (const auto& e : *events)
        {
            if (e && e->name == type)
            {
                return e;
            }
        }
    }
    return nullptr;
}

void Ability::Merge(const std::shared_ptr<Ability>& other)
{
    if (!other)
    {
        return;
    }
    if (!modifiers)
    {
        modifiers = other->modifiers;
    }
    else if (other->modifiers && other->modifiers != modifiers)
    {
        const auto theirs = *other->modifiers;  // a copy: appending may grow either list
        for (const auto& m : theirs)
        {
            if (!m)
            {
                continue;
            }
            if (auto mine = GetModifier(m->name))
            {
                mine->Merge(m);
            }
            else
            {
                modifiers->push_back(m);
            }
        }
    }
    MergeEvents(events, other->events);
}

bool Ability::SetValue(std::string_view valueName, float value)
{
    if (values)
    {
        for (auto& v : *values)
        {
            if (v && v->name == valueName)
            {
                v = std::make_shared<FloatValue>(std::string(valueName), value);
                return true;
            }
        }
    }
    return false;
}

void Ability::Destroy()
{
    if (referenceValues)
    {
        if (referenceValues.use_count() == 1)
        {
            for (auto& r : *referenceValues)
            {
                std::shared_ptr<Record> held = std::move(r);
                ReleaseRecord(held);
            }
        }
        referenceValues.reset();
    }
    DestroyFields();
}

std::shared_ptr<Ability> Ability::Load(std::string_view documentName, IAbilityTexts& texts)
{
    return AbilityLoader::LoadAbility(documentName, texts);
}

std::shared_ptr<Ability> Ability::Load(std::string_view documentName)
{
    return AbilityLoader::LoadBattleAbility(documentName);
}

}  // namespace AbilitySystem
