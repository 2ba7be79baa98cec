/*
 * Checks how a panel clip is sampled from its keys, then how it plays on a panel built from JSON.
 * Playback is stepped by hand where exact values matter and by the frame loop where only the
 * automatic start does. Panels come from Parse with a built scale of 2, so a clip that replaced
 * the scale instead of multiplying it would be caught.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PanelLoader.h"
#include "engine/ui/WidgetRegistry.h"

#include "ui/render/FadeWidgets.h"
#include "ui/render/PanelAnimation.h"

#include "tests/ui/support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace dm::tests
{
namespace
{

using Quillmere::UI::PanelAnimation;

class PanelAnimationTest : public WidgetFixture
{
protected:
    // Wraps a comma-separated list of widget objects, given without brackets, into a one-node
    // panel under the canvas. The registry is local and lives only as long as this call, as does
    // the loader that points to it.
    engine::ui::PanelLoad Parse(const std::string& widgets)
    {
        engine::ui::WidgetRegistry registry;
        Quillmere::UI::RegisterFadeWidgets(registry);
        engine::ui::PanelLoader loader(h->World(), {{}, nullptr, nullptr, &registry});
        return loader.Parse(R"({"name": "panel", "scale": [2, 2], "widgets": [)" + widgets + "]}",
                            "anim.json", &canvas->GetTransform());
    }
};

// A pulse of 1 -> 1.2 -> 1 over a second, on a looping clip and on a one-shot one.
TEST_F(PanelAnimationTest, KeysAreSampledLinearlyWrappedOnALoopAndHeldAtTheEndOfAOneShot)
{
    PanelAnimation a;
    // A key is time, scale, alpha. At 0.25 the sample is halfway between the first two keys: scale
    // 1 + 0.5 * 0.2 = 1.1 and alpha 0.75. On a loop 1.25 wraps to 0.25 and gives the same; a
    // one-shot holds the last key.
    a.keys = {{0.0f, 1.0f, 1.0f}, {0.5f, 1.2f, 0.5f}, {1.0f, 1.0f, 1.0f}};
    struct Case
    {
        bool loop;
        float t;
        float scale;
        float alpha;
    };
    for (const Case& c :
         {Case{true, 0.25f, 1.1f, 0.75f}, Case{true, 0.5f, 1.2f, 0.5f}, Case{true, 1.25f, 1.1f, 0.75f},
          Case{false, 1.25f, 1.0f, 1.0f}, Case{false, 0.75f, 1.1f, 0.75f}})
    {
        SCOPED_TRACE(std::to_string(c.t) + (c.loop ? " loop" : " once"));
        a.loop = c.loop;
        const auto k = a.Sample(c.t);
        EXPECT_NEAR(k.scale, c.scale, 1e-5);
        EXPECT_NEAR(k.alpha, c.alpha, 1e-5);
    }
}

TEST_F(PanelAnimationTest, APanelAnimationPlaysOverItsBuiltScaleAndStopsBackAtRest)
{
    auto load =
        Parse(R"({"kind": "CanvasGroup"}, {"kind": "Animation", "keys": [0, 1, 1, 0.5, 1.5, 0.4, 1, 1, 1]})");
    // The streamed text is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(load.errors.empty()) << load.errors.front();
    ASSERT_NE(load.root, nullptr);
    auto* anim = load.root->GetComponent<PanelAnimation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_FALSE(anim->IsPlaying()) << "waits for its window without \"play\"";
    anim->Play();
    // Lands on the middle key: 2 * 1.5 = 3 for the scale, 0.4 for the alpha.
    anim->Step(0.5f);
    EXPECT_NEAR(load.root->GetTransform().LocalScale().x, 3.0f, 1e-4) << "the built scale times the key";
    EXPECT_NEAR(load.root->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.4f, 1e-5);
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_NEAR(load.root->GetTransform().LocalScale().x, 2.0f, 1e-5) << "back at rest, not frozen mid-pulse";
    EXPECT_FLOAT_EQ(load.root->GetComponent<engine::ui::CanvasGroup>()->alpha, 1.0f);
    // A second Play while playing restarts the clip without taking the pulsed scale as its rest.
    anim->Play();
    anim->Step(0.5f);
    // The root stands at 3 here, so a rest scale read again now would make Stop leave 3 instead of
    // 2.
    anim->Play();
    anim->Step(0.5f);
    anim->Stop();
    EXPECT_NEAR(load.root->GetTransform().LocalScale().x, 2.0f, 1e-5);
}

TEST_F(PanelAnimationTest, BadKeysAreNamedAndAutoPlayStartsOnceThePanelStands)
{
    // The first list is too short for one key of three numbers; in the second the times run
    // backwards, from 0.5 to 0.2.
    for (const char* bad : {R"({"kind": "Animation", "keys": [0, 1]})",
                            R"({"kind": "Animation", "keys": [0.5, 1, 1, 0.2, 1, 1]})"})
    {
        SCOPED_TRACE(bad);
        auto load = Parse(bad);
        ASSERT_EQ(load.errors.size(), 1U);
        EXPECT_NE(load.errors[0].find("keys"), std::string::npos) << load.errors[0];
    }
    auto load = Parse(R"({"kind": "Animation", "play": true, "keys": [0, 1, 1, 1, 2, 1]})");
    ASSERT_TRUE(load.errors.empty());
    EXPECT_TRUE(load.root->GetComponent<PanelAnimation>()->IsPlaying());
    // Ten frames are about 0.167 s of a clip that doubles the scale in one second, so the root
    // should be near 2.33.
    h->RunFrames(10);
    EXPECT_GT(load.root->GetTransform().LocalScale().x, 2.0f) << "stepped by the frames";
}

}  // namespace
}  // namespace dm::tests
