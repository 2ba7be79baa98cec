/*
 * Checks a full-screen circular wipe by reading its progress, its material values and its active
 * state. Some tests set the progress directly; the timing test runs the closing and opening
 * routines frame by frame through the Run helper, which records the progress after each frame.
 * Closing goes from 0 to 1 and leaves the object on, while opening goes back to 0 and switches it
 * off, so a second closing needs the object switched on first.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

#include "ui/widgets/UICircleWipe.h"

#include "tests/ui/support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace dm::tests
{
namespace
{

class CircleWipeTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // The routines run on another object, as the battle presentation runs them on its own.
        host = &Node("host", {1, 1});
        auto& go = Node("wipe", {1920, 1080});
        go.AddComponent<engine::ui::Image>().color = {0, 0, 0, 1};
        wipe = &go.AddComponent<UICircleWipe>();
        h->RunFrames(1);
    }

    // Frames (of 1/fps s) until the routine ends, and the progress after each.
    std::vector<float> Run(engine::loop::Routine routine, double fps)
    {
        // The host owns the routine because it stays active, whereas the wipe's object is switched
        // off by the end of the opening.
        auto id =
            h->Loop().Coroutines().Start(std::move(routine), host->GetComponent<engine::ui::RectTransform>());
        std::vector<float> seen{wipe->progress};  // what the frame it started in shows
        // The limit of 1000 entries turns a routine that does not end into a failed check instead
        // of a hang.
        while (h->Loop().Coroutines().IsRunning(id) && seen.size() < 1000)
        {
            h->RunFrames(1, 1.0 / fps);
            seen.push_back(wipe->progress);
        }
        return seen;
    }

    engine::scene::GameObject* host = nullptr;
    UICircleWipe* wipe = nullptr;
};

TEST_F(CircleWipeTest, ProgressIsClampedAndTheRadiusShrinksWithIt)
{
    struct Case
    {
        float set;
        float progress;
        float radius;  ///< of the 1920-pixel-wide safe area
    };
    // The radius is 1920 times one minus the clamped progress: 0.25 gives 1920 * 0.75 = 1440,
    // while 1.5 is clamped to 1 and gives 0.
    for (const Case& c : std::vector<Case>{{-0.5f, 0, 1920}, {0.25f, 0.25f, 1440}, {1.5f, 1, 0}})
    {
        wipe->SetProgress(c.set);
        EXPECT_FLOAT_EQ(wipe->progress, c.progress);
        EXPECT_FLOAT_EQ(wipe->image->material->GetFloat("_Silder").value(), c.radius);
    }
    EXPECT_EQ(wipe->image->color, (engine::render::Color{0, 0, 0, 1})) << "no colour change unless asked";
    wipe->changeColor = true;
    wipe->startColor = {0, 0, 0, 0};
    wipe->endColor = {0, 0, 0, 1};
    wipe->SetProgress(0.5f);
    // Halfway between the alpha of startColor, 0, and that of endColor, 1.
    EXPECT_FLOAT_EQ(wipe->image->color.a, 0.5f);
}

TEST_F(CircleWipeTest, TheFocusIsMeasuredFromTheScreensCentre)
{
    wipe->SetFocusPosition({960, 540});
    wipe->SetProgress(0.5f);
    const auto centre = wipe->image->material->GetVector("_Center").value();
    EXPECT_EQ(centre[0], 0.0f);
    EXPECT_EQ(centre[1], 0.0f);
    wipe->SetFocusPosition({1060, 500});
    // Brings the moved focus into the material with the progress left at 0.5. The x value is 1060
    // - 960 = 100.
    wipe->UpdateShader();
    EXPECT_EQ(wipe->image->material->GetVector("_Center").value()[0], 100.0f);
}

TEST_F(CircleWipeTest, ClosingTakesItsTimeOnRealTimeAndStaysClosed)
{
    // With the time scale at 0 a wipe that counted scaled time would not advance, and Run would
    // stop at its limit.
    h->Loop().SetTimeScale(0.0f);
    const auto closing = Run(wipe->IE_TransitionIn({}), 30.0);
    ASSERT_FALSE(closing.empty());
    EXPECT_FLOAT_EQ(closing.front(), 0.0f) << "one frame at progress 0";
    // About 30 frames at 30 fps plus the entry taken at the start, so the default closing lasts
    // about a second. The tolerance allows for one frame more or less at the ends.
    EXPECT_NEAR(static_cast<double>(closing.size()), 31.0, 1.0);
    EXPECT_FLOAT_EQ(closing.back(), 1.0f);
    EXPECT_TRUE(wipe->GetGameObject().ActiveSelf()) << "the closed wipe covers the screen";

    const auto opening = Run(wipe->IE_TransitionOut(), 30.0);
    EXPECT_FLOAT_EQ(opening.back(), 0.0f);
    EXPECT_FALSE(wipe->GetGameObject().ActiveSelf());

    wipe->GetGameObject().SetActive(true);
    wipe->wipeInTime = 0.0f;
    const auto instant = Run(wipe->IE_TransitionIn({}), 30.0);
    EXPECT_LE(instant.size(), 3u) << "a duration of 0 jumps to the end";
    EXPECT_FLOAT_EQ(wipe->progress, 1.0f);
    // Reset switches the object off but leaves the progress where it was, here at 1.
    wipe->Reset();
    EXPECT_FLOAT_EQ(wipe->progress, 1.0f);
    EXPECT_FALSE(wipe->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace dm::tests
