#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"

#include "battle/entity/BattleConst.h"
#include "battle/view/entity/ActorAppear.h"
#include "battle/view/model/ModelBase.h"

#include "tests/battle/view/support/ViewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace battle_view_test
{
namespace
{

using dm::engine::scene::Vector3;
using GamePlay::ActorAppear;
using GamePlay::BattleConst;
using GamePlay::ModelBase;

// Which effects the views asked for, by name.
class RecordingEffects : public GamePlay::IViewEffects
{
public:
    std::vector<std::string> played;
    int stopped = 0;
    std::uint64_t Play(std::string_view effect, Vector3, dm::engine::scene::Transform*) override
    {
        played.emplace_back(effect);
        return played.size();
    }
    void StopAndRecycle(std::uint64_t id) override { stopped += id != 0 ? 1 : 0; }
};

// A fighter with an actor view and a slime's model, stepped at 60 frames a second.
class ActorViewTest : public ::testing::Test
{
protected:
    ActorViewTest()
    {
        bench.Services().SetEffects(&effects);
        actor.appearPath = "ActorCommonAppear";
        actor.Init();
        View().LoadModel("Models/Slime", true);
        View().model->InitModel();
        View().model->IsVisible(true);
    }
    ~ActorViewTest() override { actor.Dispose(); }

    ActorAppear& View() { return *actor.Appearance<ActorAppear>(); }
    ModelBase& Model() { return *View().model; }
    float Flash()
    {
        auto* body = Model().GetGameObject().GetTransform().Find("Body");
        auto* r = body->GetGameObject().GetComponent<dm::engine::render::SpriteRenderer>();
        return r->Materials().front()->GetFloat("_isHit1").value_or(-1.0f);
    }
    Vector3 ModelAt() { return Model().GetTransform().LocalPosition(); }
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            View().DoUpdate(Fixed::FromRatio(1, 60));
            bench.Frame(1.0f / 60.0f);
        }
    }

    ViewBench bench;
    RecordingEffects effects;
    TestActor actor;
};

TEST_F(ActorViewTest, AHitFlashesUpForHalfTheBlinkAndDownForTheOtherHalf)
{
    View().BeHit({0.0f, 0.0f});
    EXPECT_TRUE(View().IsBlink());
    EXPECT_FLOAT_EQ(Flash(), 0.0f);
    std::vector<float> flash;
    for (int i = 0; i < 20; ++i)
    {
        Tick();
        flash.push_back(Flash());
    }
    const auto peak = std::max_element(flash.begin(), flash.end());
    EXPECT_NEAR(*peak, 1.0f, 0.07f);
    // 0.15 s up at 60 frames a second, then down to nothing by 0.3 s.
    EXPECT_NEAR(static_cast<float>(peak - flash.begin() + 1), 9.0f, 1.5f);
    EXPECT_TRUE(std::is_sorted(flash.begin(), peak));
    EXPECT_FALSE(View().IsBlink());
    EXPECT_FLOAT_EQ(flash.back(), 0.0f);
}

TEST_F(ActorViewTest, AnUndirectedHitShakesInPlaceForATenthOfASecond)
{
    const Vector3 start = ModelAt();
    View().BeHit({0.0f, 0.0f});
    float furthest = 0.0f;
    for (int i = 0; i < 5; ++i)
    {
        Tick();
        furthest = std::max(furthest, std::abs(ModelAt().x - start.x) + std::abs(ModelAt().y - start.y));
    }
    EXPECT_GT(furthest, 0.01f);
    Tick(3);
    EXPECT_NEAR(ModelAt().x, start.x, 1e-5f);
    EXPECT_NEAR(ModelAt().y, start.y, 1e-5f);
}

TEST_F(ActorViewTest, ADirectedHitPushesTheModelOutAndBackAlongTheHit)
{
    View().BeHit({1.0f, 0.0f});
    Tick(3);
    EXPECT_NEAR(ModelAt().x, 0.35f, 1e-3f);
    EXPECT_NEAR(ModelAt().y, 0.0f, 1e-3f);
    Tick(4);
    EXPECT_NEAR(ModelAt().x, 0.0f, 1e-3f);
    // A second hit first ends the first one's push where it was going.
    View().BeHit({0.0f, 1.0f});
    Tick(1);
    View().BeHit({0.0f, -1.0f});
    EXPECT_NEAR(ModelAt().y, 0.35f, 1e-3f);
    EXPECT_FLOAT_EQ(Flash(), 0.0f);
}

TEST_F(ActorViewTest, TheBuffEventsShowAndTakeAwayTheirEffects)
{
    actor.Send(BattleConst::ACTOR_BUFF_RAGE_START);
    actor.Send(BattleConst::ACTOR_BUFF_RAGE_START);
    actor.Send(BattleConst::ACTOR_BUFF_RAGE_END);
    EXPECT_EQ(effects.played, (std::vector<std::string>{"PlayerRage", "PlayerRage"}));
    EXPECT_EQ(effects.stopped, 2);
    EXPECT_EQ(View()._rage_buff_pfx, 0u);

    // Freezing twice keeps one block; the end shatters it and thaws the animator.
    actor.Send(BattleConst::ACTOR_BUFF_FREEZE_START);
    auto* block = View().frozenBlock();
    ASSERT_NE(block, nullptr);
    ASSERT_NE(View().frozenBlockAnimator(), nullptr);
    EXPECT_TRUE(View().frozenBlockAnimator()->GetBool("IsOn"));
    actor.Send(BattleConst::ACTOR_BUFF_FREEZE_START);
    EXPECT_EQ(View().frozenBlock(), block);
    actor.Send(BattleConst::ACTOR_BUFF_FREEZE_END);
    EXPECT_EQ(View().frozenBlock(), nullptr);
    EXPECT_EQ(bench.Services().IdleCount("ActorFrozenBlock"), 1u);
    // An end without a block still plays the shatter.
    actor.Send(BattleConst::ACTOR_BUFF_FREEZE_END);
    EXPECT_EQ(View().frozenParticles(), nullptr);

    // Burning ends with steam only on the living; the flame goes either way.
    actor.Send(BattleConst::ACTOR_BUFF_FIRE_START);
    ASSERT_NE(View().onFirePFX(), nullptr);
    actor.alive = false;
    effects.played.clear();
    actor.Send(BattleConst::ACTOR_BUFF_FIRE_END);
    EXPECT_TRUE(effects.played.empty());
    EXPECT_EQ(View().onFirePFX(), nullptr);

    // The invulnerability blink and the visibility event both reach the model.
    actor.Send(BattleConst::ACTOR_BUFF_INVLUNERABLE_BLINK, false);
    EXPECT_FALSE(Model().IsVisible());
    actor.Send(BattleConst::ACTOR_SET_VISBLE, true);
    EXPECT_TRUE(Model().IsVisible());
}

TEST_F(ActorViewTest, TheSlimeClockTakesTheRemainingShareAtOnceAtFifteenStepsASecond)
{
    auto* clock = View().slimeTime.Get();
    ASSERT_NE(clock, nullptr);
    EXPECT_FALSE(clock->Visible());
    actor.Send(BattleConst::ACTOR_BUFF_SLIME_START);
    EXPECT_TRUE(clock->Visible());
    EXPECT_FLOAT_EQ(clock->fillAmount, 1.0f);
    actor.Send(BattleConst::ACTOR_BUFF_SLIME_UPDATE,
               std::vector<Fixed>{Fixed::FromRatio(3, 5), Fixed::FromRatio(1, 15)});
    EXPECT_NEAR(clock->fillAmount, 0.6f, 1e-4f);
    // A slower step moves only part of the way: factor 30 × 1/60 = one half.
    actor.Send(BattleConst::ACTOR_BUFF_SLIME_UPDATE,
               std::vector<Fixed>{Fixed::FromRatio(1, 5), Fixed::FromRatio(1, 60)});
    EXPECT_NEAR(clock->fillAmount, 0.4f, 1e-4f);
    actor.Send(BattleConst::ACTOR_BUFF_SLIME_END);
    EXPECT_FALSE(clock->Visible());
}

TEST_F(ActorViewTest, ADisposedViewHearsNoMoreOfItsActor)
{
    auto* view = &View();
    actor.Dispose();
    EXPECT_EQ(actor.mAppear(), nullptr);
    (void)view;
    // A new life makes a new view; the old one's handlers are gone from the hub.
    actor.Init();
    EXPECT_NE(actor.mAppear(), nullptr);
    effects.played.clear();
    actor.Send(BattleConst::ACTOR_BUFF_RAGE_START);
    EXPECT_EQ(effects.played.size(), 1u);
}

TEST(ActorViewStealth, EnemiesVanishWhileAlliesAndTheLocalHeroTurnSeeThrough)
{
    struct Case
    {
        const char* name;
        bool enemy;
        bool ghost;
        bool stealth;
        bool visible;
        bool seeThrough;
    };
    const Case cases[] = {
        {"an enemy turning stealthy", true, false, true, false, false},
        {"an ally turning stealthy", false, false, true, true, true},
        {"an allied ghost leaving stealth", false, true, false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ViewBench bench;
        TestActor actor;
        actor.appearPath = "ActorCommonAppear";
        actor.Init();
        auto& view = *actor.Appearance<ActorAppear>();
        view.LoadModel("Models/Slime", true);
        view.model->InitModel();
        view.model->IsVisible(true);
        // The local hero is another side's fighter for an enemy, the fighter itself otherwise.
        TestActor other;
        other.guid = 99;
        other.Team = GamePlay::TeamType::Red;
        actor.guid = 1;
        actor.Team = GamePlay::TeamType::Blue;
        bench.battle.local = c.enemy ? static_cast<GamePlay::Actor*>(&other) : &actor;
        if (c.ghost)
        {
            actor.IsGhost(true);
        }
        actor.IsStealth(c.stealth);
        EXPECT_EQ(view.model->IsVisible(), c.visible);
        EXPECT_EQ(view.model->IsSemiTransparent(), c.seeThrough);
        actor.Dispose();
    }
}

}  // namespace
}  // namespace battle_view_test
