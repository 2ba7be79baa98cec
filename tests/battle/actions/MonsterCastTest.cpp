#include "battle/ability/editor/FolderTexts.h"
#include "battle/level/CellManager.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include "FlightFixture.h"

using namespace AbilitySystem;

namespace
{

using namespace flight_test;

class MonsterCast : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { hero_scenario::HeroArena::LoadTables(); }
};

struct Outcome
{
    std::uint64_t hash = 0;
    float hpLost = 0.0f;
    int iceCells = 0;
    bool flying = true;
};

// The slime of the sample content spits at a hero eight units east of it; the battle runs 40 steps.
Outcome Spit(std::uint32_t seed, bool cast)
{
    FlightArena f(1, seed, false);
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    f.AddFloor();
    auto& hero = f.arena.Hero(0);
    f.arena.Place(0, {Fixed::FromInt(8), Fixed::Zero()});
    f.Face({Fixed::Zero(), Fixed::One()});
    const float before = hero.HP().ToFloat();
    AbilitySystem::Editor::FolderTexts texts(DM_SAMPLE_ABILITIES);
    auto runner = std::make_shared<AbilityRunner>();
    runner->Init(f.monster, Ability::Load("SlimeSpit", texts));
    runner->SetTarget(TargetWrapper::Wrapper(hero));
    if (cast)
    {
        runner->Cast();
    }
    GamePlay::AbilityProjectile* shot = nullptr;
    for (int step = 0; step < 40; ++step)
    {
        f.arena.Step();
        runner->OnSimulate(kStep);
        if (!shot)
        {
            shot = f.Newest();
        }
    }
    Outcome o;
    o.hash = f.arena.Hash();
    o.hpLost = before - hero.HP().ToFloat();
    o.flying = shot != nullptr && shot->enable;
    auto& cells = GamePlay::CellManager::Instance();
    for (float x = 0.0f; x < 8.0f; x += 1.2f)
    {
        o.iceCells +=
            cells.IsPositionTouchingCellType({x, 0.0f}, GamePlay::CellManager::CellType::Ice, false);
    }
    runner->Destroy();
    return o;
}

TEST_F(MonsterCast, ASampleMonsterSpitsAtAHeroAndASecondRunGivesTheSameWorld)
{
    const Outcome first = Spit(21, true);
    EXPECT_FALSE(first.flying) << "the spit landed on the hero";
    EXPECT_NEAR(first.hpLost, 12.0f, 1e-3) << "the ability's spitDamage";
    EXPECT_GT(first.iceCells, 0) << "its tail leaves ice on the floor between them";

    const Outcome again = Spit(21, true);
    EXPECT_EQ(again.hash, first.hash);
    EXPECT_EQ(again.hpLost, first.hpLost);
    EXPECT_EQ(again.iceCells, first.iceCells);

    const Outcome idle = Spit(21, false);
    EXPECT_EQ(idle.hpLost, 0.0f);
    EXPECT_NE(idle.hash, first.hash) << "the world hash sees the cast";
}

}  // namespace
