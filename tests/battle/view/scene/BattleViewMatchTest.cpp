#include "engine/render/Animator.h"
#include "engine/render/CpuRasterBackend.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"

#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleExtension.h"
#include "battle/frames/MatchSnapshot.h"
#include "battle/level/Level.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelObjects.h"
#include "battle/level/LevelServices.h"
#include "battle/match/MatchRunner.h"
#include "battle/objects/InteractiveObstacles.h"
#include "battle/player/Player.h"
#include "battle/view/camera/Camera3D.h"
#include "battle/view/color/ColorManager.h"
#include "battle/view/entity/PlayerAppear.h"
#include "battle/view/hud/Huds.h"
#include "battle/view/hud/UIGameplayManager.h"
#include "battle/view/model/Character.h"
#include "battle/view/render/RenderPipeline.h"
#include "battle/view/scene/BattleView.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "ui/effects/EffectTrigger.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include "generated/tables/CfgMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DrawnPlay.h"

namespace battle_view_test
{
namespace
{

using dm::engine::fixmath::Fixed;
using GamePlay::World::LocalMatch;
using GamePlay::World::LocalMatchDef;
using GamePlay::World::LocalMatchResult;

// How open a wipe leaves the screen: 1 hidden or open, 0 closed.
float Openness(const UICircleWipe* wipe)
{
    return wipe == nullptr || !wipe->GetGameObject().ActiveSelf() ? 1.0f : 1.0f - wipe->progress;
}

// The golden runs of seed 7 (tests/battle/match): drawing a battle must not move them.
constexpr std::uint64_t kKingOfTheHillSeed7 = 0x140f908be03c1c01;
constexpr std::uint64_t kBreakthroughSeed7 = 0xbc7d8b2757eb4589;

TEST_F(DrawnMatch, AKingOfTheHillDrawnWithItsViewsEndsOnTheGoldenHash)
{
    int frames = 0;
    const LocalMatchResult r = PlayDrawn({.match = MatchDefinition::KingOfTheHill, .seed = 7}, 50, &frames);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.hash, kKingOfTheHillSeed7) << std::hex << r.hash;
    EXPECT_GT(frames, 20);
}

TEST_F(DrawnMatch, ABreakthroughDrawnWithItsViewsEndsOnTheGoldenHash)
{
    const LocalMatchResult r = PlayDrawn({.match = MatchDefinition::Breakthrough, .seed = 7}, 200);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.hash, kBreakthroughSeed7) << std::hex << r.hash;
}

// The runner's level change waits on the drawn battle: the transition circle closes on real time while
// the battle holds its step, the next level is installed behind the closed circle, and the circle opens
// on it before play goes on; the match's end closes the victory circle.
TEST_F(DrawnMatch, ALevelEndAwaitsTheClosingCircleAndTheNextLevelOpensBehindIt)
{
    struct Sample
    {
        std::int64_t step;
        float transition;
        float victory;
        std::string level;
    };
    std::vector<Sample> samples;
    GamePlay::World::MatchSnapshot snapshot;
    LocalMatchDef def{.match = MatchDefinition::Breakthrough, .seed = 3};
    def.installers.push_back(snapshot.Installer(SampleArt()));
    LocalMatch* running = nullptr;
    // Every engine frame of the run, held steps too, one battle step of time each as a headless run has.
    def.nextFrame = [&]() -> std::optional<double>
    {
        const GamePlay::UIGameplayManager* huds = GamePlay::UIGameplayManager::Find();
        const GamePlay::LevelManager* levels = GamePlay::LevelManager::Instance();
        if (huds != nullptr && levels != nullptr && running != nullptr && running->World() != nullptr)
        {
            const GamePlay::Level* level = levels->currentLevel.Get();
            samples.push_back({running->World()->frame(), Openness(huds->transitionCircleWipe.Get()),
                               Openness(huds->victoryCircleWipe.Get()),
                               level != nullptr ? level->GetGameObject().Name() : std::string()});
        }
        return 1.0 / 15.0;
    };
    match_test::LoadSampleTables();
    GamePlay::Scenario::PlayOnContent(def, {.levels = DM_CONTENT_LEVELS_DIR, .texts = DM_CONTENT_TEXT_DIR});
    LocalMatch match(std::move(def));
    running = &match;
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    const LocalMatchResult r = match.Run();
    ASSERT_TRUE(r.error.empty()) << r.error;
    // The samples of each level in the order played.
    std::vector<std::vector<Sample>> played;
    std::vector<float> between;
    for (const Sample& s : samples)
    {
        if (s.level.empty())
        {
            between.push_back(s.transition);
            continue;
        }
        if (played.empty() || played.back().front().level != s.level)
        {
            if (!played.empty())
            {
                // Between two levels none is loaded, only ever behind the closed circle.
                EXPECT_EQ(between, std::vector<float>(between.size(), 0.0f)) << "before " << s.level;
            }
            played.emplace_back();
        }
        between.clear();
        played.back().push_back(s);
    }
    ASSERT_EQ(played.size(), 3u) << "the sample chapter's three levels, each once";
    // A wipe's frames: the progress moves one way, through values between its ends, while the battle
    // holds the one step; a closed circle stays closed.
    const auto wipe = [](const std::vector<Sample>& frames, float Sample::*progress, bool closing)
    {
        ASSERT_GT(frames.size(), 3u);
        for (std::size_t i = 1; i < frames.size(); ++i)
        {
            EXPECT_EQ(frames[i].step, frames.front().step) << "frame " << i;
            if (closing && frames[i - 1].*progress == 0.0f)
            {
                EXPECT_EQ(frames[i].*progress, 0.0f) << "frame " << i;
            }
            else if (closing)
            {
                EXPECT_LT(frames[i].*progress, frames[i - 1].*progress) << "frame " << i;
            }
            else
            {
                EXPECT_GT(frames[i].*progress, frames[i - 1].*progress) << "frame " << i;
            }
        }
    };
    for (std::size_t n = 0; n < played.size(); ++n)
    {
        SCOPED_TRACE(played[n].front().level);
        const std::vector<Sample>& frames = played[n];
        // It opens on its first step, from the closed circle the level before it ended in.
        EXPECT_EQ(frames.front().transition, 0.0f);
        const auto opened =
            std::find_if(frames.begin(), frames.end(), [](const Sample& s) { return s.transition == 1.0f; });
        ASSERT_NE(opened, frames.end());
        wipe(std::vector<Sample>(frames.begin(), opened), &Sample::transition, false);
        EXPECT_GT(frames.back().step, opened->step) << "play goes on once the circle is open";
        // It ends behind the closing transition circle, the last level behind the victory circle.
        const bool last = n + 1 == played.size();
        float Sample::*closing = last ? &Sample::victory : &Sample::transition;
        const auto open =
            std::find_if(frames.rbegin(), frames.rend(), [&](const Sample& s) { return s.*closing == 1.0f; });
        ASSERT_NE(open, frames.rend());
        wipe(std::vector<Sample>(open.base(), frames.end()), closing, true);
        if (!last)
        {
            EXPECT_EQ(frames.back().transition, 0.0f);
        }
    }
}

// A lost challenge kept after its end and played again (the defeat window's try again): its fighters'
// bars go with the old world, before anything draws the new one, and the new world opens on a clear
// screen, not behind the victory circle the lost level closed.
TEST_F(DrawnMatch, ALevelPlayedAgainIsDrawnWithoutTheOldFightersAndOpensOnAClearScreen)
{
    LocalMatchDef def = match_test::LostChallenge(7);
    ASSERT_TRUE(def.input.has_value());
    def.installers.push_back(GamePlay::World::MatchSnapshot().Installer(SampleArt()));
    // Each frame is drawn before the loop steps it, as a window draws it.
    float victory = -1.0f;
    float transition = -1.0f;
    def.nextFrame = [&]() -> std::optional<double>
    {
        if (GamePlay::BattleView* view = GamePlay::BattleView::Find();
            view != nullptr && BattleManager::world())
        {
            dm::engine::render::DrawList list;
            view->Draw(list, 320, 240, "");
        }
        // Once a run, some steps into its play.
        if (const GamePlay::UIGameplayManager* huds = GamePlay::UIGameplayManager::Find();
            victory < 0.0f && huds != nullptr && BattleManager::world() != nullptr &&
            BattleManager::world()->frame() > 30)
        {
            victory = Openness(huds->victoryCircleWipe.Get());
            transition = Openness(huds->transitionCircleWipe.Get());
        }
        return 1.0 / 15.0;
    };
    LocalMatch match(std::move(def));
    std::string error;
    ASSERT_TRUE(match.Prepare(error)) << error;
    const LocalMatchResult lost = match.Run(std::function<void(std::int32_t)>());
    ASSERT_TRUE(lost.error.empty()) << lost.error;
    ASSERT_FALSE(lost.booldata) << "lost by the time limit";
    const GamePlay::UIGameplayManager* huds = GamePlay::UIGameplayManager::Find();
    ASSERT_NE(huds, nullptr);
    EXPECT_FALSE(huds->Huds().empty()) << "the lost level's fighters carry their bars to its end";
    EXPECT_EQ(Openness(huds->victoryCircleWipe.Get()), 0.0f) << "the lost level ends behind its circle";

    EXPECT_EQ(victory, 1.0f);
    EXPECT_EQ(transition, 1.0f);
    victory = transition = -1.0f;

    ASSERT_TRUE(match.TryAgain());
    EXPECT_TRUE(huds->Huds().empty()) << "no bar outlives the world of its fighter";
    EXPECT_TRUE(huds->DamageHuds().empty());
    const LocalMatchResult again = match.Run(std::function<void(std::int32_t)>());
    ASSERT_TRUE(again.error.empty()) << again.error;
    EXPECT_EQ(again.pveEvent, GamePlay::BattleConst::BATTLE_CHALLENGE_RESULT_EVENT);
    EXPECT_EQ(victory, 1.0f) << "the new world is not drawn behind the lost level's victory circle";
    EXPECT_EQ(transition, 1.0f) << "the interlude the replay made the world behind has opened";
    match.Leave();
}

// The heroes of a running match, seen through their views.
class HeroViews : public DrawnMatch
{
protected:
    void Play(std::int64_t steps)
    {
        match_test::LoadSampleTables();
        LocalMatchDef def{.match = MatchDefinition::KingOfTheHill, .seed = 7, .maxSteps = steps};
        def.levelFolder = DM_CONTENT_LEVELS_DIR;
        def.installers.push_back(GamePlay::World::MatchSnapshot().Installer(SampleArt()));
        match = std::make_unique<LocalMatch>(std::move(def));
        std::string error;
        ASSERT_TRUE(match->Prepare(error)) << error;
        // Run steps without leaving: drive the loop by hand.
        for (std::int64_t i = 0;
             i < steps * 2 && match->World() != nullptr && match->World()->frame() < steps; ++i)
        {
            match->Context().FindSlot<GamePlay::World::BattleEngine>()->loop->Frame();
        }
        ASSERT_NE(match->World(), nullptr);
    }
    std::vector<GamePlay::Actor*> Heroes() { return match->World()->playerControl->players; }
    std::unique_ptr<LocalMatch> match;
};

TEST_F(HeroViews, EveryHeroWearsItsModelItsSidesRingAndOnlyTheLocalHeroItsMarker)
{
    Play(30);
    const auto* colors = GamePlay::BattleView::Find()->Colors();
    ASSERT_EQ(Heroes().size(), 6u);
    int marked = 0;
    for (GamePlay::Actor* hero : Heroes())
    {
        SCOPED_TRACE(hero->guid);
        auto* view = hero->Appearance<GamePlay::PlayerAppear>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->character(), nullptr);
        EXPECT_EQ(view->character()->m_player, hero);
        ASSERT_NE(view->foot.Get(), nullptr);
        const bool me = GamePlay::BattleExtension::IsMe(hero);
        EXPECT_EQ(view->foot->color,
                  colors->GetTeamColor(me ? GamePlay::TeamType::Blue : GamePlay::TeamType::Red));
        ASSERT_NE(view->localMarker.Get(), nullptr);
        EXPECT_EQ(view->localMarker->ActiveSelf(), me);
        marked += me ? 1 : 0;
        // The hand disc of the hero's equipment sits in the right hand.
        ASSERT_NE(view->character()->rightArmsInstance.Get(), nullptr);
        EXPECT_TRUE(view->character()->rightArmsInstance->GetGameObject().ActiveSelf());
        // The throw clip is the hold the hero waits before an auto-throw: the same as without a view.
        EXPECT_FLOAT_EQ(view->GetAnimClipLengthByName("Throw"), GamePlay::Player::kDefaultThrowHold);
        // The body picture's top (where its face and hands are drawn) points the way the hero faces.
        auto* player = dynamic_cast<GamePlay::Player*>(hero);
        ASSERT_NE(player, nullptr);
        const auto* body = view->character()->GetTransform().Find("Body");
        ASSERT_NE(body, nullptr);
        const auto up = body->Up();
        const auto facing = player->TS_Up().ToFloat();
        EXPECT_GT(up.x * facing.x + up.y * facing.y, 0.9f)
            << up.x << "," << up.y << " vs " << facing.x << "," << facing.y;
    }
    EXPECT_EQ(marked, 1);
}

// The head bars read the levels of the match the drawn world runs, and none once it is left.
TEST_F(HeroViews, TheHeadBarsReadTheLevelsOfTheRunningMatchAndNoneAfterIt)
{
    Play(30);
    const auto* levels = match->Context().FindSlot<GamePlay::HudLevelTable>();
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(levels->need);
    const auto* runner = dynamic_cast<GamePlay::World::MatchRunner*>(match->World()->matchRunner.get());
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(runner->upgradeRule, nullptr);
    for (const std::int32_t level : {1, 2, 5})
    {
        const std::optional<std::int32_t> need = levels->need(level);
        ASSERT_TRUE(need.has_value()) << level;
        EXPECT_GT(*need, 0) << level;
        EXPECT_EQ(*need, runner->GetNextExp(level)) << level;
    }
    match->Leave();
    EXPECT_FALSE(levels->need(1).has_value());
}

TEST_F(HeroViews, TheLevelsEnvironmentLightsTheBattleCameraAndTheBattleDrawsItsOutlineStyle)
{
    Play(3);
    auto* view = GamePlay::BattleView::Find();
    const auto& render = view->Services().Render();
    // The sample level gives a flat ambient mode and no fog; the baked colour reaches the shaders.
    EXPECT_EQ(view->Camera()->renderSettings.ambientModeNumber, 3);
    EXPECT_FALSE(view->Camera()->renderSettings.fog);
    EXPECT_TRUE(render.globals.GetColor("_bakeGIColor").has_value());
    EXPECT_FLOAT_EQ(render.OutlineWidth(), 3.6f);
}

// While the battle's loop is held (the player's pause), the camera's real-time zoom still plays out and
// the battle stands still.
TEST_F(HeroViews, AHeldFrameRunsTheRealTimeZoomAndLeavesTheBattleWhereItIs)
{
    Play(30);
    auto* view = GamePlay::BattleView::Find();
    ASSERT_NE(view->Camera(), nullptr);
    const std::int32_t frame = match->World()->frame();
    const auto hero = Heroes().front()->TS_Position();
    view->Camera()->LerpFOVTo(17.5f, 0.15f);
    for (int i = 0; i < 10; ++i)
    {
        view->HeldFrame(1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(view->Camera()->FieldOfView(), 17.5f);
    EXPECT_EQ(match->World()->frame(), frame);
    EXPECT_EQ(Heroes().front()->TS_Position(), hero);
    // A scaled tween waits for the battle's time.
    view->Camera()->ResetFOV(0.15f);
    view->HeldFrame(0.5f);
    EXPECT_FLOAT_EQ(view->Camera()->FieldOfView(), 17.5f);
}

TEST_F(HeroViews, ModelsAreOutlinedAsWideAsTheStyleAndLitDrawsTakeTheAmbientTint)
{
    Play(3);
    auto* view = GamePlay::BattleView::Find();
    using dm::engine::render::DrawItem;
    const auto draw = [view]
    {
        dm::engine::render::DrawList list;
        view->Draw(list, 960, 720, "");
        return list;
    };
    const auto isModel = [](const DrawItem& d)
    { return d.material != nullptr && d.material->ShaderName() == Quillmere::Tool::kLitSpriteShader; };
    const auto width = [](const DrawItem& d)
    {
        float lo = d.vertices.front().position.x;
        float hi = lo;
        for (const auto& v : d.vertices)
        {
            lo = std::min(lo, v.position.x);
            hi = std::max(hi, v.position.x);
        }
        return hi - lo;
    };
    const auto plain = draw();
    std::vector<const DrawItem*> models;
    std::vector<const DrawItem*> outlines;
    for (const DrawItem& d : plain.Items())
    {
        if (isModel(d))
        {
            models.push_back(&d);
        }
        else if (d.source == "outline")
        {
            outlines.push_back(&d);
        }
    }
    ASSERT_GE(models.size(), 6u);  // six heroes at least
    ASSERT_EQ(outlines.size(), models.size());
    // Both lists are sorted the same way, so each model has its outline just before it.
    const float pixels = 3.6f * 720.0f / 1080.0f;
    for (std::size_t i = 0; i < models.size(); ++i)
    {
        EXPECT_NEAR(width(*outlines[i]), width(*models[i]) + 2.0f * pixels, 1e-2f) << i;
        EXPECT_LT(outlines[i]->vertices.front().color.r, 0.1f);
        EXPECT_LT(outlines[i] - plain.Items().data(), models[i] - plain.Items().data());
    }

    // A quarter-grey flat ambient halves the models' and the floors' colours; the border line keeps its own.
    auto& settings = view->Camera()->renderSettings;
    settings.ambientLight = {0.25f, 0.25f, 0.25f, 1.0f};
    const auto dim = draw();
    ASSERT_EQ(dim.Size(), plain.Size());
    int floors = 0;
    for (std::size_t i = 0; i < dim.Size(); ++i)
    {
        const DrawItem& a = plain.Items()[i];
        const DrawItem& b = dim.Items()[i];
        const bool floor = a.source == "arena" && a.sortingOrder == -60;
        if (isModel(a) || floor)
        {
            floors += floor ? 1 : 0;
            EXPECT_NEAR(b.vertices.front().color.g, a.vertices.front().color.g * 0.5f, 1e-4f) << a.source;
            EXPECT_FLOAT_EQ(b.vertices.front().color.a, a.vertices.front().color.a);
        }
        else if (a.source == "arena" && a.sortingOrder == -25)
        {
            EXPECT_FLOAT_EQ(b.vertices.front().color.r, a.vertices.front().color.r);
        }
    }
    EXPECT_GT(floors, 0);
}

// One real bush of the arena: the local hero walks in and its material turns to the fade set-up (blend
// source alpha over one minus it, no depth writes, the transparent queue) and is drawn at the material's
// own alpha; the hero walks out and the material is solid again (the shader's queue, drawn at the
// arena's opacity). A cut bush is not drawn.
TEST_F(HeroViews, ABushFadesWhileTheLocalHeroHidesInItAndACutOneIsNotDrawn)
{
    Play(3);
    auto* view = GamePlay::BattleView::Find();
    auto* levels = GamePlay::LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    auto plants = levels->currentLevel->GetGameObject().GetComponentsInChildren<GamePlay::Plant>(false);
    ASSERT_FALSE(plants.empty());
    auto* bush = dynamic_cast<GamePlay::PlantLogic*>(plants.front());
    ASSERT_NE(bush, nullptr);
    ASSERT_NE(bush->collider, nullptr);
    GamePlay::Actor* me = nullptr;
    for (GamePlay::Actor* hero : Heroes())
    {
        me = GamePlay::BattleExtension::IsMe(hero) ? hero : me;
    }
    ASSERT_NE(me, nullptr);
    // The bush is the arena's only draw over the views (order 45).
    const auto bushAlpha = [view]() -> std::optional<float>
    {
        dm::engine::render::DrawList list;
        view->Draw(list, 480, 360, "");
        for (const auto& d : list.Items())
        {
            if (d.source == "arena" && d.sortingOrder == 45)
            {
                return d.vertices.front().color.a;
            }
        }
        return std::nullopt;
    };
    auto& world = *match->World();
    const auto stand = [&](dm::engine::scene::Vector3 at)
    {
        // Held there for a few steps, so the tall-grass control sees the hero in (or out of) the bush.
        for (int i = 0; i < 4; ++i)
        {
            me->TS_Position({Fixed::FromFloat(at.x), Fixed::FromFloat(at.y)});
            world.FixedPhysics().SetTransform(world.Physics().BodyOf(me->physicsCollider), me->TS_Position(),
                                              Fixed::Zero());
            world.Physics().SyncTransforms();
            const std::int64_t next = world.frame() + 1;
            while (world.frame() < next)
            {
                match->Context().FindSlot<GamePlay::World::BattleEngine>()->loop->Frame();
            }
        }
    };
    const auto material = [bush]() -> const dm::engine::render::Material*
    {
        const auto* renderer = bush->GetGameObject().GetComponent<dm::engine::render::MeshRenderer>();
        return renderer != nullptr && !renderer->SharedMaterials().empty()
                   ? renderer->SharedMaterials().front().get()
                   : nullptr;
    };
    const dm::engine::scene::Vector3 inside = bush->collider->GetTransform().TransformPoint(
        {bush->collider->offset.x, bush->collider->offset.y, 0.0f});
    struct Case
    {
        const char* what;
        bool in;
        int queue;
        int srcBlend;
        int dstBlend;
        float alpha;
    };
    for (const Case& c : {Case{"in", true, 3000, 5, 10, 0.45f}, Case{"out", false, -1, 1, 0, 0.9f},
                          Case{"in again", true, 3000, 5, 10, 0.45f}})
    {
        SCOPED_TRACE(c.what);
        stand(c.in ? inside : dm::engine::scene::Vector3{inside.x + 40.0f, inside.y, 0.0f});
        EXPECT_EQ(bush->isTransparent(), c.in);
        const dm::engine::render::Material* m = material();
        ASSERT_NE(m, nullptr) << "the bush's look is made when it is first seen through";
        EXPECT_EQ(m->RenderQueue(), c.queue);
        EXPECT_EQ(m->GetInt("_SrcBlend"), c.srcBlend);
        EXPECT_EQ(m->GetInt("_DstBlend"), c.dstBlend);
        EXPECT_EQ(m->GetInt("_ZWrite"), c.in ? 0 : 1);
        EXPECT_EQ(m->IsKeywordEnabled("_ALPHABLEND_ON"), c.in);
        EXPECT_FLOAT_EQ(m->GetColor("_Color")->a, 0.45f) << "the recorded colour is kept either way";
        const auto alpha = bushAlpha();
        ASSERT_TRUE(alpha.has_value());
        EXPECT_NEAR(*alpha, c.alpha, 1e-4f);
    }
    bush->isCut = true;
    EXPECT_FALSE(bushAlpha().has_value()) << "a cut bush is not drawn";
}

// The victory flash is the HUD template's "victoryFilsh" node: PlayVictoryFilsh restarts its tweens
// through its TweenTrigger, the screen's flash follows the tween's opacity in real time (the battle's
// time stands still meanwhile), and playing it again starts it over from full.
TEST_F(HeroViews, TheVictoryFlashFollowsTheTemplatesTweenAndStartsOverWhenPlayedAgain)
{
    Play(5);
    auto* view = GamePlay::BattleView::Find();
    auto* huds = GamePlay::UIGameplayManager::Find();
    ASSERT_NE(huds, nullptr);
    Framework::TweenTrigger* trigger = huds->victoryFilsh.Get();
    ASSERT_NE(trigger, nullptr) << "the manager's template carries the flash";
    EXPECT_EQ(trigger->GetGameObject().Name(), "victoryFilsh");
    ASSERT_EQ(trigger->animations.size(), 1u);
    const Framework::TweenAnimation* tween = trigger->animations.front().Get();
    ASSERT_NE(tween, nullptr);
    // The flash is the overlay's warm full-screen quad.
    const auto flash = [view]() -> std::optional<float>
    {
        dm::engine::render::DrawList list;
        view->Draw(list, 480, 360, "");
        for (const auto& d : list.Items())
        {
            if (d.source == "overlay" && d.vertices.size() == 4 && d.vertices[2].position.x >= 479.0f &&
                d.vertices[2].position.y >= 359.0f && d.vertices.front().color.g == 0.95f)
            {
                return d.vertices.front().color.a;
            }
        }
        return std::nullopt;
    };
    EXPECT_FALSE(flash().has_value()) << "no flash before one is played";
    const std::int32_t frame = match->World()->frame();
    huds->PlayVictoryFilsh();
    EXPECT_FLOAT_EQ(tween->alpha, 1.0f);
    ASSERT_TRUE(flash().has_value());
    EXPECT_NEAR(*flash(), 0.75f, 1e-4f);
    view->HeldFrame(0.4f);
    EXPECT_NEAR(tween->alpha, 0.5f, 1e-4f) << "half its 0.8 s, on real time";
    ASSERT_TRUE(flash().has_value());
    EXPECT_NEAR(*flash(), 0.375f, 1e-4f);
    huds->PlayVictoryFilsh();
    EXPECT_FLOAT_EQ(tween->alpha, 1.0f) << "started over";
    EXPECT_EQ(huds->victoryFlashes, 2);
    view->HeldFrame(0.5f);
    view->HeldFrame(0.5f);
    EXPECT_FALSE(flash().has_value()) << "faded out";
    EXPECT_EQ(match->World()->frame(), frame);
}

TEST_F(HeroViews, TheMoveSpeedOfTheAnimationFollowsTheSpeedInStepsOf8AndAHalf)
{
    Play(5);
    auto* hero = dynamic_cast<GamePlay::Player*>(Heroes().front());
    ASSERT_NE(hero, nullptr);
    auto* view = hero->Appearance<GamePlay::PlayerAppear>();
    auto* animator = view->character()->anim();
    ASSERT_NE(animator, nullptr);
    const bool walk = hero->canWalk();
    hero->canWalk(true);
    struct Case
    {
        double speed;
        float moveSpeed;
    };
    // 0.25 × 8.5 is still standing, just above it walks at 1 at least, from 2 × 8.5 it is capped at 2.
    for (const Case c :
         {Case{2.125, 0.0f}, Case{2.2, 1.0f}, Case{12.75, 1.5f}, Case{25.5, 2.0f}, Case{40.0, 2.0f}})
    {
        SCOPED_TRACE(c.speed);
        hero->velocity = {Fixed::FromDouble(c.speed), Fixed::Zero()};
        view->MoveSpeed();
        EXPECT_NEAR(animator->GetFloat("MoveSpeed"), c.moveSpeed, 1e-3f);
        EXPECT_NEAR(view->movespeedratio, c.moveSpeed, 1e-3f);
    }
    hero->canWalk(walk);
}

// Every hero of the match swings its row's melee trail and kicks up dust in the floor's colour.
TEST_F(HeroViews, EveryHeroCarriesTheTrailOfItsMeleeResourceAndDustInTheFloorsColour)
{
    Play(5);
    const auto* colors = GamePlay::BattleView::Find()->Colors();
    for (GamePlay::Actor* hero : Heroes())
    {
        SCOPED_TRACE(hero->guid);
        auto* view = hero->Appearance<GamePlay::PlayerAppear>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->meleeTrailRight.Get(), nullptr);
        EXPECT_EQ(view->meleeTrailLeft.Get(), view->meleeTrailRight.Get());
        EXPECT_EQ(view->meleeTrailRight->GetTransform().Parent(), view->mTransform());
        EXPECT_GT(view->meleeTrailDefaultLifetime, 0.0f);
        ASSERT_NE(view->dustTrailMain(), nullptr);
        view->dustTrailMain()->startColor = {1.0f, 0.0f, 1.0f, 1.0f};
        view->UpdateDustTrailColor();
        EXPECT_EQ(view->dustTrailMain()->startColor,
                  colors->GetDustColorAtPosition(view->mTransform()->Position()));
    }
}

// The out-of-bounds check reaches the hero's arrow through the level presentation; outside the
// boundary box the arrow turns toward its nearest edge.
TEST_F(HeroViews, TheOutOfBoundsArrowIsReachedThroughTheLevelAndPointsBackIntoTheArena)
{
    Play(5);
    GamePlay::Actor* hero = Heroes().front();
    auto* view = hero->Appearance<GamePlay::PlayerAppear>();
    auto* arrow = view->outOfBoundsArrow.Get();
    ASSERT_NE(arrow, nullptr);
    auto& level = GamePlay::LevelServices::Current().View();
    level.EnableOutOfBoundsArrow(*hero);
    EXPECT_TRUE(arrow->GetGameObject().ActiveSelf());
    level.OutOfBound(*hero, Fixed::FromDouble(1.0), 0.5f);
    EXPECT_GT(arrow->alpha, 0.0f);
    const auto* levels = GamePlay::LevelManager::Instance();
    ASSERT_NE(levels->levelBoundary, nullptr);
    const auto centre = levels->levelBoundary->GetTransform().Position();
    const float halfX = levels->levelBoundary->size.x * 0.5f;
    const float halfY = levels->levelBoundary->size.y * 0.5f;
    struct Case
    {
        float dx, dy;
        float upX, upY;
    };
    // Beyond the right edge it points left; beyond the bottom edge, up.
    for (const Case c : {Case{halfX + 3.0f, 0.0f, -1.0f, 0.0f}, Case{0.0f, -halfY - 3.0f, 0.0f, 1.0f}})
    {
        SCOPED_TRACE(c.dx);
        view->mTransform()->SetPosition({centre.x + c.dx, centre.y + c.dy, 0.0f});
        arrow->Step(levels);
        const auto up = arrow->GetTransform().Up();
        EXPECT_NEAR(up.x, c.upX, 1e-3f);
        EXPECT_NEAR(up.y, c.upY, 1e-3f);
    }
    // Back inside it keeps the last direction.
    view->mTransform()->SetPosition({centre.x, centre.y, 0.0f});
    arrow->Step(levels);
    EXPECT_NEAR(arrow->GetTransform().Up().y, 1.0f, 1e-3f);
    level.StopOutOfBound(*hero);
    EXPECT_FALSE(arrow->isEnabled);
}

TEST_F(DrawnMatch, TheSnapshotWritesAPictureOfTheBattleAndCountsIt)
{
    dm::tests::TempFolder frames("frames");
    GamePlay::World::MatchSnapshot snapshot;
    std::string error;
    ASSERT_TRUE(snapshot.Open(frames.Root(), error)) << error;
    match_test::LoadSampleTables();
    LocalMatchDef def{.match = MatchDefinition::KingOfTheHill, .seed = 7, .maxSteps = 60};
    def.levelFolder = DM_CONTENT_LEVELS_DIR;
    def.installers.push_back(snapshot.Installer(SampleArt()));
    LocalMatch match(def);
    ASSERT_TRUE(match.Prepare(error)) << error;
    bool failed = false;
    std::uint32_t gap = 0;
    match.Run(std::function<void(std::int32_t)>(
        [&](std::int32_t step)
        {
            if (step > 0 && step % 30 == 0 && !snapshot.Write(*match.World(), step, error))
            {
                failed = true;
            }
            if (step == 30 && !failed)
            {
                // The ferry's crossing between the two north floors, away from the ferry at its stops.
                const auto* camera = GamePlay::BattleView::Find()->Services().gameCamera;
                const auto at = camera->WorldToScreenPoint({0.0f, 4.2f, 0.0f});
                gap = snapshot.Backend().PixelAt(
                    static_cast<int>(at.x),
                    GamePlay::World::MatchSnapshot::kHeight - 1 - static_cast<int>(at.y));
            }
        }));
    EXPECT_FALSE(failed) << error;
    EXPECT_EQ(snapshot.FramesWritten(), 2);
    EXPECT_TRUE(std::filesystem::is_regular_file(frames.Root() / "step_000030.png"));
    // The arena is drawn: most of the picture is not the background.
    const auto& pixels = snapshot.Backend().Pixels();
    std::size_t lit = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
    {
        lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 150 ? 1 : 0;
    }
    EXPECT_GT(lit, pixels.size() / 4 / 5);
    // A gap between floors opens onto a drop, not onto the picture's background.
    EXPECT_NE(gap, 0u);
    EXPECT_NE(gap >> 8, 0x1f2126u) << std::hex << gap;
}

// Every monster of the sample tables is drawn with its own model; one without falls back to the placeholder
// the views draw for a missing template.
TEST_F(DrawnMatch, EveryMonsterRowOfTheSampleTablesHasItsModel)
{
    match_test::LoadSampleTables();
    const auto art = SampleArt();
    ASSERT_NE(art, nullptr);
    ASSERT_FALSE(CfgMgr::GetMonsterCfgDic().empty());
    for (const auto& [id, row] : CfgMgr::GetMonsterCfgDic())
    {
        EXPECT_NE(art->FindTemplate(row->resource), nullptr) << "Monster row " << id << ": " << row->resource;
    }
}

}  // namespace
}  // namespace battle_view_test
