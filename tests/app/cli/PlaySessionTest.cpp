/*
 * Checks how a HUD laid out in its own pixels is placed in a window of another size. HudFit::Of
 * takes both sizes, Apply moves the HUD's part of a draw list into the window, and ToHud takes a
 * window point back to HUD pixels. Each case runs both directions, so drawing and pointer input
 * must agree on one scale and one pair of margins.
 */
#include "engine/render/DrawList.h"

#include "app/cli/PlaySession.h"

#include <gtest/gtest.h>

namespace dm::app
{
namespace
{

// The scale is the smaller of the two size ratios and the spare room is halved. "Wider" has ratios
// 2 and 1, so the HUD keeps its 960 pixels and the other 960 leave 480 on each side: left 480,
// right 1440. "Smaller" scales by 64/480, giving a height of 42.6667 and margins of 2.6667.
struct FitCase
{
    const char* name;
    int hudWidth;
    int hudHeight;
    int width;
    int height;
    // Where the HUD's bottom-left and top-right corners land in the window.
    float left;
    // Bottom is less than top: y grows upwards.
    float bottom;
    float right;
    float top;
};

class HudFitCases : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(HudFitCases, TheHudFitsTheWindowEvenlyCentredAndPointersLandWhereItWasDrawn)
{
    const FitCase& c = GetParam();
    const HudFit fit = HudFit::Of(c.hudWidth, c.hudHeight, c.width, c.height);

    engine::render::DrawList list;
    list.Add({.source = "battle"}).vertices = {{.position = {5.0f, 7.0f, 0.0f}}};
    auto& hud = list.Add({.source = "hud"});
    hud.vertices = {{.position = {0.0f, 0.0f, 0.0f}},
                    {.position = {static_cast<float>(c.hudWidth), static_cast<float>(c.hudHeight), 0.0f}}};
    hud.clip =
        engine::render::Rect{0.0f, 0.0f, static_cast<float>(c.hudWidth), static_cast<float>(c.hudHeight)};
    // The 1 is the index of the first item to move, so the battle's item at 0 is left alone.
    fit.Apply(list, 1);

    const auto& items = list.Items();
    // What was drawn before the HUD stays where it was.
    EXPECT_FLOAT_EQ(items[0].vertices[0].position.x, 5.0f);
    EXPECT_FLOAT_EQ(items[0].vertices[0].position.y, 7.0f);
    const auto& low = items[1].vertices[0].position;
    const auto& high = items[1].vertices[1].position;
    EXPECT_NEAR(low.x, c.left, 1e-3f);
    EXPECT_NEAR(low.y, c.bottom, 1e-3f);
    EXPECT_NEAR(high.x, c.right, 1e-3f);
    EXPECT_NEAR(high.y, c.top, 1e-3f);
    // The clip must move with the vertices, or it would cut the HUD at its old place.
    ASSERT_TRUE(items[1].clip.has_value());
    EXPECT_NEAR(items[1].clip->x, c.left, 1e-3f);
    EXPECT_NEAR(items[1].clip->width, c.right - c.left, 1e-3f);
    EXPECT_NEAR(items[1].clip->height, c.top - c.bottom, 1e-3f);

    // A press where the HUD's top-right corner was drawn is the corner in the HUD's own pixels.
    const auto corner = fit.ToHud(high.x, high.y);
    // The tolerance is wider than above because going back divides by the scale: in "OnePixel" a
    // window error grows 960 times.
    EXPECT_NEAR(corner.x, static_cast<float>(c.hudWidth), 1e-2f);
    EXPECT_NEAR(corner.y, static_cast<float>(c.hudHeight), 1e-2f);
    const auto middle = fit.ToHud(static_cast<float>(c.width) / 2.0f, static_cast<float>(c.height) / 2.0f);
    EXPECT_NEAR(middle.x, static_cast<float>(c.hudWidth) / 2.0f, 1e-2f);
    EXPECT_NEAR(middle.y, static_cast<float>(c.hudHeight) / 2.0f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    PlaySession, HudFitCases,
    ::testing::Values(FitCase{"SameSize", 960, 540, 960, 540, 0.0f, 0.0f, 960.0f, 540.0f},
                      FitCase{"Wider", 960, 540, 1920, 540, 480.0f, 0.0f, 1440.0f, 540.0f},
                      FitCase{"Taller", 960, 540, 960, 1080, 0.0f, 270.0f, 960.0f, 810.0f},
                      FitCase{"Twice", 480, 320, 960, 640, 0.0f, 0.0f, 960.0f, 640.0f},
                      FitCase{"Smaller", 480, 320, 64, 48, 0.0f, 2.6667f, 64.0f, 45.3333f},
                      FitCase{"OnePixel", 960, 540, 1, 1, 0.0f, 0.21875f, 1.0f, 0.78125f}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace dm::app
