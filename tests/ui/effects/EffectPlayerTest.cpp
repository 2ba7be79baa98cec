/*
 * Drives effects through a small scene world and checks when their parts show, when they end and
 * how their instances are reused. The fixture parses three JSON templates and offers them through
 * an EffectSource whose load and copy functions count their calls. Some tests play the
 * ParticlePlayData of an instance directly and only step Frame(); the player tests step Frame()
 * and then Tick(), because the player finishes and parks effects in its own tick. The remaining
 * tests cover sorting orders, mask clipping and the refusal of bad play data.
 */
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include "ui/effects/EffectOrder.h"
#include "ui/effects/EffectPlayer.h"
#include "ui/effects/ParticlePlayData.h"
#include "ui/effects/PlayDataFields.h"
#include "ui/effects/SubPlayer.h"
#include "ui/text/GraphicsUtil.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui_effects_test
{
namespace
{

using dm::engine::platform::LogType;
using dm::engine::render::Material;
using dm::engine::render::SpriteRenderer;
using dm::engine::render::TrailRenderer;
using dm::engine::scene::ComponentRegistry;
using dm::engine::scene::GameObject;
using dm::engine::scene::Instantiator;
using dm::engine::scene::LoadError;
using dm::engine::scene::Template;
using dm::engine::scene::World;
using Quillmere::Tool::EffectOrder;
using Quillmere::Tool::EffectPlayer;
using Quillmere::Tool::EffectPojo;
using Quillmere::Tool::EffectSource;
using Quillmere::Tool::ParticlePlayData;
using Quillmere::Tool::SubPlayer;
using Quillmere::Tool::SubPojo;

// Stands for an emitter's particle renderer: counts its enables and the time it was simulated for.
class SteppedParticles : public dm::engine::scene::Component, public dm::engine::render::IParticleSimulation
{
public:
    int enables = 0;
    float simulated = 0.0f;
    void Simulate(float seconds, bool restart) override
    {
        // A restart replaces the total and a plain step adds to it: 0.3 with restart and then 0.1
        // without gives 0.4.
        simulated = restart ? seconds : simulated + seconds;
    }

protected:
    void OnEnable() override { ++enables; }
};

// The templates name their components by these strings, so each type used in the JSON has to be
// registered here. SpriteRenderer also needs its sortingOrder field bound, since the JSON sets it
// to 7 and later checks read that value back.
ComponentRegistry Registry()
{
    ComponentRegistry registry;
    registry.Register<SteppedParticles>("SteppedParticles");
    registry.Register<dm::engine::render::ParticleSystem>("ParticleSystem");
    registry.Register<dm::engine::render::Animator>("Animator");
    registry.Register<SpriteRenderer>("SpriteRenderer").Field("sortingOrder", &SpriteRenderer::sortingOrder);
    registry.Register<TrailRenderer>("TrailRenderer");
    Quillmere::Tool::RegisterParticlePlayData(registry);
    return registry;
}

// An effect of one second: a spark shown at once, a flash shown after half a second, two sprites at
// offsets 0 and 2, a trail.
const char* const kSpark = R"({
  "name": "Spark",
  "components": [{"type": "ParticlePlayData", "time_max": 1.0, "delays": [0, 0.5], "gos": ["Burst", "Flash"],
                  "particleSystems": ["Burst"], "animators": [""], "renders": ["Burst", "Flash"],
                  "renderOrders": [0, 2], "trailRenders": ["Tail"]},
                 {"type": "Animator"}],
  "children": [
    {"name": "Burst", "components": [{"type": "ParticleSystem"}, {"type": "SteppedParticles"},
                                     {"type": "SpriteRenderer", "sortingOrder": 7}]},
    {"name": "Flash", "components": [{"type": "SpriteRenderer", "sortingOrder": 7}]},
    {"name": "Tail", "components": [{"type": "TrailRenderer"}]}
  ]
})";

// Has no ParticlePlayData, so a player gets an instance it cannot time.
const char* const kBare = R"({"name": "Bare"})";
// Has play data but sets no time_max, so nothing says when it ends.
const char* const kEndless = R"({"name": "Endless", "components": [{"type": "ParticlePlayData"}]})";

// Members are built in the order they are declared, before the constructor body runs, so the
// registry, world and template map exist when the body fills them. The two source functions
// capture `this` and use those members on each call, so the source must not outlive the fixture.
class Effects : public ::testing::Test
{
protected:
    Effects()
    {
        log.SilenceAll();
        for (const auto& [path, text] : std::map<std::string, const char*>{
                 {"Fx/Spark", kSpark}, {"Fx/Bare", kBare}, {"Fx/Endless", kEndless}})
        {
            LoadError error;
            auto t = Template::Parse(text, path, error);
            EXPECT_TRUE(t.has_value()) << error.Describe();
            templates.emplace(path, std::move(*t));
        }
        // Counts each request, also one for an unknown path, which gets null. The returned pointer
        // stays good for the whole test: map nodes do not move, and nothing is added after the
        // constructor.
        source.load = [this](std::string_view path) -> const Template*
        {
            ++loads;
            auto it = templates.find(std::string(path));
            return it == templates.end() ? nullptr : &it->second;
        };
        // Makes a new root object in the world on each call, so `copies` tells a fresh instance
        // from one taken out of the pool. The load error is dropped; the caller sees only the
        // returned pointer.
        source.copy = [this](const Template& t, std::string_view) -> GameObject*
        {
            ++copies;
            LoadError error;
            return Instantiator(world, registry).Instantiate(t, nullptr, error);
        };
        parent = &world.CreateGameObject({.name = "Window"});
        // An unusual layer, so a test can see that a played instance takes over its parent's.
        parent->SetLayer(5);
    }
    // One frame of `dt` seconds of game time (and of real time).
    void Frame(float dt)
    {
        // Only deltaTime is scaled. With timeScale 0, Frame(0.3f) gives a deltaTime of 0 while the
        // real clock still moves on by 0.3, which the real-time test relies on. Destroyed objects
        // are flushed last, after the updates of the frame have run.
        auto& time = world.MutableTime();
        time.deltaTime = dt * time.timeScale;
        time.realtimeSinceStartup += static_cast<double>(dt);
        world.RunStarts();
        world.RunUpdate();
        world.FlushDestroyed();
    }

    dm::tests::LogCapture log;
    ComponentRegistry registry = Registry();
    World world;
    std::map<std::string, Template> templates;
    EffectSource source;
    int loads = 0;
    int copies = 0;
    GameObject* parent = nullptr;
};

TEST_F(Effects, DelayedPartsShowOnTimeAndOneSpeedReachesEveryPart)
{
    GameObject* fx = source.copy(templates.at("Fx/Spark"), "Fx/Spark");
    ASSERT_NE(fx, nullptr);
    auto* data = fx->GetComponent<ParticlePlayData>();
    ASSERT_NE(data, nullptr);
    GameObject* burst = &(fx->GetTransform().Find("Burst")->GetGameObject());
    GameObject* flash = &(fx->GetTransform().Find("Flash")->GetGameObject());
    EXPECT_FALSE(flash->ActiveSelf());  // hidden until its delay has passed
    data->Play();
    Frame(0.1f);
    EXPECT_TRUE(burst->ActiveSelf());  // a delay of 0 shows at the first frame
    EXPECT_FALSE(flash->ActiveSelf());
    // Of Flash's delay of 0.5, the first frame left 0.4 and this one leaves 0.1; the 0.2 of the
    // next frame uses up the rest.
    Frame(0.3f);
    Frame(0.2f);
    EXPECT_FALSE(flash->ActiveSelf());  // counted down to 0 now, shown the frame after
    Frame(0.01f);
    EXPECT_TRUE(flash->ActiveSelf());
    // Once a part is shown, its countdown slot holds this mark in place of a time. Slot 1 belongs
    // to Flash, the second entry of `gos`.
    EXPECT_EQ(data->pdelay[1], ParticlePlayData::kShown);

    data->SetPlaySpeed(2.0f);
    EXPECT_FLOAT_EQ(burst->GetComponent<dm::engine::render::ParticleSystem>()->main.simulationSpeed, 2.0f);
    EXPECT_FLOAT_EQ(fx->GetComponent<dm::engine::render::Animator>()->speed, 2.0f);
    // Speed 0: the delays stand still, the parts keep the speed they had.
    data->Play();
    data->SetPlaySpeed(0.0f);
    // The second Play() hid Flash again and restarted its delay. A whole second is twice that
    // delay, so Flash staying hidden shows that speed 0 stops the countdown.
    Frame(1.0f);
    EXPECT_FALSE(flash->ActiveSelf());
    // The emitter does take the new speed: 0 replaces the 2 set above.
    EXPECT_FLOAT_EQ(burst->GetComponent<dm::engine::render::ParticleSystem>()->main.simulationSpeed, 0.0f);
}

// Stop() deactivates the root object and disables the trail renderer as well; Play() has to undo
// both, or a replayed effect would come back without its trail.
TEST_F(Effects, StopClearsTheTrailsAndAReplayHidesAndShowsThePlayingEffect)
{
    GameObject* fx = source.copy(templates.at("Fx/Spark"), "Fx/Spark");
    auto* data = fx->GetComponent<ParticlePlayData>();
    auto* tail = fx->GetTransform().Find("Tail")->GetGameObject().GetComponent<TrailRenderer>();
    data->Play();
    EXPECT_TRUE(data->IsPlaying());
    data->Stop();
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_FALSE(tail->Enabled());
    data->Play();
    EXPECT_TRUE(fx->ActiveSelf());
    EXPECT_TRUE(tail->Enabled());
    // A forced replay goes through inactive, so its parts start again; a plain one leaves them be.
    auto* particles = fx->GetTransform().Find("Burst")->GetGameObject().GetComponent<SteppedParticles>();
    // The earlier plays have already enabled the emitter, so the checks compare with this count
    // and not with a fixed number.
    const int enables = particles->enables;
    data->Play();
    EXPECT_EQ(particles->enables, enables);
    data->Play(true);
    EXPECT_EQ(particles->enables, enables + 1);
}

TEST_F(Effects, OnRealTimeTheDelaysCountAndTheEmittersMoveWhileTheGameStandsStill)
{
    GameObject* fx = source.copy(templates.at("Fx/Spark"), "Fx/Spark");
    auto* data = fx->GetComponent<ParticlePlayData>();
    GameObject* flash = &(fx->GetTransform().Find("Flash")->GetGameObject());
    auto* particles = fx->GetTransform().Find("Burst")->GetGameObject().GetComponent<SteppedParticles>();
    world.MutableTime().timeScale = 0.0f;
    // The game clock is frozen by the line above, so from here only the real clock can move the
    // delays and the emitter.
    data->SetIgnoreTimeScale(true);
    data->Play();
    Frame(0.3f);
    EXPECT_NEAR(particles->simulated, 0.3f, 1e-4f);  // simulated from its start for the real time
    // Frames not counted (speed 0) add their real time to the next counted one.
    data->SetPlaySpeed(0.0f);
    Frame(0.3f);
    data->SetPlaySpeed(1.0f);
    // Flash has 0.2 of its delay left after the first frame. This frame counts 0.31, its own 0.01
    // and the 0.3 that passed at speed 0, which uses up the delay; the next frame then shows the
    // part.
    Frame(0.01f);
    Frame(0.01f);
    EXPECT_TRUE(flash->ActiveSelf());
}

TEST_F(Effects, AOneShotEffectPlayedOnItsOwnEndsAfterItsTimeAndALoopingOneDoesNot)
{
    struct Case
    {
        const char* what;
        bool loop;
        float speed;
        bool shownAfter;
    };
    // Spark lasts 1.0. The frames of 0.5 and 0.4 reach 0.9, so it is still shown, and the 0.2
    // after them makes 1.1, past the end. At half speed the same 1.1 counts as only 0.55, so that
    // one-shot is still running.
    for (const Case& c : {Case{"one shot", false, 1.0f, false}, Case{"looping", true, 1.0f, true},
                          Case{"one shot at half speed", false, 0.5f, true}})
    {
        SCOPED_TRACE(c.what);
        GameObject* fx = source.copy(templates.at("Fx/Spark"), "Fx/Spark");
        auto* data = fx->GetComponent<ParticlePlayData>();
        data->loop = c.loop;
        data->SetPlaySpeed(c.speed);
        data->Play();
        Frame(0.5f);
        Frame(0.4f);
        EXPECT_TRUE(fx->ActiveSelf()) << "shown for its whole time";
        Frame(0.2f);
        EXPECT_EQ(fx->ActiveSelf(), c.shownAfter);
        EXPECT_EQ(data->IsPlaying(), c.shownAfter);
        // Played again, it starts its time over.
        data->Play();
        Frame(0.5f);
        EXPECT_TRUE(fx->ActiveSelf());
        // Destroy() takes effect at the flush inside Frame(); a frame of 0 seconds clears this
        // instance before the next case without moving time.
        world.Destroy(*fx);
        Frame(0.0f);
    }
    // An effect without a time runs until stopped.
    GameObject* endless = source.copy(templates.at("Fx/Endless"), "Fx/Endless");
    endless->GetComponent<ParticlePlayData>()->Play();
    // Twenty frames of 0.5 are ten seconds, ten times the length of Spark.
    for (int i = 0; i < 20; ++i)
    {
        Frame(0.5f);
    }
    EXPECT_TRUE(endless->ActiveSelf());
}

TEST_F(Effects, APlayedEffectCompletesWithItsParamAndIsParkedForTheNextRequest)
{
    EffectPlayer player(source);
    player.Init();
    std::vector<std::string> done;
    // The last arguments are the callback's param, scale 2, no loop, sound id 7 and one repeat.
    // The checks below read the scale, the sound id and the param back.
    auto a = player.Play(
        "Fx/Spark", parent, [&](const std::string& p) { done.push_back(p); }, "first", 2.0f, false, 7, 1);
    ASSERT_NE(a->_go.Get(), nullptr);
    GameObject* instance = a->_go.Get();
    EXPECT_EQ(instance->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(instance->Layer(), 5);
    EXPECT_FLOAT_EQ(instance->GetTransform().LocalScale().x, 2.0f);
    EXPECT_EQ(a->_soundid, 7);
    for (int i = 0; i < 10; ++i)
    {
        Frame(0.1f);
        player.Tick();
    }
    // Ten frames of 0.1 make up Spark's time of 1.0, so the callback has run exactly once, with
    // the param of its request.
    EXPECT_EQ(done, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(instance->ActiveSelf());  // shown until the tick after completion
    Frame(0.1f);
    player.Tick();
    EXPECT_FALSE(instance->ActiveSelf());
    EXPECT_EQ(player.Playing(), 0u);
    // The next request of the path takes the parked copy; the template was loaded once.
    auto b = player.Play("Fx/Spark", parent);
    EXPECT_EQ(b->_go.Get(), instance);
    // Both counters still stand at 1: the second request neither loaded the template nor made a
    // copy.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(copies, 1);
    // Stopped twice, or in its completion frame: given back once; a stopped effect's callback is silent.
    player.Stop(b);
    // Were the instance given back twice, it would sit in the pool twice, and two later requests
    // could be handed the same object.
    player.Stop(b);
    player.Tick();
    EXPECT_EQ(player.gameObjectPool()->IdleCount("Fx/Spark"), 1u);
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(Effects, EveryPlayFormFillsTheRequestWithItsValuesAndTheDefaults)
{
    EffectPlayer player(source);
    player.Init();
    int called = 0;
    const EffectPojo::Complete done = [&](const std::string&) { ++called; };
    constexpr int none = EffectPojo::kNoOrder;
    struct Case
    {
        const char* form;
        EffectPlayer::Pojo pojo;
        float scale;
        bool loop;
        int soundid;
        int soundrepeat;
        int order;
        bool callback;
    };
    // The argument types choose the overload: after the parent, `4, 2` is a sound with its
    // repeats, while `2.0f` is a scale, so the float suffix matters. Left out, the scale is 1, the
    // loop is off, the sound and its repeats are 0 and the order is kNoOrder. The two forms that
    // take an order and a sound but no repeat count store a repeat of 1.
    const Case cases[] = {
        {"none", player.Play("Fx/Spark", parent), 1.0f, false, 0, 0, none, false},
        {"sound", player.Play("Fx/Spark", parent, 4, 2), 1.0f, false, 4, 2, none, false},
        {"scale", player.Play("Fx/Spark", parent, 2.0f), 2.0f, false, 0, 0, none, false},
        {"scale, sound", player.Play("Fx/Spark", parent, 2.0f, 4, 2), 2.0f, false, 4, 2, none, false},
        {"scale, loop, sound", player.Play("Fx/Spark", parent, 2.0f, true, 4, 2), 2.0f, true, 4, 2, none,
         false},
        {"complete, scale, loop", player.Play("Fx/Spark", parent, done, 2.0f, true), 2.0f, true, 0, 0, none,
         true},
        {"complete, param, scale, loop, sound", player.Play("Fx/Spark", parent, done, "p", 2.0f, true, 4, 2),
         2.0f, true, 4, 2, none, true},
        {"complete, scale, loop, order", player.Play("Fx/Spark", parent, done, 2.0f, true, 9), 2.0f, true, 0,
         0, 9, true},
        {"full", player.Play("Fx/Spark", parent, done, "p", 2.0f, true, 4, 2, 9), 2.0f, true, 4, 2, 9, true},
        {"order, sound, cookie", player.Play("Fx/Spark", parent, 9, 4, nullptr), 1.0f, false, 4, 1, 9, false},
        {"complete, scale, loop, order, sound", player.Play("Fx/Spark", parent, done, 2.0f, true, 9, 4), 2.0f,
         true, 4, 1, 9, true},
        {"braced callback", player.Play("Fx/Spark", parent, {}, 2.0f, true, 9), 2.0f, true, 0, 0, 9, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.form);
        ASSERT_NE(c.pojo, nullptr);
        EXPECT_FLOAT_EQ(c.pojo->_scale, c.scale);
        EXPECT_EQ(c.pojo->_loop, c.loop);
        EXPECT_EQ(c.pojo->_soundid, c.soundid);
        EXPECT_EQ(c.pojo->_soundrepeat, c.soundrepeat);
        EXPECT_EQ(c.pojo->_sortingOrder, c.order);
        EXPECT_EQ(static_cast<bool>(c.pojo->_complete), c.callback);
        ASSERT_NE(c.pojo->_go.Get(), nullptr);
        if (c.order != none)
        {
            // The first renderer has an offset of 0 and lands one above the requested order: 9
            // gives 10.
            EXPECT_EQ(c.pojo->pedata->renders[0]->sortingOrder, c.order + 1);
        }
    }
    // Tick() has not run since the plays, so no effect can have completed.
    EXPECT_EQ(called, 0);
    player.Destroy();
}

TEST_F(Effects, RequestsBeforeInitWaitAndStartTogetherWithTheFirstPlayAfterIt)
{
    EffectPlayer player(source);
    // The player is not initialised yet, so a request is only queued: the caller gets its record,
    // but no copy is made.
    auto first = player.Play("Fx/Spark", parent);
    auto second = player.Play("Fx/Spark", parent);
    EXPECT_EQ(player.Waiting(), 2u);
    EXPECT_EQ(copies, 0);
    // Stopping a waiting request makes no instance.
    player.Stop(second);
    EXPECT_EQ(player.Waiting(), 1u);
    player.Init();
    EXPECT_EQ(player.Waiting(), 1u);  // Init starts nothing by itself
    // This play starts the waiting first request along with itself, which makes two copies. The
    // stopped second request is gone from the queue and gets none.
    auto third = player.Play("Fx/Spark", parent);
    EXPECT_EQ(player.Waiting(), 0u);
    EXPECT_EQ(player.Playing(), 2u);
    EXPECT_EQ(copies, 2);
    player.Destroy();
    Frame(0.0f);
    EXPECT_EQ(player.Playing(), 0u);
    EXPECT_FALSE(player.isInited);
}

TEST_F(Effects, ASortingOrderPutsTheRenderersOverItAndBadEffectsAreLoggedAndNeverComplete)
{
    EffectPlayer player(source);
    player.Init();
    auto sorted = player.Play("Fx/Spark", parent, {}, 1.0f, false, 10);
    GameObject* fx = sorted->_go.Get();
    // A renderer's order is the requested order plus its own offset plus 1: 10 + 0 + 1 is 11, and
    // for the second 10 + 2 + 1 is 13. The authored 7 is replaced, not added to.
    EXPECT_EQ(sorted->pedata->renders[0]->sortingOrder, 11);
    EXPECT_EQ(sorted->pedata->renders[1]->sortingOrder, 13);
    // Without a sorting order the renderers keep their authored orders.
    auto plain = player.Play("Fx/Spark", parent);
    // The sorted effect is still playing, so this request needs a copy of its own, whose orders
    // nobody has changed.
    EXPECT_NE(plain->_go.Get(), fx);
    EXPECT_EQ(plain->pedata->renders[1]->sortingOrder, 7);

    // Both messages checked below contain this text.
    log.Expect(LogType::Error, "特效");
    auto bare = player.Play("Fx/Bare", parent);
    EXPECT_TRUE(log.Contains(LogType::Error, "特效没有添加 ParticleScaler 脚本 请检查:Fx/Bare"));
    auto endless = player.Play("Fx/Endless", parent);
    EXPECT_TRUE(log.Contains(LogType::Error, "播放特效时间错误:Fx/Endless"));
    // Empties the captured log, so the count after the looping play covers that play alone.
    log.Clear();
    auto looping = player.Play("Fx/Endless", parent, {}, 1.0f, true);
    EXPECT_EQ(log.Count(LogType::Error), 0u);  // a loop may have no duration
    auto missing = player.Play("Fx/None", parent);
    // An unknown path still returns a record. It has no instance, yet it stays on the playing list
    // and is one of the four counted below.
    EXPECT_EQ(missing->_go.Get(), nullptr);
    // Thirty frames of 0.1 are three seconds, well past Spark's one second, so whatever could
    // complete has done so.
    for (int i = 0; i < 30; ++i)
    {
        Frame(0.1f);
        player.Tick();
    }
    // The bare, endless, looping and missing ones are still on the list; the two sparks are done.
    EXPECT_EQ(player.Playing(), 4u);
    EXPECT_TRUE(bare->_go.Get()->ActiveSelf());
}

TEST_F(Effects, SandwichSortingPutsTheEffectBetweenTheCanvasAndItsOverlaysClippedToTheMask)
{
    GameObject* fx = source.copy(templates.at("Fx/Spark"), "Fx/Spark");
    auto* data = fx->GetComponent<ParticlePlayData>();
    data->renderOrders = {0, 2};
    // The template gives its renderers no material, and the render queues and clip values checked
    // below are read from one.
    for (const auto& r : data->renders)
    {
        r->SetSharedMaterial(std::make_shared<Material>("Add", "FX/Add"));
    }
    auto defaultUi = std::make_shared<Material>("UIDefault", "UI/Default");
    // uiDefaultMat is static and outlives this test, so its value is kept here and put back at the
    // end.
    const auto saved = Quillmere::Tool::GraphicsUtil::uiDefaultMat;
    Quillmere::Tool::GraphicsUtil::uiDefaultMat = defaultUi;
    GameObject& overlays = world.CreateGameObject({.name = "Overlays"});
    GameObject& label = world.CreateGameObject({.name = "Label", .active = false});
    label.GetTransform().SetParent(&overlays.GetTransform());
    auto& graphic = label.AddComponent<dm::engine::ui::Graphic>();

    EffectOrder::SortOrderBySandWich(*data, &overlays.GetTransform(), 42, 100);
    EXPECT_EQ(data->renders[0]->sortingOrder, 100);
    EXPECT_EQ(data->renders[1]->sortingOrder, 100);
    // The renderers share the sorting order 100, so their offsets of 0 and 2 live on in the render
    // queues, 3001 and 3003. The overlay gets 3004, one above the highest of them, and so is drawn
    // over the whole effect.
    EXPECT_EQ(data->renders[0]->Materials()[0]->RenderQueue(), 3001);
    EXPECT_EQ(data->renders[1]->Materials()[0]->RenderQueue(), 3003);
    ASSERT_NE(graphic.material, nullptr);
    EXPECT_EQ(graphic.material->RenderQueue(), 3004);  // the inactive overlay too
    EXPECT_TRUE(graphic.maskable);                     // no mask: nothing clipped
    EXPECT_FALSE(data->renders[0]->Materials()[0]->IsKeywordEnabled("KERNO_UI_C_CLIP_RECT"));

    GameObject& maskObject = world.CreateGameObject({.name = "Mask"});
    auto& mask = maskObject.AddComponent<dm::engine::ui::RectTransform>();
    // Size 4 by 6 around the point (1, 1) spans x from -1 to 3 and y from -2 to 4. Both values are
    // set before Layout() runs.
    mask.sizeDelta = {4.0f, 6.0f};
    mask.anchoredPosition = {1.0f, 1.0f};
    mask.Layout();
    EffectOrder::SortOrderBySandWich(*data, &overlays.GetTransform(), &mask, 42, 100, 2.0f);
    const auto clip = data->renders[1]->Materials()[0]->GetVector("_CClipRect");
    ASSERT_TRUE(clip.has_value());
    // The clip holds the left, bottom, right and top edges, each multiplied by the scale of 2
    // passed above: -1, -2, 3, 4 become -2, -4, 6, 8.
    EXPECT_EQ(*clip, (std::array<float, 4>{-2.0f, -4.0f, 6.0f, 8.0f}));
    // With a mask given, the overlay stops being maskable and is clipped through the shader
    // keyword instead.
    EXPECT_FALSE(graphic.maskable);
    EXPECT_TRUE(graphic.material->IsKeywordEnabled("KERNO_UI_C_CLIP_RECT"));
    // Called without a scale, this overwrites the doubled clip with the plain edges of the mask.
    EffectOrder::MaskEffect(*data, &mask);
    EXPECT_EQ(*data->renders[0]->Materials()[0]->GetVector("_CClipRect"),
              (std::array<float, 4>{-1.0f, -2.0f, 3.0f, 4.0f}));
    // A transform order of 0 changes nothing below it.
    EffectOrder::ChangeOrder(fx->GetTransform(), 0);
    EXPECT_EQ(data->renders[0]->sortingOrder, 100);
    // Here the order is set flat: the second renderer gets 9 itself, without its offset of 2.
    EffectOrder::ChangeOrder(fx->GetTransform(), 9);
    EXPECT_EQ(data->renders[1]->sortingOrder, 9);
    Quillmere::Tool::GraphicsUtil::uiDefaultMat = saved;
}

// A record kind that plays for half a second and counts its plays.
class HalfSecond : public SubPojo
{
public:
    void Play(GameObject& instance) override
    {
        SubPojo::Play(instance);
        // Set after the base play, so nothing done there can overwrite it. This time is what lets
        // the record complete.
        lasttime = 0.5f;
    }
};

TEST_F(Effects, ASubPlayerRecordKindDecidesWhenItCompletesAndAPathlessRequestBlocksTheQueue)
{
    SubPlayer player(source);
    player.Init();
    // Starts without a value, so a callback that never ran differs from one that ran with any
    // param.
    std::optional<std::string> got;
    auto timed = player.Play<HalfSecond>(
        "Fx/Spark", parent, [&](const std::string& p) { got = p; }, "half");
    ASSERT_NE(timed->_go.Get(), nullptr);
    EXPECT_EQ(timed->_go->GetTransform().Parent(), nullptr);  // the base play leaves it where it was made
    auto plain = player.Play<SubPojo>("Fx/Spark", parent);
    // Eight frames of 0.1 pass the half second of the timed record and leave time for the tick
    // that takes it off the list.
    for (int i = 0; i < 8; ++i)
    {
        Frame(0.1f);
        player.Tick();
    }
    EXPECT_EQ(got, "half");
    EXPECT_EQ(player.Playing(), 1u);  // the base kind never completes by itself
    // This request cannot start and stays at the head of the queue. The one behind it has a good
    // path but waits as well, so both are counted until they are stopped.
    auto pathless = player.Play<SubPojo>("", parent);
    auto behind = player.Play<SubPojo>("Fx/Endless", parent);
    EXPECT_EQ(player.Waiting(), 2u);
    player.Stop(pathless);
    player.Stop(behind);
    EXPECT_EQ(player.Waiting(), 0u);
    player.Stop(plain);
    player.Tick();
    EXPECT_EQ(player.Playing(), 0u);
    // The copies of the timed and the plain record are both parked; the two requests that only
    // waited never had one.
    EXPECT_EQ(player.gameObjectPool()->IdleCount("Fx/Spark"), 2u);
}

TEST_F(Effects, PlayDataWithANegativeOrEndlessTimeIsRefusedNamingTheAssetAndField)
{
    struct Case
    {
        const char* json;
        const char* field;
    };
    // The cases are a negative time, a time too large for a float (whose limit is about 3.4e38), a
    // negative delay after a good one, and an object name that matches no child.
    for (const Case& c :
         {Case{R"({"name": "X", "components": [{"type": "ParticlePlayData", "time_max": -1}]})", "time_max"},
          Case{R"({"name": "X", "components": [{"type": "ParticlePlayData", "time_max": 1e300}]})",
               "time_max"},
          Case{R"({"name": "X", "components": [{"type": "ParticlePlayData", "delays": [0, -0.5]}]})",
               "delays"},
          Case{R"({"name": "X", "components": [{"type": "ParticlePlayData", "gos": ["Nope"]}]})", "gos"}})
    {
        SCOPED_TRACE(c.json);
        LoadError error;
        auto t = Template::Parse(c.json, "Fx/Broken.json", error);
        ASSERT_TRUE(t.has_value()) << error.Describe();
        // The JSON is well formed, so parsing succeeds and the values are refused only here: no
        // object comes back, and the error names both the asset path and the field.
        EXPECT_EQ(Instantiator(world, registry).Instantiate(*t, nullptr, error), nullptr);
        const std::string why = error.Describe();
        EXPECT_NE(why.find("Fx/Broken.json"), std::string::npos) << why;
        EXPECT_NE(why.find(c.field), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace ui_effects_test
