/*
 * Drives single alpha and scale fades, and a group of them, on the fixture's virtual clock and
 * checks value, active flag and completion events at chosen frames. Each test puts its nodes under
 * the fixture's canvas, starts a fade and then runs frames; the immediate variants are checked
 * without running any. Frame counts stand for time at 1/60 s per frame.
 */
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include "ui/render/Fade.h"
#include "ui/render/FadeGroup.h"

#include "tests/ui/support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using FadeTest = WidgetFixture;

TEST_F(FadeTest, ADefaultAlphaFadeComesInAndGoesOutInAFifteenthOfASecondEach)
{
    auto& go = Node("alpha");
    auto& fade = go.AddComponent<FadeAlpha>();
    std::vector<std::string> events;
    fade.onFadeInComplete.AddListener([&] { events.emplace_back("in"); });
    fade.onFadeOutComplete.AddListener([&] { events.emplace_back("out"); });
    go.SetActive(false);
    fade.FadeIn();
    EXPECT_TRUE(go.ActiveSelf()) << "switched on before the animation";
    EXPECT_TRUE(fade.isIn()) << "from the start";
    EXPECT_FLOAT_EQ(fade.canvasGroup()->alpha, 0.0f) << "reset to the faded-out value";
    // Four frames are 4/60 = 0.067 s and must land inside the fade; six more make 0.167 s, by
    // which time it must be over and its event raised.
    h->RunFrames(4);
    EXPECT_GT(fade.canvasGroup()->alpha, 0.0f);
    EXPECT_LT(fade.canvasGroup()->alpha, 1.0f);
    h->RunFrames(6);
    EXPECT_FLOAT_EQ(fade.canvasGroup()->alpha, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"in"}));
    fade.FadeOut();
    EXPECT_FALSE(fade.isIn());
    h->RunFrames(12);
    EXPECT_FLOAT_EQ(fade.canvasGroup()->alpha, 0.0f);
    EXPECT_FALSE(go.ActiveSelf()) << "off after the fade-out";
    EXPECT_EQ(events, (std::vector<std::string>{"in", "out"}));
}

TEST_F(FadeTest, SwitchesAndImmediateOperationsBehaveAsTheirFlagsSay)
{
    auto& go = Node("scale");
    auto& fade = go.AddComponent<FadeScale>();
    int ins = 0;
    int outs = 0;
    fade.onFadeInComplete.AddListener([&] { ++ins; });
    fade.onFadeOutComplete.AddListener([&] { ++outs; });

    fade.enableFadeIn = false;
    go.SetActive(false);
    fade.FadeIn();
    EXPECT_FALSE(go.ActiveSelf()) << "a fade that may not come in does nothing";
    EXPECT_EQ(ins, 0);

    fade.enableFadeIn = true;
    // The immediate form sets the end value and raises the event within the call, but unlike
    // FadeIn it leaves the active flag alone.
    fade.FadeInImmediately();
    EXPECT_FALSE(go.ActiveSelf()) << "not switched on";
    EXPECT_EQ(go.GetTransform().LocalScale(), (engine::scene::Vector3{1, 1, 1}));
    EXPECT_EQ(ins, 1);

    // Switched on by hand because the immediate fade-in left it off; otherwise the check that the
    // fade-out switches it off would prove nothing.
    go.SetActive(true);
    fade.FadeOutImmediately();
    EXPECT_FALSE(go.ActiveSelf());
    EXPECT_EQ(go.GetTransform().LocalScale(), (engine::scene::Vector3{0, 0, 0}));
    EXPECT_EQ(outs, 1);

    // The fade-out starts from where the value is (no reset by default).
    go.SetActive(true);
    // Half scale makes a jump back to full size visible, since that would show up as a larger
    // value after the first frame.
    go.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    fade.FadeOut();
    h->RunFrames(1);
    EXPECT_LT(go.GetTransform().LocalScale().x, 0.5f);
}

TEST_F(FadeTest, AnAutomaticFadeOutStartsBeforeTheFadeInEventAndNotWhenHidden)
{
    auto& go = Node("auto");
    auto& fade = go.AddComponent<FadeAlpha>();
    fade.autoFadeOut = true;
    bool outWhenInRaised = false;
    // The listener reads the state from inside the event: isIn already being false there means the
    // fade-out began first.
    fade.onFadeInComplete.AddListener([&] { outWhenInRaised = !fade.isIn(); });
    fade.FadeInImmediately();
    EXPECT_TRUE(outWhenInRaised);

    auto& parent = Node("hidden");
    auto& child = Node("child", {10, 10}, {}, &parent);
    auto& inner = child.AddComponent<FadeAlpha>();
    inner.autoFadeOut = true;
    // Only the parent is switched off, so the child's own flag stays on and the hierarchy state
    // must be what decides.
    parent.SetActive(false);
    inner.FadeInImmediately();
    EXPECT_TRUE(inner.isIn()) << "off in the hierarchy: no automatic fade-out";
}

TEST_F(FadeTest, GroupsCallBackOnceEveryMemberAbleToFadeThatWayHasFinished)
{
    auto& root = Node("group");
    auto& group = root.AddComponent<FadeGroup>();
    auto& a = root.AddComponent<FadeAlpha>();
    auto& b = Node("b", {10, 10}, {}, &root).AddComponent<FadeAlpha>();
    auto& c = Node("c", {10, 10}, {}, &root).AddComponent<FadeScale>();
    c.enableFadeIn = false;
    // 0.3 s is 18 frames: after 12 the root's fade is done and this one is not, after 24 both are.
    // The scale fade is barred from coming in and must not hold the callback back.
    b.fadeInDuration = 0.3f;
    EXPECT_FALSE(group.hasIn());
    EXPECT_FALSE(group.hasOut()) << "both false for an empty group";
    int called = 0;
    group.FadeIn([&] { ++called; });
    // The group was empty until FadeIn, which collected the fade on its own object as well as
    // those on the children.
    EXPECT_EQ(group.m_fades.size(), 3u);
    h->RunFrames(12);
    EXPECT_EQ(called, 0) << "one of the two able members is still fading";
    h->RunFrames(12);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(group.hasIn());
    EXPECT_TRUE(group.hasOut()) << "the member that may not come in is still out";
    (void)a;

    // No member able: the callback waits, and an immediate fade-in clears it.
    a.enableFadeIn = false;
    b.enableFadeIn = false;
    group.FadeIn([&] { ++called; });
    group.FadeInImmediately();
    // Half a second, long enough for a callback that was still waiting to show itself.
    h->RunFrames(30);
    EXPECT_EQ(called, 1);

    group.HideImmidiately();
    EXPECT_FALSE(root.ActiveSelf());
    EXPECT_TRUE(b.isIn()) << "the members are left as they are";
}

}  // namespace
}  // namespace dm::tests
