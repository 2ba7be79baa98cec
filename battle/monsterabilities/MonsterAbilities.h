#pragma once

#include "battle/ai/MonsterAbilityRunner.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace AbilitySystem
{
class IAbilityTexts;
class Ability;
class AbilityRunner;
class Modifier;
class ModifierRunner;
class TargetWrapper;
}  // namespace AbilitySystem

namespace GamePlay
{

class BattleContext;
class Monster;

/// An ability runner of the ability system as a monster's ability manager drives it.
class MonsterAbilityRunner final : public IAbilityRunner
{
public:
    explicit MonsterAbilityRunner(std::shared_ptr<AbilitySystem::AbilityRunner> runner);

    const std::shared_ptr<AbilitySystem::AbilityRunner>& runner() const { return runner_; }

    const std::string& Name() const override;
    std::int32_t Priority() const override;
    std::int32_t Behavior() const override;
    Fixed SpCost() const override;
    float CastRange() const override;
    float CooldownSetting() const override;
    bool castable() const override;
    bool isRunning() const override;
    bool isBackswing() const override;
    std::int32_t castableCount() const override;
    void SetTarget(const AbilityTarget& target) override;
    void Cast() override;
    void Break() override;
    void OnSimulate(Fixed dt) override;
    void TriggerEvent(MonsterAbilityEvent event, const AbilityTarget& target) override;
    void PasueAllDrawArea(bool pause) override;
    void Destroy() override;
    void FoldState(StateHasher& hasher) const override;

private:
    std::shared_ptr<AbilitySystem::AbilityRunner> runner_;
};

/// The ability system's target of a cast or event: none stays none.
std::shared_ptr<AbilitySystem::TargetWrapper> ToWrapper(const AbilityTarget& target);
AbilityTarget FromWrapper(const AbilitySystem::TargetWrapper* wrapper);

/// The runner of one ability for the monster, its "%cd" cooldown replaced by the monster row's
/// cooldown at `slot` (no entry: 0, logged).
std::shared_ptr<MonsterAbilityRunner> MakeMonsterAbility(
    Monster& monster, const std::shared_ptr<AbilitySystem::Ability>& ability, std::size_t slot);

/// Applies a modifier of the ability system through an entity's modifier manager.
void ApplyModifier(Entity& owner, Entity* caster, const std::shared_ptr<AbilitySystem::Modifier>& modifier,
                   const AbilityTarget& target);

/// Why an ability name the content gives (a monster row's basicSkillList, a tree's abilityName) names no
/// ability document of `texts`: not a plain relative name, or no such document; empty when it names one.
std::string AbilityNameFault(std::string_view name, AbilitySystem::IAbilityTexts& texts);

/// Every fault of the loaded core tables' monster rows against the folder their trees and abilities come
/// from (`texts`, holding Designer/ and AbilitySystem/): a basicSkillList name that is no ability document
/// that loads, a behaviorTree that does not load (its ability names are checked as above, its values
/// against their ranges). One line each, naming the row.
std::vector<std::string> CheckMonsterContent(const std::filesystem::path& texts);

/// Where a battle without packaged assets reads its ability documents.
struct MonsterAbilityContent
{
    /// The folder of ability documents ("Monster/MonsterBite.bytes", "Modifier/...").
    std::string abilityFolder = "content/assets/HotfixRes/TextAsset/AbilitySystem";
};

}  // namespace GamePlay
