#include "battle/ability/Ability.h"
#include "battle/ability/AbilityBattle.h"
#include "battle/actions/ActionServices.h"
#include "battle/ai/AbilityMgr.h"
#include "battle/ai/ModifierMgr.h"
#include "battle/ai/Monster.h"
#include "battle/entity/BattleContext.h"
#include "battle/monsterabilities/MonsterAbilities.h"
#include "battle/monsterabilities/MonsterAbilitiesInstall.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace monster_test
{
namespace
{

using dm::engine::fixmath::Fixed;
using GamePlay::AbilityTarget;
using GamePlay::MonsterAbilityEvent;
using GamePlay::AbilityBehavior::ATTACK;
using GamePlay::AbilityBehavior::IMMEDIATE;

// An ability runner whose phases a test sets by hand, writing what it is asked to do.
class FakeAbility : public GamePlay::IAbilityRunner
{
public:
    FakeAbility(std::vector<std::string>& log, std::string name, int priority, int behavior,
                Fixed sp = Fixed::Zero())
        : log_(log), name_(std::move(name)), priority_(priority), behavior_(behavior), sp_(sp)
    {
    }
    bool running = false;
    bool backswing = false;
    bool cooling = false;

    const std::string& Name() const override { return name_; }
    std::int32_t Priority() const override { return priority_; }
    std::int32_t Behavior() const override { return behavior_; }
    Fixed SpCost() const override { return sp_; }
    float CastRange() const override { return 1.0f; }
    float CooldownSetting() const override { return 1.0f; }
    bool castable() const override { return !running && !cooling; }
    bool isRunning() const override { return running; }
    bool isBackswing() const override { return backswing; }
    std::int32_t castableCount() const override { return 0; }
    void SetTarget(const AbilityTarget& t) override
    {
        log_.push_back(name_ + " target " + (t.isSet ? "set" : "none"));
    }
    void Cast() override
    {
        running = true;
        log_.push_back(name_ + " cast");
    }
    void Break() override
    {
        running = false;
        backswing = false;
        log_.push_back(name_ + " break");
    }
    void OnSimulate(Fixed) override {}
    void TriggerEvent(MonsterAbilityEvent e, const AbilityTarget&) override
    {
        log_.push_back(name_ + " event " + std::to_string(static_cast<int>(e)));
    }
    void PasueAllDrawArea(bool) override {}
    void Destroy() override { log_.push_back(name_ + " destroy"); }

private:
    std::vector<std::string>& log_;
    std::string name_;
    int priority_;
    int behavior_;
    Fixed sp_;
};

class FakeModifierRunner : public GamePlay::IModifierRunner
{
public:
    FakeModifierRunner(std::vector<std::string>& log, const void* data, std::string name)
        : log_(log), data_(data), name_(std::move(name))
    {
    }
    bool active = true;
    const void* Data() const override { return data_; }
    const std::string& Name() const override { return name_; }
    bool isActive() const override { return active; }
    void SetTarget(const AbilityTarget&) override {}
    void Apply() override { log_.push_back(name_ + " apply"); }
    void Unapply() override { log_.push_back(name_ + " unapply"); }
    void Restart() override { log_.push_back(name_ + " restart"); }
    void OnAttack() override { log_.push_back(name_ + " attack"); }
    void ApplyProperties() override {}
    void OnSimulate(Fixed) override {}
    void TriggerEvent(MonsterAbilityEvent e, const AbilityTarget&) override
    {
        log_.push_back(name_ + " event " + std::to_string(static_cast<int>(e)));
    }
    void Destroy() override { log_.push_back(name_ + " destroy"); }

private:
    std::vector<std::string>& log_;
    const void* data_;
    std::string name_;
};

class FakeModifier : public GamePlay::IModifierData
{
public:
    FakeModifier(std::vector<std::string>& log, std::string name, bool stackable)
        : log_(log), name_(std::move(name)), stackable_(stackable)
    {
    }
    std::vector<std::shared_ptr<FakeModifierRunner>> made;
    const void* Data() const override { return this; }
    const std::string& Name() const override { return name_; }
    bool isStackable() const override { return stackable_; }
    std::shared_ptr<GamePlay::IModifierRunner> MakeRunner(GamePlay::Entity*, GamePlay::Entity&) const override
    {
        auto runner = std::make_shared<FakeModifierRunner>(log_, this, name_);
        const_cast<FakeModifier*>(this)->made.push_back(runner);
        return runner;
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
    bool stackable_;
};

// The step without an entity round it.
class SteppedModifiers : public GamePlay::ModifierMgr
{
public:
    using GamePlay::ModifierMgr::OnSimulate;
};

class Managers : public ::testing::Test
{
protected:
    Managers()
    {
        abilities.Init(monster);
        modifiers.Init(monster);
    }
    std::shared_ptr<FakeAbility> Add(std::string name, int priority, int behavior, Fixed sp = Fixed::Zero())
    {
        auto runner = std::make_shared<FakeAbility>(log, std::move(name), priority, behavior, sp);
        abilities.AddAbility(runner);
        return runner;
    }

    GamePlay::BattleContext battle{1};
    GamePlay::BattleContextScope bound{battle};
    std::vector<std::string> log;
    GamePlay::Monster monster;
    GamePlay::AbilityMgr abilities;
    SteppedModifiers modifiers;
};

TEST_F(Managers, TheCastingRuleWeighsBackswingPriorityAndImmediateCasts)
{
    auto low = Add("Low", 0, 0);
    auto medium = Add("Medium", 1, 0);
    auto high = Add("High", 2, 0);
    auto quick = Add("Quick", 0, IMMEDIATE);
    auto costly = Add("Costly", 2, 0, Fixed::One());

    EXPECT_FALSE(abilities.CanCast(*costly)) << "SP 0 below a cost of 1";
    ASSERT_TRUE(abilities.Cast(medium, AbilityTarget::None()));
    EXPECT_EQ(abilities.current(), medium);
    EXPECT_FALSE(abilities.CanCast(*medium)) << "a running runner is not castable";
    EXPECT_FALSE(abilities.CanCast(*high)) << "outside its backswing current blocks every cast";

    medium->backswing = true;
    EXPECT_FALSE(abilities.Cast(low, AbilityTarget::None())) << "lower priority waits";
    log.clear();
    // Equal priority cuts the backswing short.
    auto twin = Add("Twin", 1, 0);
    ASSERT_TRUE(abilities.Cast(twin, AbilityTarget::None()));
    EXPECT_EQ(log, (std::vector<std::string>{"Medium break", "Twin target none", "Twin cast"}));

    log.clear();
    ASSERT_TRUE(abilities.Cast(quick, AbilityTarget::None()));
    EXPECT_TRUE(twin->running) << "an immediate cast leaves current running";
    EXPECT_EQ(abilities.current(), quick);
    EXPECT_EQ(log, (std::vector<std::string>{"Quick target none", "Quick cast"}));
}

TEST_F(Managers, CastsByNameTakeTheFirstAndLookupsTheLast)
{
    auto first = Add("Bite", 0, 0);
    auto second = Add("Bite", 0, 0);
    EXPECT_EQ(abilities.GetAbility("Bite"), second);
    ASSERT_TRUE(abilities.Cast("Bite", AbilityTarget::None()));
    EXPECT_EQ(abilities.current(), first);
    EXPECT_FALSE(abilities.Cast("Roar", AbilityTarget::None()));
    EXPECT_EQ(abilities.GetAbility("Roar"), nullptr);
}

TEST_F(Managers, AnAttackRaisesTheOwnerEventOnEveryRunnerLastFirst)
{
    auto a = Add("A", 0, 0);
    auto b = Add("B", 0, ATTACK);
    ASSERT_TRUE(abilities.Cast(b, AbilityTarget::None()));
    EXPECT_EQ(log, (std::vector<std::string>{"B target none", "B cast", "B event 306", "A event 306"}));
    log.clear();
    abilities.OnOwerDead();
    EXPECT_EQ(log, (std::vector<std::string>{"B break", "B event 301", "A event 301"}));
    log.clear();
    abilities.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"B destroy", "A destroy"}));
    EXPECT_TRUE(abilities.abilities().empty());
    EXPECT_EQ(abilities.current(), nullptr);
}

TEST_F(Managers, AModifierIsRestartedUnlessItStacksAndRemovalsLeaveNoneBehind)
{
    FakeModifier poison(log, "Poison", false);
    FakeModifier rage(log, "Rage", true);
    modifiers.Apply(&monster, poison, AbilityTarget::None());
    modifiers.Apply(&monster, poison, AbilityTarget::None());
    modifiers.Apply(&monster, rage, AbilityTarget::None());
    modifiers.Apply(&monster, rage, AbilityTarget::None());
    EXPECT_EQ(log, (std::vector<std::string>{"Poison apply", "Poison restart", "Rage apply", "Rage apply"}));
    EXPECT_EQ(modifiers.GetModifiers().size(), 3u);
    EXPECT_EQ(modifiers.GetModifier("Rage"), rage.made.back());

    log.clear();
    modifiers.OnAttack();
    EXPECT_EQ(log, (std::vector<std::string>{"Rage attack", "Rage attack", "Poison attack"}));

    log.clear();
    modifiers.Remove("Rage");
    EXPECT_EQ(log, (std::vector<std::string>{"Rage unapply", "Rage unapply"}));
    EXPECT_FALSE(modifiers.HasModifier("Rage"));

    // An ended runner leaves at the next step without being destroyed.
    poison.made.front()->active = false;
    log.clear();
    modifiers.OnSimulate(Fixed::One());
    EXPECT_TRUE(modifiers.GetModifiers().empty());
    EXPECT_TRUE(log.empty());

    modifiers.Apply(&monster, poison, AbilityTarget::None());
    log.clear();
    modifiers.OnOwnerDead();
    EXPECT_EQ(log, (std::vector<std::string>{"Poison event 301", "Poison destroy"}));
    EXPECT_TRUE(modifiers.GetModifiers().empty());
    EXPECT_TRUE(modifiers.isRemoveAll());
}

TEST(MonsterAbilitiesInstall, WithoutADocumentSourceTheBattleReadsTheFolder)
{
    GamePlay::BattleContext battle{1};
    GamePlay::BattleContextScope bound{battle};
    GamePlay::InstallMonsterAbilities(battle,
                                      {.abilityFolder = std::string(DM_MONSTER_TEXT_DIR) + "/AbilitySystem"});
    ASSERT_NE(AbilitySystem::AbilityBattle::Current().texts, nullptr);
    const auto bite = AbilitySystem::Ability::Load("MonsterBite");
    ASSERT_NE(bite, nullptr);
    EXPECT_EQ(bite->name, "MonsterBite");
    ASSERT_TRUE(AbilitySystem::AbilityActionServices::Current().monster);
}

}  // namespace
}  // namespace monster_test
