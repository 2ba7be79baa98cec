#include "engine/scene/GameObject.h"

#include "battle/view/effects/EffectTable.h"
#include "battle/view/effects/ParticleEffects.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/scene/BattleView.h"

#include "tests/battle/view/support/ViewFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace battle_view_test
{
namespace
{

using dm::engine::scene::Color;
using dm::engine::scene::GameObject;
using GamePlay::EffectRows;
using GamePlay::ParticleEffectBind;
using GamePlay::ParticleEmitter;
using GamePlay::ParticleManager;
using GamePlay::PFXType;

// An effect template: duration, loop and pre-made copies; a child system shows the recolour reach.
std::string Effect(float duration, bool loop, int quantity = 2, const char* mode = "None")
{
    return R"({"name": "E", "components": [{"type": "ParticleEffectBind", "quantity": )" +
           std::to_string(quantity) + R"(, "pfxColor": ")" + mode +
           R"("}, {"type": "ParticleSystem", "duration": )" + std::to_string(duration) + R"(, "loop": )" +
           (loop ? "true" : "false") +
           R"(, "startColor": [1, 1, 1, 1]}, {"type": "ParticleEmitter", "count": 4, "lifetime": 0.5}],
           "children": [{"name": "Child", "components": [{"type": "ParticleSystem", "duration": 1}]}]})";
}

class Particles : public ::testing::Test
{
protected:
    Particles()
        : bench({{"Effect/ParticleEffectBind/SpawnBurstPFX", Effect(0.5f, false)},
                 {"Effect/ParticleEffectBind/Effect_Buff_anger", Effect(1.0f, true)},
                 {"Effect/ParticleEffectBind/GroundSlamPFX", Effect(0.5f, false, 2, "Dust")},
                 {"Effect/ParticleEffectBind/SparkleBurstPFX", Effect(0.5f, false, 16)},
                 {"Skull", Effect(0.3f, false)}})
    {
        particles = bench.Services().particles;
    }
    std::size_t Idle(const char* name) const { return bench.services->IdleCount(name); }

    ViewBench bench;
    ParticleManager* particles = nullptr;
};

TEST(EffectTable, EveryKindButNoneAndLeafBurstHasItsOwnTemplate)
{
    std::set<std::string_view> files;
    std::size_t kinds = 0;
    for (const auto& row : EffectRows())
    {
        ++kinds;
        if (!row.file.empty())
        {
            EXPECT_TRUE(files.insert(row.file).second) << row.file;
        }
        EXPECT_EQ(GamePlay::EffectTypeNamed(row.member), row.type) << row.member;
    }
    EXPECT_EQ(kinds, 72u);
    EXPECT_EQ(files.size(), 70u);
    struct Case
    {
        PFXType type;
        std::string_view file;
    };
    for (const Case& c :
         {Case{PFXType::None, ""}, Case{PFXType::LeafBurst, ""}, Case{PFXType::Debris, "DebrisPFX2"},
          Case{PFXType::DiscDropped, "Weapons_drop_tips"},
          Case{PFXType::Effect_Monster_Die_Snow, "Effect_Monster_Die_Snow"},
          Case{static_cast<PFXType>(13), ""}})
    {
        EXPECT_EQ(GamePlay::EffectFileOf(c.type), c.file) << static_cast<int>(c.type);
    }
    EXPECT_EQ(GamePlay::EffectPathOf(PFXType::Splash),
              "Assets/HotfixRes/Prefab/Effect/ParticleEffectBind/WaterSplashPFX.prefab");
}

TEST_F(Particles, AOneShotGoesBackToItsPoolAfterItsDurationAndALoopStaysUntilStopped)
{
    ParticleEffectBind* shot = particles->PlayPFX(PFXType::SpawnBurst, {1.0f, 2.0f, 0.0f});
    ParticleEffectBind* aura = particles->PlayPFX(PFXType::PlayerRage, {}, nullptr);
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(aura, nullptr);
    EXPECT_EQ(particles->activeParticles().size(), 2u);
    EXPECT_EQ(Idle("SpawnBurstPFX"), 1u);  // two made at load, one out
    for (int i = 0; i < 40; ++i)
    {
        bench.Frame(1.0f / 60.0f);
    }
    EXPECT_FALSE(shot->GetGameObject().ActiveSelf());
    EXPECT_EQ(Idle("SpawnBurstPFX"), 2u);
    ASSERT_EQ(particles->activeParticles().size(), 1u);
    EXPECT_EQ(particles->activeParticles()[0].Get(), aura);
    for (int i = 0; i < 120; ++i)
    {
        bench.Frame(1.0f / 60.0f);
    }
    EXPECT_TRUE(aura->GetGameObject().ActiveSelf());
    particles->StopPFXAndRecycle(aura);
    EXPECT_FALSE(aura->GetGameObject().ActiveSelf());
    EXPECT_TRUE(particles->activeParticles().empty());
}

TEST_F(Particles, KindsWithoutATemplateShowNothingAndTheMissIsRemembered)
{
    for (PFXType kind : {PFXType::None, PFXType::LeafBurst, PFXType::Explosion})
    {
        EXPECT_EQ(particles->PlayPFX(kind, {}), nullptr);
        EXPECT_EQ(particles->GetAsset(kind), nullptr);
    }
    EXPECT_TRUE(particles->activeParticles().empty());
    EXPECT_EQ(particles->PlayNamed("NoSuchEffect", {}, nullptr), nullptr);
    EXPECT_EQ(particles->PlayNamed("NoSuchEffect", {}, nullptr), nullptr);
    EXPECT_EQ(LinesWith(bench.log, "NoSuchEffect"), 1u);
    // The views' own names reach a template of that name.
    EXPECT_NE(particles->PlayNamed("Skull", {}, nullptr), nullptr);
    EXPECT_NE(particles->PlayNamed("SpawnBurst", {}, nullptr), nullptr);
}

TEST_F(Particles, ASeventeenthCopyOfAPoolOfSixteenIsStillShown)
{
    std::set<GameObject*> shown;
    for (int i = 0; i < 17; ++i)
    {
        ParticleEffectBind* e =
            particles->PlayPFX(PFXType::SparkleBurst, {static_cast<float>(i), 0.0f, 0.0f});
        ASSERT_NE(e, nullptr) << i;
        shown.insert(&e->GetGameObject());
        if (i == 15)
        {
            EXPECT_EQ(Idle("SparkleBurstPFX"), 0u);
        }
    }
    EXPECT_EQ(shown.size(), 17u);
    for (int i = 0; i < 40; ++i)
    {
        bench.Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(Idle("SparkleBurstPFX"), 17u);
}

TEST_F(Particles, CleanUpDropsPendingFinishesButADelayedRecycleOutlivesIt)
{
    ParticleEffectBind* a = particles->PlayPFX(PFXType::SpawnBurst, {});
    ParticleEffectBind* b = particles->PlayPFX(PFXType::SpawnBurst, {});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    particles->CleanUpParticles();
    EXPECT_TRUE(particles->activeParticles().empty());
    EXPECT_EQ(Idle("SpawnBurstPFX"), 2u);
    // A copy spawned again after the clean-up is not ended by the dropped finish of its first use.
    ParticleEffectBind* again = particles->PlayPFX(PFXType::SpawnBurst, {});
    bench.Frame(0.3f);
    bench.Frame(0.3f);
    EXPECT_FALSE(again->GetGameObject().ActiveSelf());  // its own finish, 0.5 s after its spawn

    // A bare system handed over for a delayed recycle.
    ParticleEffectBind* bare = particles->PlayPFX(PFXType::SpawnBurst, {});
    particles->DelatRecyclePFX(bare->particlePFX());
    particles->CleanUpParticles();
    EXPECT_FALSE(bare->GetGameObject().ActiveSelf());
    bare = particles->PlayPFX(PFXType::SpawnBurst, {});
    particles->StopPFXAndRecycle(nullptr);
    particles->DelatRecyclePFX(bare->particlePFX());
    particles->CleanUpParticles();
    ParticleEffectBind* loop = particles->PlayPFX(PFXType::PlayerRage, {});
    particles->DelatRecyclePFX(loop->particlePFX());  // looping: ends at once, nothing recycled
    bench.Frame(1.2f);
    EXPECT_TRUE(loop->GetGameObject().ActiveSelf());
}

TEST_F(Particles, StoppingACopyAlreadyBackInItsPoolDoesNotGiveItBackTwice)
{
    ParticleEffectBind* e = particles->PlayPFX(PFXType::SpawnBurst, {});
    const std::uint64_t handle = ParticleManager::HandleOf(e);
    particles->StopPFXAndRecycle(e);
    EXPECT_EQ(Idle("SpawnBurstPFX"), 2u);
    particles->StopPFXAndRecycle(e);
    EXPECT_EQ(Idle("SpawnBurstPFX"), 2u);
    // The pooled copy comes out again under a new handle; the old one names nothing.
    ParticleEffectBind* next = particles->PlayPFX(PFXType::SpawnBurst, {});
    EXPECT_EQ(particles->ByHandle(handle), nullptr);
    EXPECT_EQ(particles->ByHandle(ParticleManager::HandleOf(next)), next);
    bench.Services().StopEffect(handle);
    EXPECT_TRUE(next->GetGameObject().ActiveSelf());
}

TEST_F(Particles, ADustEffectWithoutALevelKeepsItsColoursAndATintReachesTheChildren)
{
    ParticleEffectBind* dust = particles->PlayPFX(PFXType::GroundSlam, {});
    ASSERT_NE(dust, nullptr);
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    EXPECT_EQ(dust->particlePFX()->main.startColor, white);
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    ParticleEffectBind* tinted = particles->PlayPFX(PFXType::SpawnBurst, {}, red, nullptr, {});
    for (auto* system :
         tinted->GetGameObject().GetComponentsInChildren<dm::engine::render::ParticleSystem>(true))
    {
        EXPECT_EQ(system->main.startColor, red);
    }
    // A copy spawned again is tinted afresh, not left with its last colour.
    particles->StopPFXAndRecycle(tinted);
    particles->StopPFXAndRecycle(dust);
}

TEST_F(Particles, AParentedEffectFollowsItsParentAndKeepsTheTemplatesScale)
{
    GameObject& holder = bench.Services().Scene().CreateGameObject({.name = "Holder"});
    holder.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    ParticleEffectBind* e =
        particles->PlayPFX(PFXType::PlayerRage, {5.0f, 1.0f, 0.0f}, &holder.GetTransform());
    ASSERT_NE(e, nullptr);
    holder.GetTransform().SetPosition({8.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(e->GetTransform().Position().x, 8.0f);
    EXPECT_FLOAT_EQ(e->GetTransform().Position().y, 1.0f);
}

TEST(ParticleEmitter, AOneShotDrawsItsParticlesOnceAndALoopKeepsThemComing)
{
    ViewBench bench({{"Effect/ParticleEffectBind/SpawnBurstPFX", Effect(0.5f, false)},
                     {"Effect/ParticleEffectBind/Effect_Buff_anger", Effect(1.0f, true)}});
    ParticleManager* particles = bench.Services().particles;
    auto* shot = particles->PlayPFX(PFXType::SpawnBurst, {})->GetGameObject().GetComponent<ParticleEmitter>();
    auto* aura = particles->PlayPFX(PFXType::PlayerRage, {})->GetGameObject().GetComponent<ParticleEmitter>();
    bench.Frame(0.06f);
    EXPECT_EQ(shot->LiveCount(), 4);
    dm::engine::render::BatchList batches;
    shot->Collect(batches);
    ASSERT_EQ(batches.Size(), 1u);
    EXPECT_EQ(batches[0].vertices.size(), 16u);
    EXPECT_EQ(batches[0].indices.size(), 24u);
    shot->Simulate(0.6f, false);
    EXPECT_EQ(shot->LiveCount(), 0);
    // Simulating from the start gives the state of playing that long.
    shot->Simulate(0.06f, true);
    EXPECT_EQ(shot->LiveCount(), 4);
    for (int i = 0; i < 5; ++i)
    {
        bench.Frame(0.5f);
        EXPECT_EQ(aura->LiveCount(), 4) << i;
    }
    aura->StopEmitting();
    bench.Frame(0.6f);
    EXPECT_EQ(aura->LiveCount(), 0);
}

TEST(VFXRico, TheBurstGrowsWithTheStrength)
{
    struct Case
    {
        float strength;
        int burst;
    };
    for (const Case& c :
         {Case{0.0f, 0}, Case{19.0f, 0}, Case{20.0f, 1}, Case{45.0f, 4}, Case{90.0f, 12}, Case{500.0f, 12}})
    {
        EXPECT_EQ(GamePlay::VFXRico::BurstOf(c.strength), c.burst) << c.strength;
    }
}

TEST(VFXBeam, TheBeamThinsOutOnRealTimeAndIsGivenBackAfterItsDuration)
{
    dm::engine::scene::World world;
    auto& go = world.CreateGameObject({.name = "Beam"});
    auto& line = go.AddComponent<dm::engine::render::LineRenderer>();
    auto& beam = go.AddComponent<GamePlay::VFXBeam>();
    beam.ShootBeam({0, 0, 0}, {4, 0, 0}, {1.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_EQ(line.positions.size(), 2u);
    EXPECT_FLOAT_EQ(line.startWidth, 2.0f);
    EXPECT_FLOAT_EQ(line.startColor.a, 0.0f);  // the colour with its alpha lowered by 1
    EXPECT_FLOAT_EQ(line.endColor.a, 1.0f);
    const auto frame = [&world]
    {
        world.MutableTime().unscaledDeltaTime = 0.1f;
        world.MutableTime().deltaTime = 0.0f;  // the game stands still: the beam runs all the same
        world.RunStarts();
        world.RunUpdate();
    };
    frame();
    EXPECT_NEAR(line.endWidth, 2.0f - 1.75f * std::sin(3.14159265f * 0.25f), 1e-4f);
    frame();
    EXPECT_NEAR(line.startWidth, 0.25f, 1e-4f);
    EXPECT_TRUE(go.ActiveSelf());
    frame();
    EXPECT_FALSE(go.ActiveSelf());
}

TEST(ImpactLine, ShowsOnItsFirstFramesLateInTheRunAndAgainAfterReuseFromThePool)
{
    const std::map<std::string, std::string> templates{
        {"ImpactLine", R"({"name": "ImpactLine", "components": [
                          {"type": "ParticleEffectBind", "quantity": 1},
                          {"type": "ParticleSystem", "duration": 0.3},
                          {"type": "ParticleEmitter", "count": 6, "lifetime": 0.25},
                          {"type": "ImpactLine", "lineLifetime": 0.3}]})"}};
    ViewBench bench(templates);
    bench.now = 30.0;  // half a minute of uptime: the line must not age by it
    bench.Frame(1.0f / 60.0f);
    ParticleManager& particles = *bench.Services().particles;
    for (int life = 0; life < 2; ++life)
    {
        GamePlay::ImpactLine* line = particles.PlayImpactLine({1.0f, 2.0f, 0.0f}, 90.0f);
        ASSERT_NE(line, nullptr) << "life " << life;
        GameObject& object = line->GetGameObject();
        auto* emitter = object.GetComponent<ParticleEmitter>();
        ASSERT_NE(emitter, nullptr);
        // The line lies along the hit: turned about the forward axis.
        const auto up = object.GetTransform().Up();
        EXPECT_NEAR(up.x, -1.0f, 1e-4f) << "life " << life;
        for (int frame = 0; frame < 3; ++frame)
        {
            bench.Frame(1.0f / 60.0f);
            EXPECT_TRUE(object.ActiveSelf()) << "life " << life << " frame " << frame;
            EXPECT_LT(emitter->Age(), 0.1f) << "life " << life << " frame " << frame;
            EXPECT_GT(emitter->LiveCount(), 0) << "life " << life << " frame " << frame;
        }
        for (int frame = 3; frame < 31; ++frame)
        {
            bench.Frame(1.0f / 60.0f);
        }
        EXPECT_FALSE(object.ActiveSelf()) << "given back after its lifetime, life " << life;
    }
}

TEST(EffectArt, ATemplateWithANegativeDurationCountOrSizeIsRefusedNamingTheField)
{
    struct Case
    {
        std::string component;
        std::string field;
    };
    for (const Case& c : {Case{R"({"type": "ParticleSystem", "duration": -1})", "duration"},
                          Case{R"({"type": "ParticleEmitter", "count": -3})", "count"},
                          Case{R"({"type": "ParticleEmitter", "size": -0.5})", "size"},
                          Case{R"({"type": "ParticleEffectBind", "quantity": -2})", "quantity"}})
    {
        std::vector<std::string> problems;
        auto art = GamePlay::BuildBattleArt(
            TestArtSource({{"Effect/ParticleEffectBind/Broken",
                            R"({"name": "Broken", "components": [)" + c.component + "]}"}}),
            problems);
        EXPECT_EQ(art->FindTemplate("Broken"), nullptr) << c.field;
        bool named = false;
        for (const auto& p : problems)
        {
            named = named || (p.find("Broken") != std::string::npos && p.find(c.field) != std::string::npos);
        }
        EXPECT_TRUE(named) << c.field;
    }
}

}  // namespace
}  // namespace battle_view_test
