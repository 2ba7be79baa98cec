/*
 * Runs a whole battle on the calling thread, with a probe hero, entity, runner and session host
 * that write what they are asked into one shared log. The harness constructor fills the context's
 * slots with these probes, a hand-set clock and a publish hook, then attaches the battle manager
 * to the loop. A test loads the character table, joins participants, and calls Begin, which makes
 * the world and takes it through Ready and Start. It then advances frame by frame and compares the
 * log, or the state of the heroes, with what it expects.
 */
#pragma once

#include "tables/blob/TableMgrMain.h"
#include "tables/content/BlobWriter.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/IHeroParts.h"
#include "battle/scenario/StandInHero.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleManager.h"
#include "battle/world/BattleScheduler.h"
#include "battle/world/GameWorld.h"
#include "battle/world/MonsterControl.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/PlayerInfos.h"
#include "battle/world/WComponent.h"
#include "battle/world/WorldParts.h"

#include "tests/battle/support/BattleHost.h"
#include "tests/support/LogCapture.h"

#include "generated/tables/CfgMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class CfgMgrTestPeer
{
public:
    static void Clear() { CfgMgr::ClearCaches(); }
};

namespace battle_world_test
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector3;
using GamePlay::Actor;
using GamePlay::BattleContext;
using GamePlay::BattleContextScope;
using GamePlay::BattleDefine;
using GamePlay::BattleState;
using GamePlay::World::GameWorld;
using GamePlay::World::WorldStage;

// Both the ID of the one Character row that LoadCharacters writes and the default model of Join,
// so a hero joined without a model refers to a row that exists.
inline constexpr std::int32_t kHeroModel = 1;

// What the probes do, in one log.
struct Trace
{
    // Lines stay in the order of the calls, which is what lets tests check order across different
    // probes.
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

// A hero whose parts beyond the body write what they are asked.
class ProbeHero : public Actor, public GamePlay::IHeroParts
{
public:
    // Null keeps the hero silent; Log checks it, unlike the other probes, which write without a
    // check.
    Trace* trace = nullptr;
    bool inGrass = false;
    /// Its parts keep their grass flag whatever they are told.
    bool keepsGrass = false;
    bool march = true;
    // Counts the requests to show the bar; a request to hide it adds nothing and takes nothing
    // away.
    int headBars = 0;

    // The hero is its own parts object, so whatever the battle asks through heroParts lands in the
    // overrides below.
    ProbeHero() { heroParts = this; }
    GamePlay::ActorKind Kind() const override { return GamePlay::ActorKind::Hero; }
    void ResetThrownDiscs() override {}
    bool HasBotBrain() const override { return false; }
    void ResetBotBrain() override {}
    void DisableBotBrain() override {}
    void Go(Fixed invulnerable, Fixed immovable) override
    {
        // std::to_string prints a float with six decimals, so guid 7 with 1.5 and 0 gives "go 7
        // 1.500000 0.000000".
        Log("go " + std::to_string(guid) + " " + std::to_string(invulnerable.ToFloat()) + " " +
            std::to_string(immovable.ToFloat()));
    }
    void Evaporate() override {}
    void ForceTransform() override {}
    void HudForceTransform() override {}
    void StartAppear() override {}
    void ShowHeadBar(bool show) override { headBars += show ? 1 : 0; }
    void ShowReviveBar(bool) override {}
    bool IsInTussocky() const override { return inGrass; }
    void SetIsInTussocky(bool value) override
    {
        // Leaving here keeps the stealth state as well as the flag, since both are set below.
        if (keepsGrass)
        {
            return;
        }
        inGrass = value;
        // Entering or leaving grass sets stealth to match. Stealth can later be cleared alone, so
        // a hero that has been found is still in grass but visible.
        IsStealth(value);
    }
    FixedVector2 visbleposition() const override { return TS_Position(); }
    void DisableActor() override
    {
        Log("disable " + std::to_string(guid));
        Actor::DisableActor();
    }
    void Dispose() override
    {
        // Checked before the base call, so a hero that is no longer enabled is disposed without a
        // line in the log.
        if (enable)
        {
            Log("dispose hero " + std::to_string(guid));
        }
        Actor::Dispose();
    }

protected:
    void OnSimulate(Fixed dt) override
    {
        Log("step hero " + std::to_string(guid));
        if (!march)
        {
            return;
        }
        // A plain march, so the state hash moves.
        velocity = {Fixed::FromRatio(guid % 7 + 1, 10), Fixed::FromRatio(guid % 3, 10)};
        // Guid 7 moves at (0.1, 0.1) and guid 30 at (0.3, 0). For guids from zero up the x speed
        // lies between 0.1 and 0.7, so a marching hero is never at rest.
        TS_Position(TS_Position() + velocity * dt);
    }
    void OnLateSimulate(Fixed) override { Log("late hero " + std::to_string(guid)); }

private:
    void Log(std::string line)
    {
        if (trace != nullptr)
        {
            trace->Add(std::move(line));
        }
    }
};

// An entity that logs its steps; an optional hook runs inside its step.
class ProbeEntity : public GamePlay::Entity
{
public:
    // Must be set before the first step: both step methods write through it without a null check.
    Trace* trace = nullptr;
    std::string name;
    std::function<void()> onStep;

protected:
    void OnSimulate(Fixed) override
    {
        trace->Add("step " + name);
        // The step is logged before the hook runs, so it is in the log even when the hook disposes
        // this very entity.
        if (onStep)
        {
            onStep();
        }
    }
    void OnLateSimulate(Fixed) override { trace->Add("late " + name); }
};

// The runner of every probe battle: logs its life cycle.
class ProbeRunner : public GamePlay::World::WComponent, public GamePlay::World::IMatchRunner
{
public:
    Trace* trace = nullptr;
    // The answer to PvpTeamCount; the harness copies it from runnerTeams when the runner is made.
    std::int32_t teams = 0;
    void Ready() override { trace->Add("runner ready"); }
    void Start() override { trace->Add("runner start"); }
    std::int32_t PvpTeamCount() const override { return teams; }
    void Dispose() override
    {
        trace->Add("runner dispose");
        WComponent::Dispose();
    }

protected:
    void OnSimulate(Fixed) override { trace->Add("runner"); }
};

// A session host that logs the lobby side of the session.
class ProbeHost : public GamePlay::World::IBattleSessionHost
{
public:
    Trace* trace = nullptr;
    void StartLoading() override { trace->Add("host StartLoading"); }
    void EndLoading() override { trace->Add("host EndLoading"); }
    void OnExitBattleState() override { trace->Add("host OnExitBattleState"); }
    void SetUICameraRenderTypeValue(int v) override { trace->Add("host camera " + std::to_string(v)); }
    void WindowBack() override { trace->Add("host WindowBack"); }
    void OpenPauseDialog() override { trace->Add("host PauseUI"); }
    void MessageBoxOneBtn(std::string_view key, std::function<void()> onClick) override
    {
        trace->Add("host box " + std::string(key));
        // Kept rather than called, so a test can press the button itself at the moment it chooses.
        boxButton = std::move(onClick);
    }
    void DestroyPooledObjects() override { trace->Add("host DestroyPooledObjects"); }
    std::function<void()> boxButton;
};

// One battle on the calling thread, on the scenario host (its frames are exactly one battle step), with
// the probe factories and the tables the world checks.
class WorldHarness
{
public:
    // The constructor gives this guid to PlayerInfos as the role of the local player.
    static constexpr std::int64_t kLocal = 7;

    explicit WorldHarness(std::uint32_t seed = 1) : battle({.seed = seed})
    {
        auto& engine = context.Slot<GamePlay::World::BattleEngine>();
        engine.host = &host;
        // Reads serverMs afresh on each call, so a test moves server time by adding to that field.
        engine.serverClock = [this] { return serverMs; };
        engine.publish = [this](std::string_view key) { trace.Add("publish " + std::string(key)); };
        host.trace = &trace;
        auto& f = context.Slot<GamePlay::World::BattleFactories>();
        f.player = [this](GameWorld&, const PlayerStaticData& data,
                          FloatVector3 parking) -> std::shared_ptr<Actor>
        {
            auto hero = std::make_shared<ProbeHero>();
            // Read when the hero is made: setting heroTrace after Begin leaves the existing heroes
            // silent.
            hero->trace = heroTrace ? &trace : nullptr;
            hero->guid = data.PlayerID;
            hero->Team = static_cast<GamePlay::TeamType>(data.Team);
            hero->property = std::make_unique<GamePlay::Property>();
            hero->property->Set(PropertyType::hp, Fixed::FromInt(100));
            hero->position(parking);
            hero->Init();
            hero->HP(Fixed::FromInt(100));
            // One entry per hero in the order they were made, so an index here is the place in
            // that order.
            parked.push_back(parking);
            return hero;
        };
        f.runner = [this](GameWorld&, GamePlay::RunnerKind) -> std::shared_ptr<GamePlay::World::WComponent>
        {
            auto r = std::make_shared<ProbeRunner>();
            r->trace = &trace;
            r->teams = runnerTeams;
            return r;
        };
        GamePlay::BattleDefine::SetMatch(MatchDefinition::KingOfTheHill);
        PlayerInfos::RoleID(kLocal);
        manager().AttachToLoop();
    }

    // The battle ends while its loop and its trace are still alive.
    ~WorldHarness() { battle.ClearSlots(); }

    // Builds a one-row Character table in memory and loads it as the game's tables. The ASSERT
    // macros return from the function they stand in, so this one has to return void.
    static void LoadCharacters()
    {
        // Drops rows cached from an earlier load, so the lookup at the end is answered from the
        // new table.
        CfgMgrTestPeer::Clear();
        dm::tables::TableDraft characters{"Character", {{"ID", 1}}, 0, {}};
        characters.rows = {{std::int32_t{kHeroModel}}};
        std::vector<std::uint8_t> blob;
        ASSERT_TRUE(dm::tables::BlobWriter::Write({characters}, blob).ok());
        ASSERT_TRUE(TableMgrMain::LoadTable(blob).ok());
        CfgMgr::GetCharacterCfgDic();
    }

    BattleManager& manager() { return *BattleManager::instance(); }
    // Null once QuitMatch has run; tests that go on after quitting must not dereference it.
    GameWorld* world() { return BattleManager::world(); }

    // Call before Begin. A guid other than kLocal is an ordinary participant, and the default team
    // is 0.
    void Join(std::int64_t id, std::int32_t team = 0, std::int32_t type = 0, std::int32_t model = kHeroModel)
    {
        GamePlay::Scenario::AddStandInHero(
            context,
            {.guid = id, .team = team, .type = type, .model = model, .level = 0, .statistics = false});
    }

    // Setup, a world, Ready(0, 15) and Start(0), as the map rule does; `level` runs between the world's
    // Init and its Ready, where the level loads.
    void Begin(const std::function<void(GameWorld&)>& level = {})
    {
        battle.MakeWorld("the probe battle");
        if (level)
        {
            level(*world());
        }
        world()->Ready(0, 15);
        world()->Start(0);
    }

    // Searches the current world, so a reference taken before a replay or a quit belongs to the
    // old one. The cast is valid because the player factory above makes nothing but ProbeHero.
    ProbeHero& Hero(std::int64_t id)
    {
        for (Actor* p : BattleManager::world()->playerControl->players)
        {
            if (p->guid == id)
            {
                return static_cast<ProbeHero&>(*p);
            }
        }
        throw std::logic_error("no hero " + std::to_string(id));
    }

    // One rendered frame: exactly one fixed step once the world has set the battle step.
    void Frame() { loop.Frame(); }
    void Frames(int n) { battle.Frames(n); }

    // Declared first because the references below are bound to its parts, and members are
    // initialised in the order of declaration.
    GamePlay::Scenario::BattleHost battle;
    BattleContext& context = battle.Context();
    dm::engine::scene::World& scene = battle.Scene();
    dm::engine::platform::VirtualClock& clock = battle.Clock();
    dm::engine::loop::FrameLoop& loop = battle.Loop();
    ProbeHost host;
    Trace trace;
    bool heroTrace = false;
    std::int32_t runnerTeams = 0;
    // In milliseconds: 2'700 added during a pause counts as 2 whole seconds.
    std::int64_t serverMs = 1'000'000;
    std::vector<FloatVector3> parked;
};

}  // namespace battle_world_test
