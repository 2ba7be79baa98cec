/*
 * Builds and steps a small battle for tests and hashes its state after a step, so that runs can be
 * compared. LoadTables goes first. The constructor then puts its own factories into the host's
 * context, registers the heroes, makes the world, plants the grass, readies and starts the match,
 * and hands discs to the heroes the world now holds. Heroes and discs move themselves in
 * OnSimulate. The heroes' moves come from the context's generators, so the seed and the order of
 * draws shape the hashes.
 */
#include "tests/battle/world/scenario/ProbeBattle.h"

#include "tables/blob/TableMgrMain.h"
#include "tables/content/BlobWriter.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/IHeroParts.h"
#include "battle/scenario/StandInHero.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleManager.h"
#include "battle/world/EntityControl.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/PlayerInfos.h"
#include "battle/world/TussockyControl.h"
#include "battle/world/WComponent.h"
#include "battle/world/WorldParts.h"

#include "generated/tables/CfgMgr.h"

#include <map>
#include <stdexcept>

namespace battle_world_scenario
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::physics::ColliderHandle;

namespace
{

// Serves both as a collider's layer number and as a bit position: layer 2 gives the actor mask 1
// << 2 = 4, and layer 5 gives the plant mask 32.
constexpr int kActorLayer = 2;
constexpr int kPlantLayer = 5;
constexpr std::int64_t kLocal = 1;
constexpr std::string_view kWanderStream = "botBrain";
// Half the arena's side: heroes are kept between -12 and 12 on both axes.
const Fixed kArena = Fixed::FromInt(12);

// The pointer is dereferenced unchecked, so a world must have been made before this is called.
GamePlay::World::GameWorld& CurrentWorld()
{
    return *BattleManager::world();
}

}  // namespace

// A hero that turns at random every few steps and walks, bouncing off the arena's edge.
class ScenarioHero : public GamePlay::Actor, public GamePlay::IHeroParts
{
public:
    // The hero is its own parts object, so the pointer stays good exactly as long as the hero
    // does.
    ScenarioHero() { heroParts = this; }
    GamePlay::ActorKind Kind() const override { return GamePlay::ActorKind::Hero; }
    void ResetThrownDiscs() override {}
    bool HasBotBrain() const override { return false; }
    void ResetBotBrain() override {}
    void DisableBotBrain() override {}
    void Go(Fixed, Fixed) override {}
    void Evaporate() override {}
    void ForceTransform() override {}
    void HudForceTransform() override {}
    void StartAppear() override {}
    void ShowHeadBar(bool) override {}
    void ShowReviveBar(bool) override {}
    bool IsInTussocky() const override { return inGrass_; }
    // Entering or leaving grass also switches stealth, so the two flags change together here.
    void SetIsInTussocky(bool value) override
    {
        inGrass_ = value;
        IsStealth(value);
    }
    FixedVector2 visbleposition() const override { return TS_Position(); }

protected:
    void OnSimulate(Fixed dt) override
    {
        GamePlay::BattleContext& context = GamePlay::BattleContext::Current();
        // The turn is decided and aimed by the main generator while the speed comes from a
        // separate stream. An extra draw from either one shifts its later values and so changes
        // the path.
        if (context.Random().Next(0, 8) == 0)
        {
            // A draw of 25 gives 3 + 2.5 = 5.5 units per second.
            const Fixed speed =
                Fixed::FromInt(3) + Fixed::FromRatio(context.Stream(kWanderStream).Range(0, 40), 10);
            const std::int32_t turn = context.Random().Next(0, 4);
            const FixedVector2 dirs[] = {{speed, Fixed::Zero()},
                                         {Fixed::Zero(), speed},
                                         {-speed, Fixed::Zero()},
                                         {Fixed::Zero(), -speed}};
            velocity = dirs[turn];
        }
        FixedVector2 p = TS_Position() + velocity * dt;
        // A step that would cross the edge is dropped on that axis and the velocity flipped. With
        // x at 11.9 and a move of 0.4, x stays 11.9 and the next step leads back to 11.5. The axes
        // are checked apart, so a corner turns both.
        if (p.x > kArena || p.x < -kArena)
        {
            velocity.x = -velocity.x;
            p.x = TS_Position().x;
        }
        if (p.y > kArena || p.y < -kArena)
        {
            velocity.y = -velocity.y;
            p.y = TS_Position().y;
        }
        TS_Position(p);
        GamePlay::World::GameWorld& world = CurrentWorld();
        // The physics body keeps a position of its own. Without this it would stay at the spawn
        // point while the hero walked on.
        world.FixedPhysics().SetTransform(world.Physics().BodyOf(physicsCollider), p, Fixed::Zero());
        Actor::OnSimulate(dt);
    }

private:
    bool inGrass_ = false;
};

// A thrown disc circling its owner's corner of the arena; it sees into grass for its owner.
class ScenarioDisc : public GamePlay::Entity, public GamePlay::World::ISightDisc
{
public:
    // Not owned: the hero belongs to the world, and the disc must not use it after the world is
    // gone.
    GamePlay::Actor* owner = nullptr;
    std::int32_t phase = 0;

    GamePlay::Actor* SightOwner() const override { return owner; }
    FixedVector2 SightPosition() const override { return TS_Position(); }

protected:
    void OnSimulate(Fixed dt) override
    {
        ++phase;
        const Fixed radius = Fixed::FromInt(4);
        // Ten steps per side make a square lap of 40. Phase 9 still heads right, phase 10 turns
        // up, and phase 40 heads right again.
        const std::int32_t quarter = (phase / 10) % 4;
        const FixedVector2 dirs[] = {{radius, Fixed::Zero()},
                                     {Fixed::Zero(), radius},
                                     {-radius, Fixed::Zero()},
                                     {Fixed::Zero(), -radius}};
        TS_Position(TS_Position() + dirs[quarter] * dt);
        Entity::OnSimulate(dt);
    }
};

// Only remembers the flag it is given. CheckTransparent does nothing, so the value changes through
// the setter alone.
class ScenarioPlant : public GamePlay::World::ITussockyPlant
{
public:
    bool isTransparent() const override { return transparent_; }
    void isTransparent(bool value) override { transparent_ = value; }
    void CheckTransparent() override {}

private:
    bool transparent_ = false;
};

// Joins the two bases the runner factory's result needs and adds no behaviour of its own.
class ScenarioRunner : public GamePlay::World::WComponent, public GamePlay::World::IMatchRunner
{
};

// Writes a Character table with the single ID 1 to a blob in memory and loads it from there.
// Loading is tried only if writing succeeded, and a failure of either throws.
void ProbeBattle::LoadTables()
{
    dm::tables::TableDraft characters{"Character", {{"ID", 1}}, 0, {}};
    characters.rows = {{std::int32_t{1}}};
    std::vector<std::uint8_t> blob;
    if (!dm::tables::BlobWriter::Write({characters}, blob).ok() || !TableMgrMain::LoadTable(blob).ok())
    {
        throw std::runtime_error("ProbeBattle: the probe tables did not load");
    }
    // Built now, so battles on other threads only read the cache.
    CfgMgr::GetCharacterCfgDic();
}

ProbeBattle::ProbeBattle(const ProbeBattleDef& def)
    : host_({.seed = def.seed, .serverTime = 0, .battleSteps = false})
{
    auto& factories = host_.Context().Slot<GamePlay::World::BattleFactories>();
    factories.player = [](GamePlay::World::GameWorld& world, const PlayerStaticData& data,
                          dm::engine::fixmath::FloatVector3) -> std::shared_ptr<GamePlay::Actor>
    {
        auto hero = std::make_shared<ScenarioHero>();
        hero->guid = data.PlayerID;
        hero->Team = static_cast<GamePlay::TeamType>(data.Team);
        hero->property = std::make_unique<GamePlay::Property>();
        hero->property->Set(PropertyType::hp, Fixed::FromInt(100));
        hero->property->Set(PropertyType::eyesightRadius, Fixed::FromInt(5));
        hero->property->Set(PropertyType::discEyesightRadius, Fixed::FromInt(3));
        // Spawns on a grid five wide with 4 units between heroes. Id 1 starts at (-4, -4), id 5 at
        // (-8, 0) and id 6 at (-4, 0). Ids up to 24 fit, the last row lying on y = 12.
        const Fixed x = Fixed::FromInt(static_cast<std::int32_t>(data.PlayerID % 5) * 4 - 8);
        const Fixed y = Fixed::FromInt(static_cast<std::int32_t>(data.PlayerID / 5) * 4 - 4);
        hero->TS_Position({x, y});
        const auto body = world.Physics().CreateBody(
            {.type = dm::engine::physics::BodyType::Kinematic, .position = hero->TS_Position().ToFloat()});
        // The 0.5 here and the fixed-point half on the next line are the same radius and must be
        // changed together.
        hero->physicsCollider = world.Physics().AddCollider(body, {.radius = 0.5f, .layer = kActorLayer});
        hero->physicsColliderRadius(Fixed::Half());
        world.BindBehaviour(hero->physicsCollider, hero.get());
        hero->Init();
        hero->HP(Fixed::FromInt(100));
        return hero;
    };
    factories.runner = [](GamePlay::World::GameWorld&, GamePlay::RunnerKind)
    { return std::make_shared<ScenarioRunner>(); };
    // Shared with the lambda below, so patches added after the world is made are still found. The
    // map only points at plants; plants_ owns them. An unknown collider yields null.
    auto plantsByCollider = std::make_shared<std::map<ColliderHandle, ScenarioPlant*>>();
    factories.plantOf = [plantsByCollider](ColliderHandle c) -> GamePlay::World::ITussockyPlant*
    {
        const auto it = plantsByCollider->find(c);
        return it == plantsByCollider->end() ? nullptr : it->second;
    };

    GamePlay::BattleDefine::SetMatch(MatchDefinition::KingOfTheHill);
    GamePlay::BattleDefine::IsTeam(def.teams);
    PlayerInfos::RoleID(kLocal);
    for (int i = 0; i < def.heroes; ++i)
    {
        // Guids run on from 1, so the first hero has the id just given to PlayerInfos and is also
        // the one of type 0. With teams on, heroes alternate between 1 and 2; otherwise all get 0.
        GamePlay::Scenario::AddStandInHero(host_.Context(), {.guid = kLocal + i,
                                                             .team = def.teams ? 1 + i % 2 : 0,
                                                             .type = i == 0 ? 0 : 1,
                                                             .level = 0,
                                                             .statistics = false});
    }
    GamePlay::World::GameWorld& world = host_.MakeWorld("ProbeBattle", false);
    world.Actors().actorLayer = 1u << kActorLayer;
    world.Actors().plantLayer = 1u << kPlantLayer;
    for (const FixedVector2 at : {FixedVector2{Fixed::FromInt(-6), Fixed::FromInt(-6)},
                                  FixedVector2{Fixed::FromInt(6), Fixed::FromInt(-6)},
                                  FixedVector2{Fixed::FromInt(-6), Fixed::FromInt(6)},
                                  FixedVector2{Fixed::FromInt(6), Fixed::FromInt(6)}})
    {
        // Held by pointer so that the address put in the map survives when plants_ grows.
        plants_.push_back(std::make_unique<ScenarioPlant>());
        const auto body = world.Physics().CreateBody({.position = at.ToFloat()});
        const ColliderHandle c = world.Physics().AddCollider(
            body, {.shape = dm::engine::physics::ShapeKind::Box, .size = {4.0f, 4.0f}, .layer = kPlantLayer});
        (*plantsByCollider)[c] = plants_.back().get();
    }
    world.Physics().SyncTransforms();
    world.Ready(0, 15);
    world.Start(0);
    // Read after Start, since each disc needs a living owner and a place to begin.
    const std::vector<GamePlay::Actor*>& heroes = world.playerControl->players;
    // With no heroes no disc is made, which also keeps the remainder below from dividing by zero.
    // Twenty discs over six heroes give the first two four each and the others three.
    for (int i = 0; i < def.discs && !heroes.empty(); ++i)
    {
        auto disc = std::make_shared<ScenarioDisc>();
        disc->guid = 1000 + i;
        disc->owner = heroes[static_cast<std::size_t>(i) % heroes.size()];
        disc->TS_Position(disc->owner->TS_Position());
        // Spreads the discs around their lap: disc 0 begins by heading right, disc 4 at phase 12
        // by heading up.
        disc->phase = i * 3;
        disc->Init();
        world.tussockyControl->AddDiscEyesight(disc.get());
        discs_.push_back(std::move(disc));
    }
}

// Runs before the members are destroyed, so plants and discs still exist while the slots are
// cleared. Afterwards plants_, discs_ and host_ go in that order, the reverse of their
// declaration.
ProbeBattle::~ProbeBattle()
{
    for (auto& disc : discs_)
    {
        disc->Dispose();
    }
    host_.ClearSlots();
}

GamePlay::World::GameWorld& ProbeBattle::World() const
{
    return CurrentWorld();
}

// Goes through the BattleManager instance and not through host_, so this battle must be the
// current one.
void ProbeBattle::Step()
{
    BattleManager::instance()->OnFixedStep();
}

std::uint64_t ProbeBattle::Hash() const
{
    return World().StateHash();
}

// The first hash is taken after the first step, so the starting state is not in the list. Zero
// steps give an empty list; a negative count would turn into a huge reserve.
std::vector<std::uint64_t> ProbeBattle::Run(const ProbeBattleDef& def, int steps)
{
    ProbeBattle battle(def);
    std::vector<std::uint64_t> hashes;
    hashes.reserve(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i)
    {
        battle.Step();
        hashes.push_back(battle.Hash());
    }
    return hashes;
}

}  // namespace battle_world_scenario
