#include "battle/world/PlayerControl.h"
#include "battle/world/TussockyControl.h"

#include <map>
#include <utility>

#include "WorldFixture.h"

namespace battle_world_test
{
namespace
{

using dm::engine::physics::ColliderHandle;

constexpr int kActorLayer = 2;
constexpr int kPlantLayer = 5;

class FakePlant : public GamePlay::World::ITussockyPlant
{
public:
    bool isTransparent() const override { return transparent; }
    void isTransparent(bool value) override { transparent = value; }
    void CheckTransparent() override { shown = transparent; }
    bool transparent = false;
    bool shown = false;
};

// Heroes on the actor layer, grass patches on the plant layer, moved by hand.
class Grass : public ::testing::Test
{
protected:
    void SetUp() override { WorldHarness::LoadCharacters(); }

    void Place(std::int64_t id, float x, float y)
    {
        ProbeHero& hero = h.Hero(id);
        hero.TS_Position({Fixed::FromFloat(x), Fixed::FromFloat(y)});
        GameWorld& world = *h.world();
        world.FixedPhysics().SetTransform(world.Physics().BodyOf(hero.physicsCollider), hero.TS_Position(),
                                          Fixed::Zero());
        world.Physics().SyncTransforms();
    }

    // Colliders for every hero, eyesight 5 (discs 3), and two grass patches: one at (10, 0), one at (-30, 0).
    void Build(GameWorld& world)
    {
        world.Actors().actorLayer = 1u << kActorLayer;
        world.Actors().plantLayer = 1u << kPlantLayer;
        for (Actor* p : world.playerControl->players)
        {
            auto& hero = static_cast<ProbeHero&>(*p);
            hero.march = false;
            hero.property->Set(PropertyType::eyesightRadius, Fixed::FromInt(5));
            hero.property->Set(PropertyType::discEyesightRadius, Fixed::FromInt(3));
            const auto body = world.Physics().CreateBody({.type = dm::engine::physics::BodyType::Kinematic});
            hero.physicsCollider = world.Physics().AddCollider(body, {.radius = 0.5f, .layer = kActorLayer});
            hero.physicsColliderRadius(Fixed::Half());
            world.BindBehaviour(hero.physicsCollider, &hero);
        }
        for (auto [plant, x] : {std::pair{&near, 10.0f}, std::pair{&far, -30.0f}})
        {
            const auto body = world.Physics().CreateBody({.position = {x, 0.0f}});
            const ColliderHandle c = world.Physics().AddCollider(
                body,
                {.shape = dm::engine::physics::ShapeKind::Box, .size = {2.0f, 2.0f}, .layer = kPlantLayer});
            plants[c] = plant;
        }
        h.context.Slot<GamePlay::World::BattleFactories>().plantOf = [this](ColliderHandle c)
        {
            const auto it = plants.find(c);
            return it == plants.end() ? nullptr : it->second;
        };
    }

    void Start(bool teams)
    {
        BattleDefine::IsTeam(teams);
        h.Begin([this](GameWorld& w) { Build(w); });
    }

    GamePlay::World::TussockyControl& Control() { return *h.world()->tussockyControl; }

    // The local player, 21 and 22 in free-for-all at those points, two steps in; hero 21.
    ProbeHero& StartThree(std::pair<float, float> local, float x21, float x22)
    {
        h.Join(WorldHarness::kLocal);
        h.Join(21);
        h.Join(22);
        Start(false);
        Place(WorldHarness::kLocal, local.first, local.second);
        Place(21, x21, 0.0f);
        Place(22, x22, 0.0f);
        h.Frames(2);
        return h.Hero(21);
    }

    WorldHarness h;
    FakePlant near;
    FakePlant far;
    std::map<ColliderHandle, FakePlant*> plants;
};

TEST_F(Grass, AHeroInGrassHidesUntilAnOpponentComesCloseAndHidesAgainWhenItLeaves)
{
    h.Join(WorldHarness::kLocal);
    h.Join(21);
    Start(false);
    Place(WorldHarness::kLocal, 0.0f, 0.0f);
    Place(21, 10.0f, 0.0f);
    h.Frame();
    ProbeHero& enemy = h.Hero(21);
    EXPECT_TRUE(enemy.inGrass);
    EXPECT_TRUE(enemy.IsStealth());
    EXPECT_FALSE(near.transparent);  // beyond the local player's eyesight

    Place(WorldHarness::kLocal, 5.0f, 0.0f);  // 5 away: the eyesight circle touches the enemy's body
    h.Frame();
    EXPECT_FALSE(enemy.IsStealth());
    EXPECT_TRUE(Control().Discover(h.Hero(WorldHarness::kLocal), enemy));
    EXPECT_TRUE(near.transparent);
    EXPECT_TRUE(near.shown);

    Place(WorldHarness::kLocal, 0.0f, 0.0f);
    h.Frame();
    EXPECT_TRUE(enemy.IsStealth());
    EXPECT_FALSE(near.transparent);

    Place(21, 20.0f, 0.0f);  // out of the grass: no longer tracked, visible
    h.Frame();
    EXPECT_FALSE(enemy.inGrass);
    EXPECT_FALSE(enemy.IsStealth());
    h.manager().QuitMatch(false);
}

TEST_F(Grass, TeamsShareOneSightListAndOnlyTheLocalSideSeesThroughGrass)
{
    h.Join(WorldHarness::kLocal, 1);
    h.Join(8, 1);
    h.Join(21, 2);
    h.Join(22, 2);
    Start(true);
    Place(WorldHarness::kLocal, 0.0f, 40.0f);
    Place(8, 6.0f, 0.0f);     // the teammate sees the enemy in the near grass
    Place(21, 10.0f, 0.0f);   // in the near grass
    Place(22, -27.0f, 0.0f);  // an enemy next to the far grass
    // A hero is flagged in grass in its own turn of the step, so viewers before it see it a step later.
    h.Frames(2);
    ProbeHero& enemy = h.Hero(21);
    EXPECT_FALSE(enemy.IsStealth());
    EXPECT_TRUE(Control().Discover(h.Hero(WorldHarness::kLocal), enemy));  // the team's list
    EXPECT_EQ(Control().curFrameDiscovers.size(), 2u);                     // one per team
    EXPECT_TRUE(near.transparent);                                         // within a teammate's eyesight
    EXPECT_FALSE(far.transparent);                                         // seen only by an opponent
    h.manager().QuitMatch(false);
}

TEST_F(Grass, WithNobodyInGrassTheLocalSideStillSeesThroughTheGrassNearIt)
{
    h.Join(WorldHarness::kLocal);
    h.Join(21);
    Start(false);
    Place(WorldHarness::kLocal, 5.0f, 0.0f);  // 4 from the near grass, not in it
    Place(21, -26.0f, 0.0f);                  // an opponent 3 from the far grass, not in it
    h.Frames(2);
    EXPECT_FALSE(h.Hero(WorldHarness::kLocal).inGrass);
    EXPECT_FALSE(h.Hero(21).inGrass);
    EXPECT_TRUE(near.transparent);
    EXPECT_TRUE(near.shown);
    EXPECT_FALSE(far.transparent);
    h.manager().QuitMatch(false);
}

TEST_F(Grass, HidingRunsBeforeRevealingSoAHeroFoundByAnotherSideStaysVisible)
{
    ProbeHero& enemy = StartThree({5.5f, 0.0f}, 10.0f, 40.0f);
    ASSERT_FALSE(enemy.IsStealth());
    EXPECT_EQ(Control().curFrameDiscovers.size(), 3u);  // one per player in free-for-all
    // The local player loses it, the third player finds it in the same step.
    Place(WorldHarness::kLocal, -10.0f, 0.0f);
    Place(22, 14.5f, 0.0f);
    h.Frame();
    EXPECT_FALSE(enemy.IsStealth());
    EXPECT_FALSE(Control().Discover(h.Hero(WorldHarness::kLocal), enemy));
    EXPECT_TRUE(Control().Discover(h.Hero(22), enemy));
    h.manager().QuitMatch(false);
}

TEST_F(Grass, AHeroThatStepsIntoGrassIsFoundInThatStepByTheViewersAfterIt)
{
    ProbeHero& enemy = StartThree({0.0f, 40.0f}, 20.0f, 14.5f);  // nobody in grass yet
    ASSERT_FALSE(enemy.inGrass);
    Place(21, 10.0f, 0.0f);  // flagged in its own turn, before the third player's
    h.Frame();
    EXPECT_TRUE(enemy.inGrass);
    EXPECT_TRUE(Control().Discover(h.Hero(22), enemy));
    EXPECT_FALSE(enemy.IsStealth());
    Place(22, 40.0f, 0.0f);
    h.Frame();
    EXPECT_FALSE(Control().Discover(h.Hero(22), enemy));
    EXPECT_TRUE(enemy.IsStealth());
    h.manager().QuitMatch(false);
}

// Parts that keep saying "in grass" after the hero walked out are still counted as in grass, so a viewer
// later in the same step still finds the hero.
TEST_F(Grass, AHeroWhosePartsKeepTheirGrassFlagIsStillFoundLaterInTheStep)
{
    ProbeHero& enemy = StartThree({0.0f, 40.0f}, 10.0f, 40.0f);
    ASSERT_TRUE(enemy.inGrass);
    enemy.keepsGrass = true;
    Place(21, 20.0f, 0.0f);  // out of the grass, told so in its own turn
    Place(22, 24.5f, 0.0f);
    h.Frame();
    EXPECT_TRUE(enemy.inGrass);
    EXPECT_TRUE(Control().Discover(h.Hero(22), enemy));
    h.manager().QuitMatch(false);
}

TEST(SightLists, KeepTheirKeysInOrderAndFindOnlyThoseMade)
{
    GamePlay::World::SightLists lists;
    for (const std::int64_t key : {7, -2, 30, 7, 0, 12})
    {
        lists[key].push_back(nullptr);
    }
    std::vector<std::int64_t> keys;
    std::vector<std::size_t> sizes;
    for (const auto& [key, list] : lists)
    {
        keys.push_back(key);
        sizes.push_back(list.size());
    }
    EXPECT_EQ(keys, (std::vector<std::int64_t>{-2, 0, 7, 12, 30}));
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 1, 2, 1, 1}));
    for (const std::int64_t key : {-3, 1, 8, 31})
    {
        EXPECT_EQ(lists.find(key), lists.end()) << key;
    }
    const auto& read = lists;
    ASSERT_NE(read.find(12), read.end());
    EXPECT_EQ(read.find(12)->first, 12);
    // A place tried first is taken only when it holds the key; else the key is looked up (or made).
    const struct
    {
        std::size_t at;
        std::int64_t key;
        bool found;
    } tries[] = {{2, 7, true}, {0, 7, true}, {9, 30, true}, {1, 8, false}, {4, -3, false}};
    for (const auto& t : tries)
    {
        const auto it = lists.find(t.at, t.key);
        EXPECT_EQ(it != lists.end(), t.found) << t.at << " " << t.key;
        if (t.found)
        {
            EXPECT_EQ(it->first, t.key);
        }
    }
    EXPECT_EQ(lists.Of(2, 7).size(), 2u);
    EXPECT_EQ(lists.Of(0, 12).size(), 1u);
    EXPECT_TRUE(lists.Of(0, 5).empty());
    EXPECT_EQ(lists.size(), 6u) << "5 made in its place";
    EXPECT_EQ(lists.find(3, 5), lists.begin() + 2);
    lists.clear();
    EXPECT_EQ(lists.size(), 0u);
}

TEST_F(Grass, NothingChangesInPvEOrOutsidePlaying)
{
    for (const bool pve : {true, false})
    {
        SCOPED_TRACE(pve);
        WorldHarness::LoadCharacters();
        WorldHarness local;
        local.Join(WorldHarness::kLocal);
        local.Join(21);
        if (pve)
        {
            BattleDefine::SetMatch(MatchDefinition::Challenge);
        }
        local.Begin([this](GameWorld& w) { Build(w); });
        if (!pve)
        {
            local.manager().SetState(BattleState::WaitEnd);
        }
        ProbeHero& enemy = local.Hero(21);
        enemy.TS_Position({Fixed::FromInt(10), Fixed::Zero()});
        local.Frames(2);
        EXPECT_FALSE(enemy.inGrass);
        EXPECT_FALSE(enemy.IsStealth());
        local.manager().QuitMatch(false);
    }
}

}  // namespace
}  // namespace battle_world_test
