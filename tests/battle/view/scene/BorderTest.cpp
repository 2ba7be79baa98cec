/*
 * Steps an arena border for sixty frames with no players and checks that its alpha never falls,
 * never passes the far value and finally reaches it.
 */
#include "battle/view/scene/Border.h"

#include <gtest/gtest.h>

#include <vector>

namespace battle_view_test
{
namespace
{

using GamePlay::Border;

TEST(ArenaBorder, WithoutPlayersItEasesFromItsFaintStartToTheFarAlphaWithoutOvershooting)
{
    Border border;
    EXPECT_FLOAT_EQ(border.currentAlpha, 0.07f);
    const std::vector<GamePlay::Actor*> nobody;
    float last = border.currentAlpha;
    for (int frame = 0; frame < 60; ++frame)
    {
        // Even frames pass an empty list and odd frames a null one, so both ways of having no
        // players must give the same fade.
        border.Step(nullptr, frame % 2 == 0 ? &nobody : nullptr, 1.0f / 30.0f);
        EXPECT_EQ(border.playersNearEdge, 0);
        EXPECT_FLOAT_EQ(border.targetAlpha, Border::kFar);
        EXPECT_GE(border.currentAlpha, last);
        EXPECT_LE(border.currentAlpha, Border::kFar);
        last = border.currentAlpha;
    }
    EXPECT_NEAR(border.currentAlpha, Border::kFar, 0.001f);
    border.Step(nullptr, nullptr, 10.0f);  // a long frame lands on the target, never past it
    EXPECT_FLOAT_EQ(border.currentAlpha, Border::kFar);
}

}  // namespace
}  // namespace battle_view_test
