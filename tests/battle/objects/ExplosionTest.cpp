/*
 * Spawns explosions for hero 0 and checks their radius, whom they catch, how walls stop them and
 * where a fire explosion leaves burning cells. GiveExplosiveDisc must come before Spawn, since the
 * radius is taken from the hero's powerup. HitCounter then listens on the owner, not on the hero
 * who is caught, and Live looks the explosion up in the battle's active list. Ages follow from the
 * step count, 15 steps making one second.
 */
#include "battle/entity/EEventData.h"
#include "battle/level/CellManager.h"
#include "battle/objects/Explosion.h"
#include "battle/player/Player.h"
#include "battle/player/PlayerActionType.h"
#include "battle/world/BattleManager.h"

#include "tests/battle/objects/support/ObjectsArena.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace objects_test
{
namespace
{

using GamePlay::Explosion;
using GamePlay::ExplosionType;

// Gives the hero an explosive-disc powerup whose row has the radius (ten-thousandths) first.
void GiveExplosiveDisc(ObjectsArena& arena, int hero, std::int32_t radius)
{
    // The skill keeps a bare pointer to its row, so the rows are held here until the process ends.
    // Growing the vector moves the owning pointers but not the rows, so earlier skills stay valid.
    static std::vector<std::unique_ptr<PowerupCfg>> rows;
    auto row = std::make_unique<PowerupCfg>();
    row->fields = std::vector<std::int32_t>{radius, 10000, 100};
    hero_scenario::FakeSkillMgr& skills = arena.Skills(hero);
    skills.Give(PowerupType::ExplosiveDisc);
    // Relies on Give having put the new skill at the end of the list.
    skills.list.back()->cfgLevel = row.get();
    rows.push_back(std::move(row));
}

// Counts the explosion hits reported to a hero.
struct HitCounter
{
    // The handler captures this, so the counter must neither move nor go away while the arena is
    // still being stepped.
    explicit HitCounter(GamePlay::Player& owner)
    {
        owner.Register(GamePlay::PlayerActionType::OnExplosionHit,
                       GamePlay::EventMgr::Handler::From(this, [this](GamePlay::EEventData*) { ++hits; }));
    }
    int hits = 0;
};

std::string Wall(float x, float y, float w, float h)
{
    // Starts with a comma, as it extends a list of colliders. The name comes from x alone, 2.5
    // giving "Wall25", so two walls at the same x would share a name.
    return R"(, {"name": "Wall)" + std::to_string(static_cast<int>(x * 10)) +
           R"(", "layer": "Obstacle", "tag": "Obstacle", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(], "size": [)" + std::to_string(w) + ", " + std::to_string(h) + "]}";
}

// Compares addresses and never reads through the pointer, so it can be asked about an explosion
// that has already ended.
bool Live(const Explosion* e)
{
    const auto& live = BattleManager::instance()->activeExplosives;
    return std::find(live.begin(), live.end(), e) != live.end();
}

TEST(Explosion, TakesItsPowerupsRadiusAndAMiniOneTakesPointNineOfIt)
{
    ObjectsArena arena({.spawns = {V(-8, 0), V(8, 0)}});
    GiveExplosiveDisc(arena, 0, 30000);
    Explosion* full = Explosion::Spawn(arena.Hero(0), ExplosionType::Normal, false, {0.0f, 0.0f, 0.0f});
    Explosion* mini = Explosion::Spawn(arena.Hero(0), ExplosionType::Normal, true, {0.0f, 5.0f, 0.0f});
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->targetRadius, Fixed::FromInt(3));
    // The raw factor divided by 2^32 is the float nearest 0.9, about 0.89999998. This line
    // therefore pins the exact product, and the next one allows for the small gap to 2.7.
    EXPECT_EQ(mini->targetRadius, Fixed::FromInt(3) * Fixed::FromRaw(3865470464));
    EXPECT_NEAR(mini->targetRadius.ToFloat(), 2.7f, 1e-6f);
    EXPECT_TRUE(Live(full));
    EXPECT_EQ(full->explosionDuration, 0.75f) << "the template's values";
}

TEST(Explosion, CatchesEachColliderOnceAndReportsItToTheOwner)
{
    ObjectsArena arena({.spawns = {V(-8, 0), V(1, 0)}});
    GiveExplosiveDisc(arena, 0, 30000);
    HitCounter counter(arena.Hero(0));
    Explosion* e = Explosion::Spawn(arena.Hero(0), ExplosionType::Normal, false, {0.0f, 0.0f, 0.0f});
    // Twelve steps are 0.8 s, just past the 0.75 s duration. The hero one unit away is inside the
    // radius of 3 throughout, so repeated catches would raise the count above one.
    for (int step = 0; step < 12; ++step)
    {
        arena.Step();
    }
    EXPECT_EQ(counter.hits, 1) << "the hero stood in the blast for its whole catch window";
    EXPECT_FALSE(Live(e)) << "gone at its duration";
}

TEST(Explosion, AWallBlocksTheBlastUntilTheLineClears)
{
    // The wall covers x from 0.7 to 0.9 and y from -1.5 to 1.5, between the centre and the hero at
    // x = 1.5.
    ObjectsArena arena({.level = LevelText({}, Wall(0.8f, 0, 0.2f, 3)), .spawns = {V(-8, 0), V(1.5f, 0)}});
    GiveExplosiveDisc(arena, 0, 30000);
    HitCounter counter(arena.Hero(0));
    Explosion::Spawn(arena.Hero(0), ExplosionType::Normal, false, {0.0f, 0.0f, 0.0f});
    arena.Step(3);
    EXPECT_EQ(counter.hits, 0) << "behind the wall";
    // Still 1.5 units from the centre, so only the line of sight changes and not the range.
    arena.Place(1, V(0, 1.5f));
    arena.Step();
    EXPECT_EQ(counter.hits, 1) << "caught once in the open, still inside the catch window";
}

TEST(Explosion, AnExplosionInsideAnObstacleEndsAtOnceAndCatchesNothing)
{
    // The wall covers the centre itself. The hero at 0.8 is well within the radius of 3, so the
    // missing hit is not a matter of distance.
    ObjectsArena arena({.level = LevelText({}, Wall(0, 0, 1, 1)), .spawns = {V(-8, 0), V(0.8f, 0)}});
    GiveExplosiveDisc(arena, 0, 30000);
    HitCounter counter(arena.Hero(0));
    Explosion* e = Explosion::Spawn(arena.Hero(0), ExplosionType::Normal, false, {0.0f, 0.0f, 0.0f});
    arena.Step();
    EXPECT_FALSE(Live(e));
    EXPECT_EQ(counter.hits, 0);
}

TEST(Explosion, AFireExplosionLaysItsRingOnceAtAQuarterSecond)
{
    struct Case
    {
        bool mini;
        std::int32_t radius;
        int cells;
    };
    // Radii large enough that no two rays end in one cell.
    for (const Case c : {Case{false, 430000, 80}, Case{true, 470000, 40}})
    {
        ObjectsArena arena({.level = LevelText({}, {}, "[120, 120]"), .spawns = {V(-3, 50), V(3, 50)}});
        GiveExplosiveDisc(arena, 0, c.radius);
        GamePlay::CellManager& cells = GamePlay::CellManager::Instance();
        Explosion::Spawn(arena.Hero(0), ExplosionType::Fire, c.mini, {0.0f, 0.0f, 0.0f});
        arena.Step(3);
        EXPECT_EQ(cells.numFireCells, 0) << "0.2 s old";
        // The fourth step takes the age from 0.2 s to about 0.27 s, across the quarter second.
        arena.Step();
        EXPECT_EQ(cells.numFireCells, c.cells) << (c.mini ? "mini" : "full");
    }
}

TEST(Explosion, FireFacingAWallLiesOneUnitInFrontOfIt)
{
    ObjectsArena arena({.level = LevelText({}, Wall(2.5f, 0, 1, 6)), .spawns = {V(-8, 5), V(-8, -5)}});
    // A radius of 6 puts open fire at 6 - 1 = 5 units. The wall's near face is at 2.5 - 0.5 = 2,
    // so on that side the fire lies at 2 - 1 = 1.
    GiveExplosiveDisc(arena, 0, 60000);
    GamePlay::CellManager& cells = GamePlay::CellManager::Instance();
    Explosion::Spawn(arena.Hero(0), ExplosionType::Fire, false, {0.0f, 0.0f, 0.0f});
    arena.Step(4);
    using HC = GamePlay::HazardCell::CellType;
    EXPECT_TRUE(cells.IsPositionTouchingCellType({-5.0f, 0.0f}, HC::Fire, false))
        << "the open side: radius − 1";
    EXPECT_TRUE(cells.IsPositionTouchingCellType({1.0f, 0.0f}, HC::Fire, false))
        << "a unit before the wall at 2";
    EXPECT_FALSE(cells.IsPositionTouchingCellType({5.0f, 0.0f}, HC::Fire, false)) << "nothing past the wall";
}

}  // namespace
}  // namespace objects_test
