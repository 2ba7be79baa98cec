#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"

#include "battle/view/entity/PlayerAppear.h"

#include "tests/battle/view/support/ViewFixture.h"

#include <gtest/gtest.h>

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
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.timer);
        view.OutOfBound(Fixed::FromDouble(c.timer), Fixed::FromDouble(c.progress));
        EXPECT_TRUE(arrow->GetGameObject().ActiveSelf());
        EXPECT_NEAR(arrow->color.a, c.alpha, 1e-4f);
    }
    const float held = arrow->color.a;
    view.OutOfBound(Fixed::FromDouble(2.5), Fixed::One());
    EXPECT_EQ(arrow->color.a, held);
    view.StopOutOfBound();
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

}  // namespace
}  // namespace battle_view_test
