#include "battle/monsterabilities/MonsterAbilities.h"

#include "engine/bt/TreeLoader.h"
#include "engine/text/Printable.h"

#include "core/log/BDebug.h"

#include "battle/ability/Ability.h"
#include "battle/ability/AbilityBattle.h"
#include "battle/ability/AbilityLoader.h"
#include "battle/ability/AbilityRunner.h"
#include "battle/ability/Modifier.h"
#include "battle/ability/ModifierRunner.h"
#include "battle/ability/Serializer.h"
#include "battle/ability/TargetWrapper.h"
#include "battle/ability/editor/FolderTexts.h"
#include "battle/actions/ActionServices.h"
#include "battle/ai/AbilityMgr.h"
#include "battle/ai/ModifierMgr.h"
#include "battle/ai/Monster.h"
#include "battle/ai/MonsterServices.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/ContentFaults.h"
#include "battle/monsterabilities/MonsterAbilitiesInstall.h"

#include "generated/tables/CfgMgr.h"

#include <set>
#include <string>

namespace GamePlay
{

using AbilitySystem::AbilityRunner;
using AbilitySystem::ModifierRunner;
using AbilitySystem::TargetWrapper;
using dm::engine::fixmath::Fixed;

namespace
{

// A wrapper nothing else holds goes back to the battle's pool, so casts and events stop allocating.
void Release(std::shared_ptr<TargetWrapper>& wrapper)
{
    if (wrapper && wrapper.use_count() == 1)
    {
        TargetWrapper::Recycle(std::move(wrapper));
    }
    wrapper.reset();
}

// Gives the runner its new target and lets the old one go.
template <class Runner>
void Retarget(Runner& runner, const AbilityTarget& target)
{
    std::shared_ptr<TargetWrapper> old = std::move(runner.target);
    runner.SetTarget(ToWrapper(target));
    Release(old);
}

ModifierMgr* ModifierMgrOf(Entity& unit)
{
    if (Monster* monster = dynamic_cast<Monster*>(&unit))
    {
        return monster->modifierMgr();
    }
    return nullptr;
}

class MonsterModifierRunner final : public IModifierRunner
{
public:
    explicit MonsterModifierRunner(std::shared_ptr<ModifierRunner> runner) : runner_(std::move(runner)) {}

    const std::shared_ptr<ModifierRunner>& runner() const { return runner_; }

    const void* Data() const override { return runner_->data.get(); }
    const std::string& Name() const override
    {
        static const std::string none;
        return runner_->data ? runner_->data->name : none;
    }
    bool isActive() const override { return runner_->isActive; }
    void SetTarget(const AbilityTarget& target) override { Retarget(*runner_, target); }
    void Apply() override { runner_->Apply(); }
    void Unapply() override { runner_->Unapply(); }
    void Restart() override { runner_->Restart(); }
    void OnAttack() override { runner_->OnAttack(); }
    void ApplyProperties() override { runner_->ApplyProperties(); }
    void OnSimulate(Fixed dt) override { runner_->OnSimulate(dt); }
    void TriggerEvent(MonsterAbilityEvent event, const AbilityTarget& target) override
    {
        const auto type = static_cast<AbilitySystem::AbilityEventType>(event);
        if (target.isSet)
        {
            auto wrapper = ToWrapper(target);
            runner_->TriggerEvent(type, wrapper, {});
            Release(wrapper);
        }
        else
        {
            runner_->TriggerEvent(type, AbilitySystem::NamedValueList{});
        }
    }
    void Destroy() override { runner_->Destroy(); }
    void FoldState(StateHasher& hasher) const override { runner_->FoldState(hasher); }

private:
    std::shared_ptr<ModifierRunner> runner_;
};

class ModifierData final : public IModifierData
{
public:
    explicit ModifierData(const std::shared_ptr<AbilitySystem::Modifier>& modifier) : modifier_(modifier) {}
    const void* Data() const override { return modifier_.get(); }
    const std::string& Name() const override { return modifier_->name; }
    bool isStackable() const override { return modifier_->isStackable; }
    std::shared_ptr<IModifierRunner> MakeRunner(Entity* caster, Entity& owner) const override
    {
        auto runner = std::make_shared<ModifierRunner>();
        runner->Init(caster, &owner, modifier_);
        return std::make_shared<MonsterModifierRunner>(std::move(runner));
    }

private:
    const std::shared_ptr<AbilitySystem::Modifier>& modifier_;
};

// What the ability actions reach on one monster.
class MonsterSeams final : public MonsterExtension,
                           public AbilitySystem::IAbilityMonster,
                           public AbilitySystem::IAbilityManager,
                           public AbilitySystem::IModifierManager
{
public:
    explicit MonsterSeams(Monster& monster) : monster_(monster) {}

    // IAbilityMonster.
    void Dash(Fixed duration, Fixed speed, CFEase ease) override { monster_.Dash(duration, speed, ease); }
    void Movement(Fixed duration, Fixed speed, CFEase ease) override
    {
        monster_.Movement(duration, speed, ease);
    }
    void Jump(dm::engine::fixmath::FixedVector2 target, Fixed duration, Fixed height, Fixed speed, Fixed rate,
              CFEase ease) override
    {
        monster_.Jump(target, duration, height, speed, rate, ease);
    }
    Summons& children() override { return monster_.children; }
    std::int32_t brush_group() const override { return monster_.brush_group; }
    std::int32_t brush_group_index() const override { return monster_.brush_group_index; }
    std::int32_t summonMonsterId() const override
    {
        return monster_.m_tableMonsterMap != nullptr ? monster_.m_tableMonsterMap->summonMonsterId : 0;
    }
    float physicsRadius() const override { return monster_.physicsRadius; }
    float scaleRate() const override
    {
        return monster_.m_tableMonsterMap != nullptr ? monster_.m_tableMonsterMap->scaleRate : 1.0f;
    }
    float scale() const override { return monster_.scale(); }
    void scale(float value) override { monster_.scale(value); }
    void OnEvaporation() override { monster_.OnEvaporation(); }

    // IAbilityManager.
    std::shared_ptr<AbilityRunner> current() const override
    {
        const auto runner = std::dynamic_pointer_cast<MonsterAbilityRunner>(monster_.currentAB());
        return runner ? runner->runner() : nullptr;
    }
    bool Cast(std::string_view abilityName, const std::shared_ptr<TargetWrapper>& target) override
    {
        AbilityMgr* manager = monster_.abilityMgr();
        return manager != nullptr && manager->Cast(abilityName, FromWrapper(target.get()));
    }
    void Pause() override
    {
        if (AbilityMgr* manager = monster_.abilityMgr())
        {
            manager->Pause();
        }
    }

    // IModifierManager.
    void Apply(AbilitySystem::IUnit* caster, const std::shared_ptr<AbilitySystem::Modifier>& modifier,
               const std::shared_ptr<TargetWrapper>& target) override
    {
        ApplyModifier(monster_, caster, modifier, FromWrapper(target.get()));
    }
    void Restart(std::string_view modifierName) override
    {
        if (ModifierMgr* manager = monster_.modifierMgr())
        {
            manager->Restart(modifierName);
        }
    }
    void Remove(std::string_view modifierName) override
    {
        if (ModifierMgr* manager = monster_.modifierMgr())
        {
            manager->Remove(modifierName);
        }
    }
    std::vector<std::shared_ptr<ModifierRunner>> GetModifiers() const override
    {
        std::vector<std::shared_ptr<ModifierRunner>> runners;
        if (ModifierMgr* manager = monster_.modifierMgr())
        {
            for (const auto& held : manager->GetModifiers())
            {
                if (const auto runner = std::dynamic_pointer_cast<MonsterModifierRunner>(held))
                {
                    runners.push_back(runner->runner());
                }
            }
        }
        return runners;
    }

private:
    Monster& monster_;
};

MonsterSeams* SeamsOf(AbilitySystem::IUnit& unit)
{
    Monster* monster = dynamic_cast<Monster*>(&unit);
    if (monster == nullptr || !monster->enable)
    {
        return nullptr;
    }
    if (!monster->extension)
    {
        monster->extension = std::make_unique<MonsterSeams>(*monster);
    }
    return dynamic_cast<MonsterSeams*>(monster->extension.get());
}

// Passive modifiers of the runners, applied by the owner to itself.
class UnitModifiers final : public AbilitySystem::IUnitModifiers
{
public:
    bool Apply(AbilitySystem::IUnit& owner, const std::shared_ptr<AbilitySystem::Modifier>& modifier) override
    {
        if (ModifierMgrOf(owner) == nullptr || !modifier)
        {
            return false;
        }
        ApplyModifier(owner, &owner, modifier, AbilityTarget::None());
        return true;
    }
    bool Remove(AbilitySystem::IUnit& owner, std::string_view modifierName) override
    {
        ModifierMgr* manager = ModifierMgrOf(owner);
        if (manager == nullptr)
        {
            return false;
        }
        manager->Remove(modifierName);
        return true;
    }
};

}  // namespace

// MonsterAbilityRunner.

MonsterAbilityRunner::MonsterAbilityRunner(std::shared_ptr<AbilityRunner> runner) : runner_(std::move(runner))
{
}

const std::string& MonsterAbilityRunner::Name() const
{
    static const std::string none;
    return runner_->data ? runner_->data->name : none;
}

std::int32_t MonsterAbilityRunner::Priority() const
{
    return runner_->data ? static_cast<std::int32_t>(runner_->data->priority) : 0;
}

std::int32_t MonsterAbilityRunner::Behavior() const
{
    return runner_->data ? static_cast<std::int32_t>(runner_->data->behavior) : 0;
}

Fixed MonsterAbilityRunner::SpCost() const
{
    return runner_->data ? Fixed::FromFloat(AbilitySystem::BaseRunner::Read(runner_->data->spCost, "spCost"))
                         : Fixed::Zero();
}

float MonsterAbilityRunner::CastRange() const
{
    return runner_->data ? AbilitySystem::BaseRunner::Read(runner_->data->castRange, "castRange") : 0.0f;
}

float MonsterAbilityRunner::CooldownSetting() const
{
    return runner_->data ? AbilitySystem::BaseRunner::Read(runner_->data->cooldown, "cooldown") : 0.0f;
}

bool MonsterAbilityRunner::castable() const
{
    return runner_->castable();
}

bool MonsterAbilityRunner::isRunning() const
{
    return runner_->isRunning();
}

bool MonsterAbilityRunner::isBackswing() const
{
    return runner_->isBackswing();
}

std::int32_t MonsterAbilityRunner::castableCount() const
{
    return runner_->castableCount;
}

void MonsterAbilityRunner::SetTarget(const AbilityTarget& target)
{
    Retarget(*runner_, target);
}

void MonsterAbilityRunner::Cast()
{
    runner_->Cast();
}

void MonsterAbilityRunner::Break()
{
    runner_->Break();
}

void MonsterAbilityRunner::OnSimulate(Fixed dt)
{
    runner_->OnSimulate(dt);
}

void MonsterAbilityRunner::TriggerEvent(MonsterAbilityEvent event, const AbilityTarget& target)
{
    auto wrapper = ToWrapper(target);
    runner_->TriggerEvent(static_cast<AbilitySystem::AbilityEventType>(event), wrapper, {});
    Release(wrapper);
}

void MonsterAbilityRunner::PasueAllDrawArea(bool pause)
{
    runner_->PasueAllDrawArea(pause);
}

void MonsterAbilityRunner::Destroy()
{
    runner_->Destroy();
}

void MonsterAbilityRunner::FoldState(StateHasher& hasher) const
{
    runner_->FoldState(hasher);
}

// Targets.

std::shared_ptr<TargetWrapper> ToWrapper(const AbilityTarget& target)
{
    if (!target.isSet)
    {
        return nullptr;
    }
    if (target.unit != nullptr)
    {
        return TargetWrapper::Wrapper(*target.unit);
    }
    return TargetWrapper::Wrapper(target.point.x, target.point.y);
}

AbilityTarget FromWrapper(const TargetWrapper* wrapper)
{
    if (wrapper == nullptr)
    {
        return AbilityTarget::None();
    }
    if (AbilitySystem::IUnit* unit = wrapper->Unit())
    {
        return AbilityTarget::Unit(*unit);
    }
    const auto p = wrapper->point();
    return AbilityTarget::Point(p.x, p.y);
}

// Set-up.

std::shared_ptr<MonsterAbilityRunner> MakeMonsterAbility(
    Monster& monster, const std::shared_ptr<AbilitySystem::Ability>& ability, std::size_t slot)
{
    if (!ability)
    {
        return nullptr;
    }
    if (ability->cooldown && ability->cooldown->ToString() == "%cd")
    {
        const MonsterCfg* row = monster.m_tableMonster;
        float seconds = 0.0f;
        if (row != nullptr && row->skillCD && slot < row->skillCD->size())
        {
            seconds = (*row->skillCD)[slot];
        }
        else
        {
            BDebug::LogError("Monster row " + std::to_string(row != nullptr ? row->ID : 0) +
                             ": no skillCD entry " + std::to_string(slot) + " for ability " +
                             dm::engine::text::Printable(ability->name) + "; its cooldown is 0");
        }
        ability->cooldown = AbilitySystem::MakeExpression(AbilitySystem::Serializer::FloatText(seconds));
    }
    auto runner = std::make_shared<AbilityRunner>();
    runner->Init(&monster, ability);
    return std::make_shared<MonsterAbilityRunner>(std::move(runner));
}

void ApplyModifier(Entity& owner, Entity* caster, const std::shared_ptr<AbilitySystem::Modifier>& modifier,
                   const AbilityTarget& target)
{
    ModifierMgr* manager = ModifierMgrOf(owner);
    if (manager == nullptr || !modifier)
    {
        return;
    }
    const ModifierData data(modifier);
    manager->Apply(caster, data, target);
}

namespace
{

std::string SkillListEntry(const MonsterCfg& row, std::size_t i)
{
    return "Monster row " + std::to_string(row.ID) + ": basicSkillList[" + std::to_string(i) + "] \"" +
           dm::engine::text::Printable((*row.basicSkillList)[i]) + "\"";
}

}  // namespace

std::string AbilityNameFault(std::string_view name, AbilitySystem::IAbilityTexts& texts)
{
    if (!AbilitySystem::AbilityLoader::IsSafeResourceName(name))
    {
        return "ability name \"" + dm::engine::text::Printable(name) + "\" is not a plain relative name";
    }
    if (!texts.AbilityText(name))
    {
        const std::string fault = texts.Fault();
        return fault.empty() ? "no ability document \"" + dm::engine::text::Printable(name) + "\""
                             : dm::engine::text::Printable(fault);
    }
    return {};
}

std::vector<std::string> CheckMonsterContent(const std::filesystem::path& texts)
{
    std::vector<std::string> faults;
    AbilitySystem::Editor::FolderTexts abilities(texts / "AbilitySystem");
    MonsterServices trees;
    trees.treeSource = TreeFolder(texts.string());
    trees.treeNames = [&abilities](std::string_view, std::string_view name)
    { return AbilityNameFault(name, abilities); };
    std::set<std::string, std::less<>> treesSeen;
    for (const MonsterCfg* row : CfgMgr::GetMonsterCfgList())
    {
        if (row == nullptr)
        {
            continue;
        }
        for (std::size_t i = 0; row->basicSkillList && i < row->basicSkillList->size(); ++i)
        {
            const std::string& name = (*row->basicSkillList)[i];
            std::string fault = AbilityNameFault(name, abilities);
            if (fault.empty())
            {
                try
                {
                    AbilitySystem::AbilityLoader::Read(AbilitySystem::Ability::StaticClass(),
                                                       *abilities.AbilityText(name), name);
                }
                catch (const AbilitySystem::AbilityError& e)
                {
                    fault = "refused: " + dm::engine::text::Printable(e.what());
                }
            }
            if (!fault.empty())
            {
                faults.push_back(SkillListEntry(*row, i) + ": " + fault);
            }
        }
        const std::string tree = "Designer/" + std::string(row->behaviorTree);
        if (!dm::engine::bt::IsPlainTreeName(row->behaviorTree))
        {
            faults.push_back("Monster row " + std::to_string(row->ID) + ": behaviorTree \"" +
                             dm::engine::text::Printable(row->behaviorTree) +
                             "\" is not a plain relative name");
        }
        else if (treesSeen.insert(tree).second)
        {
            dm::engine::bt::LoadError error;
            if (!dm::engine::bt::TreeLoader(trees.registry, trees.treeSource, {}, trees.treeNames)
                     .Load(tree, error))
            {
                faults.push_back("Monster row " + std::to_string(row->ID) + ": behaviour tree refused: " +
                                 dm::engine::text::Printable(error.Describe()));
            }
        }
    }
    return faults;
}

void InstallMonsterAbilities(BattleContext& context, const MonsterAbilityContent& content)
{
    auto& services = context.Slot<MonsterServices>();
    services.setupAbilities = [](Monster& monster)
    {
        const MonsterCfg* row = monster.m_tableMonster;
        AbilityMgr* manager = monster.abilityMgr();
        if (row == nullptr || !row->basicSkillList || manager == nullptr)
        {
            return;
        }
        const auto& names = *row->basicSkillList;
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            if (auto ability = AbilitySystem::Ability::Load(names[i]))
            {
                manager->AddAbility(MakeMonsterAbility(monster, ability, i));
            }
            else
            {
                // Skipped: the monster fights without it, so the run did not play its content.
                ContentFaults::Note(SkillListEntry(*row, i) + " loads no ability");
            }
        }
    };
    auto& actions = context.Slot<AbilitySystem::AbilityActionServices>();
    actions.monster = [](AbilitySystem::IUnit& unit) -> AbilitySystem::IAbilityMonster*
    { return SeamsOf(unit); };
    actions.abilities = [](AbilitySystem::IUnit& unit) -> AbilitySystem::IAbilityManager*
    { return SeamsOf(unit); };
    actions.modifiers = [](AbilitySystem::IUnit& unit) -> AbilitySystem::IModifierManager*
    { return SeamsOf(unit); };
    struct UnitModifiersSlot
    {
        UnitModifiers modifiers;
    };
    auto& battle = context.Slot<AbilitySystem::AbilityBattle>();
    battle.modifiers = &context.Slot<UnitModifiersSlot>().modifiers;
    // The battle's documents as they are when a tree loads: the host may set them after this.
    services.treeNames = [&battle](std::string_view, std::string_view name)
    { return battle.texts != nullptr ? AbilityNameFault(name, *battle.texts) : std::string(); };
    if (battle.texts == nullptr)
    {
        struct FolderSlot
        {
            std::unique_ptr<AbilitySystem::Editor::FolderTexts> texts;
        };
        auto& folder = context.Slot<FolderSlot>();
        folder.texts = std::make_unique<AbilitySystem::Editor::FolderTexts>(content.abilityFolder);
        battle.texts = folder.texts.get();
    }
}

}  // namespace GamePlay
