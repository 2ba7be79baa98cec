#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"

#include "battle/view/effects/ParticleEffects.h"
#include "battle/view/entity/PlayerAppear.h"

#include "tests/battle/view/support/ViewFixture.h"

#include "generated/tables/CoreRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace battle_view_test
{
namespace
{

// The out-of-bounds arrow blinks faster as the allowed time runs out, and holds after 2.4 s.
TEST(PlayerView, TheOutOfBoundsArrowBlinksUntilTheTimerPasses2Point4Seconds)
{
    ViewBench bench;
    TestActor hero;
    hero.appearPath = "Appearance";
    hero.Init();
    auto& view = *hero.Appearance<GamePlay::PlayerAppear>();
    auto* arrow = view.outOfBoundsArrow.Get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->GetGameObject().ActiveSelf());
    struct Case
    {
        double timer;
        double progress;
        float alpha;
    };
    const auto expected = [](double t, double e)
    { return static_cast<float>(0.5 + 0.5 * std::sin(4.712389 + (2.4 - t) * (3.0 + 17.0 * e))); };
    const Case cases[] = {{2.4, 0.5, 0.0f}, {2.0, 0.0, expected(2.0, 0.0)}, {1.0, 0.8, expected(1.0, 0.8)}};
    view.EnableOutOfBound();
    EXPECT_TRUE(arrow->GetGameObject().ActiveSelf());
    EXPECT_EQ(arrow->alpha, 0.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.timer);
        view.OutOfBound(Fixed::FromDouble(c.timer), Fixed::FromDouble(c.progress));
        EXPECT_TRUE(arrow->GetGameObject().ActiveSelf());
        EXPECT_NEAR(arrow->alpha, c.alpha, 1e-4f);
        bench.Frame();
        ASSERT_NE(arrow->sprite.Get(), nullptr);
        EXPECT_NEAR(arrow->sprite->color.a, c.alpha, 1e-4f);
    }
    const float held = arrow->alpha;
    view.OutOfBound(Fixed::FromDouble(2.5), Fixed::One());
    EXPECT_EQ(arrow->alpha, held);
    // A stop keeps the arrow a quarter of a second of real time, whatever stops follow it.
    view.StopOutOfBound();
    for (int frame = 0; frame < 12; ++frame)
    {
        bench.Frame(0.02f);
        view.StopOutOfBound();
        EXPECT_TRUE(arrow->GetGameObject().ActiveSelf()) << frame;
    }
    bench.Frame(0.02f);
    EXPECT_FALSE(arrow->GetGameObject().ActiveSelf());
    hero.Dispose();
}

TEST(PlayerView, TheShieldShowsAndItsAnimatorFollowsTheHerosShieldFlag)
{
    ViewBench bench;
    TestActor hero;
    hero.appearPath = "Appearance";
    hero.Init();
    auto& view = *hero.Appearance<GamePlay::PlayerAppear>();
    ASSERT_NE(view.shield.Get(), nullptr);
    ASSERT_NE(view.shieldAnimator.Get(), nullptr);
    EXPECT_FALSE(view.shield->ActiveSelf());
    // The shield's animator hears the flag once the shield is out.
    view.SetShield(true);
    EXPECT_TRUE(view.shield->ActiveSelf());
    view.SetShield(true);
    EXPECT_TRUE(view.shieldAnimator->GetBool("IsOn"));
    view.SetShield(false);
    EXPECT_FALSE(view.shield->ActiveSelf());
    EXPECT_FALSE(view.shieldAnimator->GetBool("IsOn"));
    hero.Dispose();
}

// A reset hangs the hand marker under the model's hand joint: the view's own reference still reaches
// it there, which a name lookup among the view's children no longer does.
TEST(PlayerView, TheHandMarkerIsStillHeldAfterAResetMovesItUnderTheHand)
{
    ViewBench bench;
    TestActor hero;
    hero.appearPath = "Appearance";
    hero.Init();
    auto& view = *hero.Appearance<GamePlay::PlayerAppear>();
    view.LoadModel("Models/Hero", true);
    auto* marker = view.discDropPFX.Get();
    ASSERT_NE(marker, nullptr);
    for (int reset = 0; reset < 2; ++reset)
    {
        SCOPED_TRACE(reset);
        view.OnReset();
        ASSERT_EQ(view.discDropPFX.Get(), marker);
        const auto* parent = marker->GetTransform().Parent();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->GetGameObject().Name(), "Joint_LeftHand");
        EXPECT_EQ(view.ViewObject()->GetTransform().Find("DiscDropPFX"), nullptr);
        EXPECT_FALSE(marker->ActiveSelf());
    }
    hero.Dispose();
}

const char* kMeleeTrail = R"({"name": "MeleeTrail", "components": [
  {"type": "ParticleSystem", "duration": 0.3, "loop": false, "startLifetime": 0.25, "startDelay": 0.05},
  {"type": "ParticleEmitter", "count": 6, "lifetime": 0.25}],
 "children": [{"name": "Sparks", "components": [{"type": "ParticleEmitter", "count": 3, "lifetime": 0.2}]}]})";
const char* kDustTrail = R"({"name": "DustTrail2", "components": [
  {"type": "ParticleSystem", "duration": 0.5, "loop": false},
  {"type": "ParticleEmitter", "count": 0, "lifetime": 0.45, "size": 0.4}]})";

// A hero view on the test art (and the trail templates), disposed at the end.
class HeroView : public ::testing::Test
{
protected:
    HeroView()
    {
        hero.appearPath = "Appearance";
        hero.Init();
    }
    ~HeroView() override { hero.Dispose(); }
    GamePlay::PlayerAppear& View() { return *hero.Appearance<GamePlay::PlayerAppear>(); }

    ViewBench bench{{{"MeleeTrail", kMeleeTrail}, {"DustTrail2", kDustTrail}}};
    TestActor hero;
};

// Leaving the bounds again within the quarter second keeps the arrow; a stop on a hidden arrow does
// nothing.
TEST_F(HeroView, TheOutOfBoundsArrowStaysWhenEnabledAgainWithinItsFadeOut)
{
    auto* arrow = View().outOfBoundsArrow.Get();
    ASSERT_NE(arrow, nullptr);
    View().StopOutOfBound();
    bench.Frame(0.5f);
    EXPECT_FALSE(arrow->GetGameObject().ActiveSelf());
    View().EnableOutOfBound();
    View().StopOutOfBound();
    bench.Frame(0.1f);
    View().EnableOutOfBound();
    bench.Frame(0.3f);
    EXPECT_TRUE(arrow->GetGameObject().ActiveSelf());
    EXPECT_TRUE(arrow->isEnabled);
}

// A dead hero's skull rises from its shadow, one at a time, not more often than every 0.3 s.
TEST_F(HeroView, ASkullRisesFromTheShadowAtMostOnceIn300Milliseconds)
{
    GamePlay::PlayerAppear& view = View();
    ASSERT_NE(view.skullPFX.Get(), nullptr);
    auto* skull = view.skullPFX->GetGameObject().GetComponent<GamePlay::ParticleEmitter>();
    ASSERT_NE(skull, nullptr);
    view.shadow->GetTransform().SetPosition({2.0f, 3.0f, 0.0f});
    // Without a battle clock it is always time 0: the death was "at" 0, so nothing yet.
    view.EmitSkullParticle();
    EXPECT_EQ(skull->LiveCount(), 0);
    view.timeSinceLastSkullPFX = -0.3f;
    view.EmitSkullParticle();
    EXPECT_EQ(skull->LiveCount(), 1);
    EXPECT_EQ(view.skullPFX->GetTransform().Position().x, 2.0f);
    view.EmitSkullParticle();
    bench.Frame(0.1f);
    EXPECT_EQ(skull->LiveCount(), 1);
    view.OnReset();
    EXPECT_EQ(skull->LiveCount(), 0);
}

// A hero view set up from its row: the swing trail of its melee resource and the dust.
class HeroTrails : public HeroView
{
protected:
    HeroTrails()
    {
        // No model: the row's melee equipment would need the equipment table.
        cfg.meleeResource = "VFX/MeleeTrail";
        View().Setup(&cfg);
    }
    GamePlay::ParticleEmitter& Trail()
    {
        return *View().meleeTrailRight->GetGameObject().GetComponent<GamePlay::ParticleEmitter>();
    }
    GamePlay::ParticleEmitter& Sparks()
    {
        return *View()
                    .meleeTrailRight->GetTransform()
                    .Find("Sparks")
                    ->GetGameObject()
                    .GetComponent<GamePlay::ParticleEmitter>();
    }
    GamePlay::ParticleEmitter& Dust()
    {
        return *View().dustTrail->GetGameObject().GetComponent<GamePlay::ParticleEmitter>();
    }
    int TrailCopies()
    {
        int n = 0;
        for (const auto* child : View().ViewObject()->GetTransform().Children())
        {
            n += child->GetGameObject().Name() == "MeleeTrail" ? 1 : 0;
        }
        return n;
    }

    CharacterCfg cfg;
};

TEST_F(HeroTrails, TheSwingTrailIsMadeOnceFromTheMeleeResourceAndShowsOnlyWhenStruck)
{
    ASSERT_NE(View().meleeTrailRight.Get(), nullptr);
    EXPECT_EQ(View().meleeTrailLeft.Get(), View().meleeTrailRight.Get());
    EXPECT_FLOAT_EQ(View().meleeTrailDefaultLifetime, 0.25f);
    EXPECT_FLOAT_EQ(View().meleeTrailDefaultDelay, 0.05f);
    bench.Frame();
    EXPECT_EQ(Trail().LiveCount(), 0);
    View().Setup(&cfg);
    EXPECT_EQ(TrailCopies(), 1);
    // A strike puts the template's values back, whatever changed them, and plays the swing.
    View().meleeTrailRight->main.startLifetimeMultiplier = 9.0f;
    View().meleeTrailRight->main.startDelayMultiplier = 1.0f;
    View().ResetMeleeTrail();
    EXPECT_FLOAT_EQ(View().meleeTrailRight->main.startLifetimeMultiplier, 0.25f);
    EXPECT_FLOAT_EQ(View().meleeTrailRight->main.startDelayMultiplier, 0.05f);
    bench.Frame(0.05f);
    EXPECT_GT(Trail().LiveCount(), 0);
    EXPECT_GT(Sparks().LiveCount(), 0);
}

// A hit early in the swing jumps the trail and its children to 0.125 s; a later one, or one after the
// swing ended, leaves it.
TEST_F(HeroTrails, AHitFastForwardsTheSwingTo125Milliseconds)
{
    struct Case
    {
        float swung;
        float age;
    };
    const Case cases[] = {{0.02f, 0.125f}, {0.1f, 0.125f}, {0.2f, 0.2f}, {0.5f, 0.5f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.swung);
        View().ResetMeleeTrail();
        bench.Frame(c.swung);
        View().FastForwardMeleeTrail();
        EXPECT_NEAR(Trail().Age(), c.age, 1e-5f);
        EXPECT_NEAR(Sparks().Age(), c.age, 1e-5f);
    }
}

TEST_F(HeroTrails, ADeathStopsTheSwingAndTheTrailOutlivesItsViewInThePooledObject)
{
    View().ResetMeleeTrail();
    View().StopMeleeTrail();
    bench.Frame(0.05f);
    EXPECT_GT(Trail().LiveCount(), 0);
    bench.Frame(0.5f);
    EXPECT_EQ(Trail().LiveCount(), 0);
    const auto* trail = View().meleeTrailRight.Get();
    hero.Dispose();
    // The next hero on the same view object finds the trail there and makes no other.
    TestActor next;
    next.appearPath = "Appearance";
    next.Init();
    auto& view = *next.Appearance<GamePlay::PlayerAppear>();
    view.Setup(&cfg);
    EXPECT_EQ(view.meleeTrailRight.Get(), trail);
    next.Dispose();
    hero.Init();
}

// Footsteps and strikes emit the asked number of motes at the asked scale; a reset clears them.
TEST_F(HeroTrails, DustIsEmittedByQuantityAtItsScaleAndClearedByAReset)
{
    ASSERT_NE(View().dustTrail.Get(), nullptr);
    EXPECT_EQ(View().dustTrail->GetGameObject().GetTransform().Parent(), View().mTransform());
    EXPECT_FLOAT_EQ(View().dustTrail->GetTransform().LocalPosition().z, -0.25f);
    bench.Frame();
    EXPECT_EQ(Dust().LiveCount(), 0);
    View().EmitDust(1, 1.0f);
    View().EmitDust(3, 2.0f);
    bench.Frame(0.01f);
    EXPECT_EQ(Dust().LiveCount(), 4);
    // The scale goes back to 1 once emitted.
    EXPECT_FLOAT_EQ(View().dustTrailMain()->startSizeMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(View().dustTrailMain()->startSpeedMultiplier, 1.0f);
    View().OnReset();
    EXPECT_EQ(Dust().LiveCount(), 0);
    // Without a level the dust keeps its colour.
    const auto before = View().dustTrailMain()->startColor;
    View().UpdateDustTrailColor();
    EXPECT_EQ(View().dustTrailMain()->startColor, before);
}

// Bursts keep their own size: a big step's mote is twice a small one's, and stays where it was
// emitted as the hero walks on.
TEST_F(HeroTrails, EachBurstKeepsTheScaleAndPlaceItWasEmittedWith)
{
    GamePlay::ParticleEmitter& dust = Dust();
    struct Extent
    {
        float width;
        float centre;
    };
    auto extent = [&]
    {
        dm::engine::render::BatchList batches;
        dust.Collect(batches);
        float lo = 1e9f, hi = -1e9f;
        for (const auto& b : batches)
        {
            for (const auto& v : b.vertices)
            {
                lo = std::min(lo, v.position.x);
                hi = std::max(hi, v.position.x);
            }
        }
        return Extent{hi - lo, (hi + lo) * 0.5f};
    };
    View().EmitDust(1, 1.0f);
    const Extent small = extent();
    dust.Play();
    View().EmitDust(1, 2.0f);
    const Extent big = extent();
    EXPECT_GT(small.width, 0.0f);
    EXPECT_NEAR(big.width, small.width * 2.0f, 1e-3f);
    View().mTransform()->SetPosition({5.0f, 0.0f, 0.0f});
    EXPECT_NEAR(extent().centre, big.centre, 1e-4f);
}

}  // namespace
}  // namespace battle_view_test