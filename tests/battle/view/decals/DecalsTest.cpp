#include "engine/scene/GameObject.h"

#include "battle/level/LevelObjects.h"
#include "battle/view/decals/Decals.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/world/BattleHooks.h"

#include "tests/battle/view/support/ViewFixture.h"

#include <gtest/gtest.h>

namespace battle_view_test
{
namespace
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Vector3;
using GamePlay::DecalManager;
using GamePlay::SplatState;

constexpr const char* kSplat = R"({"name": "SplatDecal", "components": [{"type": "SplatDecal", "minSize": 1,
  "maxSize": 1}], "children": [{"name": "Decal", "components": [{"type": "SpriteRenderer"}]}]})";
constexpr const char* kIce = R"({"name": "IceDecal", "components": [{"type": "IceDecal", "lifetime": 0}],
  "children": [{"name": "Decal", "components": [{"type": "SpriteRenderer"}]}]})";

class Decals : public ::testing::Test
{
protected:
    Decals() : bench({{"Effect/Decal/SplatDecal", kSplat}, {"Effect/Decal/IceDecal", kIce}})
    {
        decals = bench.Services().decals;
        decals->Setup();
    }
    float VisualScale(const GamePlay::DecalElement& d) const
    {
        return d.decal.Get()->GetTransform().LocalScale().x;
    }

    ViewBench bench;
    DecalManager* decals = nullptr;
};

TEST_F(Decals, ASplatGrowsStaysShrinksAndGoesBackToItsPool)
{
    EXPECT_EQ(bench.Services().IdleCount("SplatDecal"), 16u);
    EXPECT_EQ(bench.Services().IdleCount("IceDecal"), 256u);
    auto* splat = decals->SpawnSplatDecal(nullptr, {1.0f, 2.0f, 0.0f}, {}, {1.0f, 0.0f, 0.0f, 1.0f});
    ASSERT_NE(splat, nullptr);
    EXPECT_EQ(splat->splatState, SplatState::TransitionIn);
    EXPECT_GE(splat->transitionDuration, 0.9f * 0.9f);
    EXPECT_LE(splat->transitionDuration, 1.2f * 1.2f);
    EXPECT_FLOAT_EQ(VisualScale(*splat), 0.0f);
    EXPECT_EQ(splat->decal.Get()->GetComponent<dm::engine::render::SpriteRenderer>()->color.r, 1.0f);
    for (int i = 0; i < 16; ++i)
    {
        bench.Frame(0.1f);  // 1.6 s: past any grow-in
    }
    EXPECT_EQ(splat->splatState, SplatState::Playing);
    EXPECT_FLOAT_EQ(VisualScale(*splat), 1.0f);
    bench.Frame(20.0f);
    bench.Frame(0.1f);
    EXPECT_EQ(splat->splatState, SplatState::TransitionOut);
    for (int i = 0; i < 7; ++i)
    {
        bench.Frame(0.1f);
    }
    EXPECT_FALSE(splat->GetGameObject().ActiveSelf());
    EXPECT_TRUE(decals->activeDecals().empty());
    EXPECT_EQ(bench.Services().IdleCount("SplatDecal"), 16u);
}

TEST_F(Decals, ASplatWhereTheLevelHasNoFloorIsNotPrinted)
{
    decals->hasFloor = [](float x, float) { return x < 5.0f; };
    EXPECT_NE(decals->SpawnSplatDecal(nullptr, {1.0f, 0.0f, 0.0f}, {}, {}), nullptr);
    EXPECT_EQ(decals->SpawnSplatDecal(nullptr, {6.0f, 0.0f, 0.0f}, {}, {}), nullptr);
    EXPECT_EQ(decals->activeDecals().size(), 1u);
}

TEST_F(Decals, ASeventeenthSplatIsStillShownAndCleanUpTakesThemAllBack)
{
    for (int i = 0; i < 17; ++i)
    {
        ASSERT_NE(decals->SpawnSplatDecal(nullptr, {static_cast<float>(i), 0.0f, 0.0f}, {}, {}), nullptr)
            << i;
    }
    EXPECT_EQ(decals->activeDecals().size(), 17u);
    auto* ice = decals->SpawnIceDecal(nullptr, {}, {});
    ASSERT_NE(ice, nullptr);
    decals->CleanUpDecals();
    EXPECT_TRUE(decals->activeDecals().empty());
    EXPECT_EQ(bench.Services().IdleCount("SplatDecal"), 17u);
    EXPECT_FALSE(ice->GetGameObject().ActiveSelf());
    // Recycling what is no longer listed gives nothing back twice.
    decals->RecycleDecal(&ice->GetGameObject());
    EXPECT_EQ(bench.Services().IdleCount("IceDecal"), 256u);
}

// The round's clean-up (the battle's hook, as BattleManager::CleanUpRound runs it) takes the floor marks
// and the effects of the drawn battle with it, so none lives into the next round.
TEST_F(Decals, TheRoundsCleanUpTakesSplatsIceAndEffectsAway)
{
    ASSERT_NE(decals->SpawnSplatDecal(nullptr, {1.0f, 0.0f, 0.0f}, {}, {}), nullptr);
    ASSERT_NE(decals->SpawnIceDecal(nullptr, {}, {}), nullptr);
    bench.Services().particles->PlayNamed("SplatDecal", {}, nullptr);  // any template plays as an effect
    EXPECT_FALSE(decals->activeDecals().empty());
    bench.context.Slot<GamePlay::World::BattleHooks>().Run(GamePlay::World::BattleHook::CleanUpRound);
    EXPECT_TRUE(decals->activeDecals().empty());
    EXPECT_TRUE(bench.Services().particles->activeParticles().empty());
}

TEST_F(Decals, ADecalWithoutALifetimeStaysAfterItsGrowIn)
{
    auto* ice = decals->SpawnIceDecal(nullptr, {}, {});
    for (int i = 0; i < 30; ++i)
    {
        bench.Frame(0.5f);
    }
    EXPECT_EQ(ice->splatState, SplatState::Stopped);
    EXPECT_TRUE(ice->GetGameObject().ActiveSelf());
}

TEST_F(Decals, ASplatOnAMovingFloorRidesIt)
{
    GameObject& floorObject = bench.Services().Scene().CreateGameObject({.name = "Floor"});
    auto& floor = floorObject.AddComponent<GamePlay::MovingFloor>();
    floor.originalPosition = {0.0f, 0.0f, 0.0f};
    auto* splat = decals->SpawnSplatDecal(&floor, {2.0f, 1.0f, 0.0f}, {}, {});
    ASSERT_NE(splat, nullptr);
    floorObject.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    bench.Frame(0.1f);
    EXPECT_NEAR(splat->GetTransform().Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(splat->GetTransform().Position().y, 1.0f, 1e-4f);
    // A splat of the next use rides nothing.
    decals->CleanUpDecals();
    auto* plain = decals->SpawnSplatDecal(nullptr, {2.0f, 1.0f, 0.0f}, {}, {});
    floorObject.GetTransform().SetPosition({6.0f, 0.0f, 0.0f});
    bench.Frame(0.1f);
    EXPECT_NEAR(plain->GetTransform().Position().x, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace battle_view_test
