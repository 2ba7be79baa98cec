// The areas and amulet rings of the powerups made as real map objects in a small battle.
#include "battle/match/MapObjectsSkillWorld.h"
#include "battle/objects/AmuletBall.h"
#include "battle/objects/Area.h"
#include "battle/objects/AreaData.h"
#include "battle/objects/AreaKinds.h"
#include "battle/player/Player.h"
#include "battle/world/BattleManager.h"
#include "battle/world/EntityControl.h"
#include "battle/world/GameWorld.h"

#include "tests/battle/objects/support/ObjectsArena.h"
#include "tests/battle/support/MapObjectsOnlySkillWorld.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using GamePlay::AreaPlacement;
using GamePlay::BuffType;
using GamePlay::MapObjectsSkillWorld;
using objects_test::ObjectsArena;

// GoogleTest runs a registered environment's SetUp once, ahead of the first test, so the tables
// are in place before any Battle builds its arena and no test has to load them itself.
class TablesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { ObjectsArena::LoadTables(); }
};

// Registration happens during static initialisation, which puts it ahead of the test run.
// GoogleTest takes ownership of the environment, so nothing here may delete it; the variable
// exists only to make the initialiser run.
[[maybe_unused]] ::testing::Environment* const kTables =
    ::testing::AddGlobalTestEnvironment(new TablesEnvironment);

FixedVector2 V(int x, int y)
{
    return {Fixed::FromInt(x), Fixed::FromInt(y)};
}

// Two heroes four units apart and the skill world under test. The arena is declared first, so it
// is built before the world and outlives it. Areas() reads the current BattleManager's list, not a
// member of the arena.
struct Battle
{
    Battle() : arena({.heroes = 2, .spawns = {V(0, 0), V(4, 0)}}) {}
    AreaPlacement Placement(std::string kind)
    {
        // The area sits on hero 1's spawn and belongs to hero 0. With radius 1 around (4, 0) it
        // covers hero 1, while the caster at (0, 0) stays well outside. Tests change single fields
        // of the returned copy for the kind they need.
        AreaPlacement p;
        p.kind = std::move(kind);
        p.at = V(4, 0);
        p.caster = &arena.Hero(0);
        p.radius = Fixed::One();
        p.propertyValue = Fixed::FromInt(12);
        p.attackCount = Fixed::One();
        p.afterPlaceExecute = true;
        p.teamType = 1;
        p.buffs.push_back({BuffType::Stun, Fixed::Half(), {}});
        return p;
    }
    const std::vector<GamePlay::Entity*>& Areas() const { return BattleManager::instance()->activeAreas; }

    ObjectsArena arena;
    GamePlay::Testing::MapObjectsOnlySkillWorld world;
};

TEST(MapObjectsSkillWorld, AnAreaIsPlacedWithItsRecordAndStrikesTheEnemyInside)
{
    Battle b;
    b.world.PlaceArea(b.Placement("Area"));
    ASSERT_EQ(b.Areas().size(), 1u);
    const auto* area = dynamic_cast<GamePlay::Area*>(b.Areas()[0]);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(area->data, nullptr);
    EXPECT_EQ(area->data->caster.Get(), &b.arena.Hero(0));
    ASSERT_EQ(area->data->buffs.size(), 1u);
    EXPECT_EQ(area->data->buffs[0].type, BuffType::Stun);
    // One step is enough for the strike: hero 1 goes from 100 to 100 - 12 = 88 and carries the
    // stun, and the caster keeps its 100.
    b.arena.Step();
    EXPECT_EQ(b.arena.Hero(1).HP(), Fixed::FromInt(88));
    EXPECT_TRUE(b.arena.Hero(1).HasBuff(BuffType::Stun));
    EXPECT_EQ(b.arena.Hero(0).HP(), Fixed::FromInt(100));
}

TEST(MapObjectsSkillWorld, EachKindGetsItsOwnRecordAndAnUnknownKindIsRefused)
{
    Battle b;
    AreaPlacement totem = b.Placement("Totem");
    totem.hp = Fixed::FromInt(30);
    totem.atk = Fixed::Half();
    AreaPlacement trap = b.Placement("Trap");
    trap.discoverRadius = Fixed::FromInt(2);
    trap.triggerRadius = Fixed::One();
    AreaPlacement storm = b.Placement("Snowstorm");
    storm.standingTimer = Fixed::FromInt(3);
    storm.standingBuff = GamePlay::AreaBuff{BuffType::Freeze, Fixed::One(), {}};
    // The casts below go by index, so they rely on the list keeping the order of placement: totem
    // 0, trap 1, storm 2.
    for (const AreaPlacement* p : {&totem, &trap, &storm})
    {
        b.world.PlaceArea(*p);
    }
    ASSERT_EQ(b.Areas().size(), 3u);
    const auto* t = dynamic_cast<GamePlay::Totem*>(b.Areas()[0]);
    const auto* r = dynamic_cast<GamePlay::Trap*>(b.Areas()[1]);
    const auto* s = dynamic_cast<GamePlay::Snowstorm*>(b.Areas()[2]);
    // This has to be an ASSERT, because the next lines dereference all three pointers.
    ASSERT_TRUE(t != nullptr && r != nullptr && s != nullptr);
    const auto* td = dynamic_cast<const GamePlay::TotemData*>(t->data.get());
    const auto* rd = dynamic_cast<const GamePlay::TrapData*>(r->data.get());
    const auto* sd = dynamic_cast<const GamePlay::SnowstormData*>(s->data.get());
    ASSERT_TRUE(td != nullptr && rd != nullptr && sd != nullptr);
    EXPECT_EQ(td->hp, Fixed::FromInt(30));
    EXPECT_EQ(td->atk, Fixed::Half());
    EXPECT_EQ(rd->discoverRadius, Fixed::FromInt(2));
    EXPECT_EQ(rd->triggerRadius, Fixed::One());
    EXPECT_EQ(sd->standingTimer, Fixed::FromInt(3));
    ASSERT_TRUE(sd->standingBuff.has_value());
    EXPECT_EQ(sd->standingBuff->type, BuffType::Freeze);

    // The capture starts only now, just before the one placement that is expected to log an error.
    // Silenced lines are still recorded, which is what lets Contains find the message.
    dm::tests::LogCapture log;
    log.SilenceAll();
    b.world.PlaceArea(b.Placement("Whirlpool"));
    EXPECT_EQ(b.Areas().size(), 3u);
    EXPECT_TRUE(log.Contains(dm::engine::platform::LogType::Error, "no area kind \"Whirlpool\""));
}

TEST(MapObjectsSkillWorld, ARingOrbitsItsOwnerUntilRecycledAndItsHandleIsGoneAfter)
{
    for (const char* asset : {"AmuletBall", "DunPai"})
    {
        // A fresh battle for each asset, so the search below cannot meet the previous asset's
        // group.
        Battle b;
        std::vector<GamePlay::Entity*> touched;
        GamePlay::AmuletRing ring;
        ring.owner = &b.arena.Hero(0);
        ring.count = 3;
        ring.distance = Fixed::FromInt(2);
        ring.ballAsset = asset;
        ring.model = "FlashBall";
        ring.onTrigger = [&touched](FixedVector2, GamePlay::Entity* e) { touched.push_back(e); };
        const std::int32_t handle = b.world.CreateRing(ring);
        ASSERT_NE(handle, 0) << asset;
        GamePlay::AmuletBallGroup* group = nullptr;
        // CreateRing hands back only a number, so the group is looked up among the world's
        // entities by its type.
        for (GamePlay::Entity* e : b.arena.World().entityControl->entitys)
        {
            if (auto* g = dynamic_cast<GamePlay::AmuletBallGroup*>(e))
            {
                group = g;
            }
        }
        ASSERT_NE(group, nullptr) << asset;
        EXPECT_EQ(group->balls.size(), 3u);
        GamePlay::AmuletBall* ball = group->balls[0];
        // The contact is reported by hand with hero 1's collider, so the callback is checked
        // without waiting for a ball to orbit into the hero. Exactly one entry is expected in the
        // list.
        ball->OnTriggerEnter2D(b.arena.Hero(1).damageCollider);
        EXPECT_EQ(touched, std::vector<GamePlay::Entity*>{&b.arena.Hero(1)}) << asset;
        b.world.RecycleRing(handle);
        EXPECT_TRUE(group->balls.empty());
        b.world.RecycleRing(handle);  // already gone: nothing
        // A ring without an owner is refused with handle 0, the same value the check after the
        // first CreateRing treats as failure.
        ring.owner = nullptr;
        EXPECT_EQ(b.world.CreateRing(ring), 0);
    }
}

}  // namespace
