#include "engine/physics/PhysicsWorld.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleExtension.h"
#include "battle/entity/BattleProtoExt.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/BuffPool.h"
#include "battle/entity/PlayerComponent.h"
#include "battle/entity/TagNumber.h"

#include "tests/battle/support/QuietAppearance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using dm::engine::fixmath::Fixed;

class View : public GamePlay::Testing::QuietAppearance
{
public:
    GamePlay::Entity* bound = nullptr;
    void OnLateSimulate(Fixed) override {}
    void DoUpdate(Fixed) override {}
    void OnReset() override {}
    void PauseAnim(bool) override {}
    void SetActive(bool) override {}
    void Dispose() override {}
    GamePlay::Entity* BoundEntity() const override { return bound; }
};
class OtherView : public View
{
};

class HeadBar : public GamePlay::IEntityHud
{
};

class Screen : public GamePlay::IBattlePresentation
{
public:
    HeadBar bar;
    GamePlay::Entity* owner = nullptr;
    std::string Translate(std::string_view) override { return {}; }
    GamePlay::IBattleBaseUI* OpenFloorWindow(std::string_view, int) override { return nullptr; }
    void DestroyFloorWindow(std::string_view) override {}
    bool CloseDialog(std::string_view, bool) override { return false; }
    void OpenRookiePeriodTip(GamePlay::Entity&, dm::engine::fixmath::FloatVector2) override {}
    void ShowMessageBox(std::string, std::string, std::function<void(bool)>) override {}
    void ShowAlert(std::string, int) override {}
    void SendEvent(std::string_view) override {}
    void FollowWithCamera(GamePlay::Entity&) override {}
    void PlayDamage(std::vector<GamePlay::DamageData>, GamePlay::Actor&) override {}
    void PlayEffect(int, dm::engine::fixmath::FloatVector3) override {}
    void EmitRicochet(dm::engine::fixmath::FloatVector3, float, float) override {}
    GamePlay::IEntityHud* GetHud(GamePlay::Entity& e) override { return &e == owner ? &bar : nullptr; }
};

class Hero : public GamePlay::Actor
{
};

class Steps : public GamePlay::PlayerComponent
{
public:
    int steps = 0;

protected:
    void OnSimulate(Fixed) override { ++steps; }
};

TEST(TypedLookups, ViewHudAndBoundEntityAsTheAskedTypeOrNone)
{
    GamePlay::BattleContext battle;
    GamePlay::BattleContextScope bound(battle);
    Hero hero;
    auto view = std::make_shared<View>();
    view->bound = &hero;
    hero.mAppear(view);
    EXPECT_EQ(hero.Appearance<View>(), view.get());
    EXPECT_EQ(hero.Appearance<OtherView>(), nullptr);
    EXPECT_EQ(view->GetEntity<Hero>(), &hero);
    EXPECT_EQ(view->GetEntity<GamePlay::Actor>(), &hero);
    view->bound = nullptr;
    EXPECT_EQ(view->GetEntity<Hero>(), nullptr);

    EXPECT_EQ(hero.GetHud<HeadBar>(), nullptr);  // no presentation
    Screen screen;
    screen.owner = &hero;
    GamePlay::BattleUtil::presentation(&screen);
    EXPECT_EQ(hero.GetHud<HeadBar>(), &screen.bar);
    Hero other;
    EXPECT_EQ(other.GetHud<HeadBar>(), nullptr);
    GamePlay::BattleUtil::presentation(nullptr);
    hero.mAppear(nullptr);
}

TEST(PlayerComponent, StepsOnlyWhileBoundAndForgetsItsHeroOnDispose)
{
    GamePlay::BattleContext battle;
    GamePlay::BattleContextScope bound(battle);
    Hero hero;
    hero.Init();
    auto steps = GamePlay::AddPlayerComp<Steps>(hero);
    EXPECT_EQ(steps->m_player(), &hero);
    EXPECT_EQ(steps->Player<Hero>(), &hero);
    EXPECT_EQ(GamePlay::AddPlayerComp<Steps>(hero), steps);  // one per type, bound again
    steps->Simulate(Fixed::One());
    steps->BindPlayer(nullptr);
    steps->Simulate(Fixed::One());
    EXPECT_EQ(steps->steps, 1);
    steps->BindPlayer(&hero);
    steps->Dispose();
    EXPECT_EQ(steps->m_player(), nullptr);
    EXPECT_EQ(steps->m_entity(), nullptr);
    hero.Dispose();
}

class Slow : public GamePlay::IBuff
{
};
class Fast : public GamePlay::IBuff
{
};

TEST(BuffPool, KeepsRecycledBuffsPerClassAndPerBattle)
{
    GamePlay::BattleContext a;
    GamePlay::BattleContext b;
    auto& pool = a.Slot<GamePlay::BuffPool>();
    auto slow = pool.GetPool<Slow>();
    pool.RecyclePool(slow);
    pool.RecyclePool(std::make_shared<Fast>());
    pool.RecyclePool(nullptr);
    EXPECT_EQ(pool.Count(), 2u);
    EXPECT_EQ(b.Slot<GamePlay::BuffPool>().Count(), 0u);
    EXPECT_EQ(pool.GetPool<Slow>(), slow);  // the first of its class comes back
    EXPECT_NE(pool.GetPool<Slow>(), slow);  // the list is empty: a new one
    pool.ClearBuffPool();
    EXPECT_EQ(pool.Count(), 0u);
}

struct Projectile
{
    Fixed impact;
    Fixed weight;
    Fixed impactMass() const { return impact; }
    Fixed mass() const { return weight; }
};

TEST(ImpactMass, IsTheImpactMassPlusTheMass)
{
    const Projectile p{Fixed::Half(), Fixed::FromInt(2)};
    EXPECT_EQ(GamePlay::BattleExtension::ImpactMass(&p), Fixed::FromRatio(5, 2));
    EXPECT_EQ(GamePlay::BattleExtension::ImpactMass<Projectile>(nullptr), Fixed::Zero());
}

TEST(ProtoConversions, QuaternionsAsTheyAreAndVectorsAsLogText)
{
    namespace P = GamePlay::ProtoExt;
    const dm::engine::scene::Quaternion q{0.5f, 0.5f, 0.0f, 2.0f};  // not normalised
    const auto sub = P::ToSubQuaternion(q);
    const auto back = P::ToQuaternion(&sub);
    EXPECT_EQ(back.x, 0.5f);
    EXPECT_EQ(back.w, 2.0f);
    EXPECT_EQ(P::ToQuaternion(nullptr).w, 1.0f);
    EXPECT_EQ(P::ToLog(dm::engine::scene::Vector2{1.0f, -2.5f}), "(1, -2.5)");
    EXPECT_EQ(P::ToLog(dm::engine::scene::Vector3{0.1f, 2.0f, 3.0f}), "(0.1, 2,3)");
}

TEST(TagNumber, AnswersAsTheTagStringWouldThroughTagChanges)
{
    using GamePlay::TagNumber;
    dm::engine::physics::PhysicsWorld world;
    const auto body = world.CreateBody({.type = dm::engine::physics::BodyType::Kinematic});
    const auto collider = world.AddCollider(body, {.radius = 0.5f, .tag = "PickupCollider"});
    ASSERT_TRUE(collider);
    EXPECT_EQ(TagNumber<"PickupCollider">(), dm::engine::physics::InternTag("PickupCollider"));
    EXPECT_EQ(TagNumber<"PickupCollider">(), TagNumber<"PickupCollider">());
    EXPECT_TRUE(world.CompareTag(collider, TagNumber<"PickupCollider">()));
    // A prefix, or the same letters in another case, is another tag.
    EXPECT_FALSE(world.CompareTag(collider, TagNumber<"Pickup">()));
    EXPECT_FALSE(world.CompareTag(collider, TagNumber<"pickupcollider">()));
    ASSERT_TRUE(world.SetTag(collider, "Disc"));
    EXPECT_TRUE(world.CompareTag(collider, TagNumber<"Disc">()));
    EXPECT_FALSE(world.CompareTag(collider, TagNumber<"PickupCollider">()));
    EXPECT_FALSE(world.CompareTag({}, TagNumber<"Disc">()));
}

}  // namespace
