/*
 * Follows a scene from InitScene through Appear to OnQuit and checks when its two completion
 * events are published. Without a transition they come at once; with one, the scene waits until
 * the transition calls its completion action. The fixture records both events from the
 * process-wide bus, and the held transition lets a test decide when an effect ends.
 */
#include "engine/platform/LogEntry.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/flow/BaseScene.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Quillmere::Core::Action;
using Quillmere::Core::BaseScene;
using Quillmere::Core::BaseSimpleInit;
using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;
using Quillmere::Core::SceneTransition;
using Quillmere::Define::EventDefine;
using Quillmere::Define::SceneType;

struct Scene : BaseScene
{
};

// Holds its completion until the test ends the effect.
struct HeldTransition : SceneTransition
{
    int ended = 0;
    // Counts how often the transition is ended, then leaves the real clean-up to the base class.
    void Destory() override
    {
        ++ended;
        SceneTransition::Destory();
    }
    // Plays the end of the effect. The action is copied before the call because completing also
    // ends this transition, so the running action must not depend on the member.
    void Finish()
    {
        const Action done = completeAction;
        done();
    }
};

class BaseSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before anything else, so the scenes' own log lines don't disturb the tests.
        capture.SilenceAll();
        for (auto key : {EventDefine::SCENEAPPEARCOMPLETE, EventDefine::SCENEDISAPPEARCOMPLETE})
        {
            EventsManager::Subscrib(key, handler);
        }
    }
    // The keys are the real, shared ones, so a handler left behind would write into a destroyed
    // fixture when another test publishes them.
    void TearDown() override
    {
        for (auto key : {EventDefine::SCENEAPPEARCOMPLETE, EventDefine::SCENEDISAPPEARCOMPLETE})
        {
            EventsManager::UnSubscrib(key, handler);
        }
    }

    std::vector<std::string> events;
    // One stored handler serves both SetUp and TearDown, as unsubscribing needs an equal one.
    EventsManager::EventHandler handler =
        EventsManager::EventHandler::From(this, [this](EventData& ev) { events.push_back(ev.type); });
    dm::tests::LogCapture capture;
};

TEST_F(BaseSceneTest, WithoutTransitionsAppearAndQuitPublishAtOnce)
{
    Scene scene;
    Scene before;
    scene.InitScene(&before);
    EXPECT_EQ(scene.initState, BaseSimpleInit::ONENTER);
    EXPECT_EQ(scene.preScene, &before);
    scene.Appear();
    EXPECT_TRUE(scene.IsPostEnter());
    scene.OnQuit();
    EXPECT_EQ(scene.initState, BaseSimpleInit::NO_INIT);
    EXPECT_EQ(events, (std::vector<std::string>{"SceneAppearComplete", "SceneDisAppearComplete"}));
}

TEST_F(BaseSceneTest, TransitionsHoldTheEventsUntilTheirEffectEnds)
{
    Scene scene;
    // Comes before the transitions are set, since the scene hands its type to them at that moment.
    scene.setSceneindex(SceneType::Battle);
    auto appear = std::make_shared<HeldTransition>();
    auto disappear = std::make_shared<HeldTransition>();
    scene.SetAppearTransition(appear);
    scene.SetDisappearTransition(disappear);
    EXPECT_EQ(appear->sceneType, SceneType::Battle);

    scene.InitScene(nullptr);
    scene.Appear();
    EXPECT_TRUE(events.empty());
    appear->Finish();
    EXPECT_EQ(events, std::vector<std::string>{"SceneAppearComplete"});

    scene.OnQuit();
    // Leaving has begun but isn't finished. Without a transition the state would already be
    // NO_INIT here.
    EXPECT_EQ(scene.initState, BaseSimpleInit::ONQUIT);
    disappear->Finish();
    EXPECT_EQ(events, (std::vector<std::string>{"SceneAppearComplete", "SceneDisAppearComplete"}));
    EXPECT_EQ(appear->ended, 1);
    EXPECT_EQ(disappear->ended, 1);
    // Ending the transition also clears the scene type it was given.
    EXPECT_EQ(disappear->sceneType, SceneType::None);
}

TEST_F(BaseSceneTest, InitSceneOnAnEnteredSceneOnlyWritesTheDebugLine)
{
    Scene scene;
    scene.InitScene(nullptr);
    scene.Appear();
    scene.InitScene(nullptr);
    // A second InitScene doesn't start over at ONENTER.
    EXPECT_EQ(scene.initState, BaseSimpleInit::POSTENTER);
    EXPECT_TRUE(capture.Contains(dm::engine::platform::LogType::Log, "InitScene initState 4"));
}

TEST_F(BaseSceneTest, ReplacingATransitionEndsTheOldOne)
{
    Scene scene;
    scene.setSceneindex(SceneType::Home);
    auto first = std::make_shared<HeldTransition>();
    auto second = std::make_shared<HeldTransition>();
    scene.SetAppearTransition(first);
    scene.SetAppearTransition(second);
    EXPECT_EQ(first->ended, 1);
    EXPECT_EQ(second->sceneType, SceneType::Home);
    // Null is accepted and just ends the transition in place.
    scene.SetAppearTransition(nullptr);
    EXPECT_EQ(second->ended, 1);
}

}  // namespace
