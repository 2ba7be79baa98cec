/*
 * Sets up a complete battle on the calling thread for tests of match rules, with light heroes and
 * a runner the test supplies. Building a MatchHarness loads the tables, points saved data at a
 * temporary folder and installs the factories that will make the heroes and the runner. A test
 * then sets makeRunner, adds heroes with Join, calls Make and drives frames, after which World,
 * Runner and Hero can be used. What happened is read back from two records: the trace the heroes
 * write and the events gathered through Hear.
 */
#pragma once

#include "core/storage/LocalData.h"
#include "core/util/AppConfig.h"

#include "tables/blob/TableMgrMain.h"
#include "tables/content/ContentCompiler.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/IHeroParts.h"
#include "battle/entity/IPropertyOwner.h"
#include "battle/entity/InstalledSlot.h"
#include "battle/entity/PlayerProperty.h"
#include "battle/match/MatchRunner.h"
#include "battle/match/MatchServices.h"
#include "battle/scenario/StandInHero.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/PlayerInfos.h"

#include "tests/battle/support/BattleHost.h"
#include "tests/support/TempFolder.h"
#include "tests/tables/support/TablePeers.h"

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace match_test
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector3;
using GamePlay::Actor;
using GamePlay::BattleContext;
using GamePlay::BattleContextScope;
using GamePlay::BattleDefine;
using GamePlay::BattleState;
using GamePlay::MatchResultType;
using GamePlay::World::GameWorld;
using GamePlay::World::MatchRunner;

inline constexpr std::int32_t kHeroModel = 1;

// The sample content's core tables: compiled once per test binary, loaded again on every call (a test
// may have loaded tables of its own).
inline void LoadSampleTables()
{
    // A function-local static is initialised once even when several threads arrive together. If
    // the lambda throws, the static stays uninitialised and the next call compiles again.
    static const std::vector<std::uint8_t> blob = []
    {
        std::vector<std::uint8_t> bytes;
        const auto* store = dm::tables::ContentCompiler::FindStore("core");
        if (store == nullptr ||
            !dm::tables::ContentCompiler::CompileStore(*store, DM_CONTENT_TABLES_DIR, bytes).ok())
        {
            throw std::runtime_error("the sample tables did not compile");
        }
        return bytes;
    }();
    // The order matters: ConstCfg::Init runs only when the blob has loaded, since || stops at the
    // first failure. Either failure throws, so no test goes on with half-loaded tables.
    if (!TableMgrMain::LoadTable(blob).ok() || !ConstCfg::Init().ok())
    {
        throw std::runtime_error("the sample tables did not load");
    }
    CfgMgrTestPeer::Clear();
}

// A hero with the statistics record of a real one; its parts beyond the body write what they are asked.
class TestHero : public Actor, public GamePlay::IHeroParts, public GamePlay::IPropertyOwner
{
public:
    // Borrowed, never owned: the list must outlive the hero. While it is null, Log drops its
    // lines; the harness points it at its own trace.
    std::vector<std::string>* trace = nullptr;
    std::map<int, float> base;

    TestHero()
    {
        // The hero serves as its own parts object, so code that goes through heroParts lands in
        // the overrides below. The hp property is set to 100 here; the harness sets the current HP
        // to the same figure after Init.
        heroParts = this;
        auto p = std::make_unique<GamePlay::PlayerProperty>();
        p->m_player = this;
        p->Set(PropertyType::hp, Fixed::FromInt(100));
        property = std::move(p);
    }
    // The cast is unchecked and holds because the constructor stores a PlayerProperty; a test that
    // swaps the property for another type must not call this.
    GamePlay::PlayerProperty& Props() { return static_cast<GamePlay::PlayerProperty&>(*property); }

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
    // Of the parts, only this one leaves a trace line, such as "head bar on 100" for the hero with
    // guid 100.
    void ShowHeadBar(bool show) override { Log(std::string("head bar ") + (show ? "on " : "off ") + Id()); }
    void ShowReviveBar(bool) override {}
    bool IsInTussocky() const override { return false; }
    FixedVector2 visbleposition() const override { return TS_Position(); }

    GamePlay::Entity& OwnerEntity() override { return *this; }
    void RefreshHpHUD() override {}
    void RefreshSpHUD() override {}
    // The qualified call is needed: a plain HasBuff(type) would call this override again without
    // end.
    bool HasBuff(GamePlay::BuffType type) const override { return Actor::HasBuff(type); }
    Fixed RageBuff_InterceptFactor() const override { return Fixed::Zero(); }
    Fixed RageBuff_SlopeFactor() const override { return Fixed::Zero(); }
    Fixed skill_jumpDamageUpRatio() const override { return Fixed::One(); }
    const std::map<int, float>& BasePropertys() const override { return base; }

    /// Dead by `killer` (none: a death without a killer), reported as the dead state does.
    void Kill(GamePlay::IPlayerRules& runner, Actor* killer)
    {
        // HP drops to zero first, so the runner already sees a dead hero. The kill or suicide is
        // then counted before OnPlayerDeath, which lets the death handling work with the updated
        // score. With a null killer only OnPlayerDeath is called.
        HP(Fixed::Zero());
        if (killer != nullptr && killer != this)
        {
            runner.AddPlayerKill(*this, *killer);
        }
        else if (killer == this)
        {
            runner.AddPlayerSuicide(*this);
        }
        runner.OnPlayerDeath(*this);
    }

private:
    std::string Id() const { return std::to_string(guid); }
    void Log(std::string line)
    {
        if (trace != nullptr)
        {
            trace->push_back(std::move(line));
        }
    }
};

// One battle on the calling thread on the scenario host (one frame per step), test heroes, a runner of
// the test's choice and the match record in a temporary folder.
class MatchHarness
{
public:
    static constexpr std::int64_t kLocal = 100;

    explicit MatchHarness(std::uint32_t seed = 7) : storage("match"), battle({.seed = seed})
    {
        LoadSampleTables();
        Quillmere::Core::LocalData::SetPersistentDataPath(storage.Root());
        GamePlay::InstallSlot<GamePlay::World::MatchServices>(context);
        auto& f = context.Slot<GamePlay::World::BattleFactories>();
        // Runs when the world asks for a player, not here. Trace, guid and team are set before
        // Init so that they are available to it, and HP is filled after Init so that the hero
        // starts at 100 whatever Init left.
        f.player = [this](GameWorld&, const PlayerStaticData& data,
                          FloatVector3 parking) -> std::shared_ptr<Actor>
        {
            auto hero = std::make_shared<TestHero>();
            hero->trace = &trace;
            hero->guid = data.PlayerID;
            hero->Team = static_cast<GamePlay::TeamType>(data.Team);
            hero->position(parking);
            hero->Init();
            hero->HP(Fixed::FromInt(100));
            return hero;
        };
        // makeRunner is looked up at the time of the call, so a test may assign it after building
        // the harness but must do so before Make. The requested kind is ignored, and an empty
        // makeRunner yields a null runner.
        f.runner = [this](GameWorld&, GamePlay::RunnerKind) -> std::shared_ptr<GamePlay::World::WComponent>
        { return makeRunner ? makeRunner() : nullptr; };
        BattleDefine::SetMatch(MatchDefinition::KingOfTheHill);
        PlayerInfos::RoleID(kLocal);
        BattleManager::instance()->AttachToLoop();
    }

    // The battle ends while the trace its heroes write is still alive.
    ~MatchHarness() { battle.ClearSlots(); }

    void Join(std::int64_t id, std::int32_t team = 0, std::int32_t type = 0)
    {
        GamePlay::Scenario::AddStandInHero(
            context,
            {.guid = id, .team = team, .type = type, .model = kHeroModel, .level = 0, .statistics = false});
    }

    /// The world as the battle scene makes it; false when it is not made.
    bool Make()
    {
        // Only std::runtime_error counts as a world that was not made; any other exception passes
        // through and fails the test.
        try
        {
            battle.MakeWorld("the match harness");
            return true;
        }
        catch (const std::runtime_error&)
        {
            return false;
        }
    }

    // Dereferenced without a check, so call it only after Make has returned true.
    GameWorld& World() { return *BattleManager::world(); }
    template <typename T>
    T& Runner()
    {
        // Casting to a reference throws std::bad_cast when the runner is of another type, so a
        // wrong T cannot go unnoticed.
        return dynamic_cast<T&>(*World().matchRunner);
    }
    TestHero& Hero(std::int64_t id)
    {
        for (Actor* p : World().playerControl->players)
        {
            if (p->guid == id)
            {
                // Valid without a check as long as the players come from the harness's factory,
                // which makes nothing but TestHero.
                return static_cast<TestHero&>(*p);
            }
        }
        throw std::logic_error("no hero " + std::to_string(id));
    }
    void Frames(int n) { battle.Frames(n); }
    /// Frames until `done` holds or `limit` frames have run; true when it held.
    bool FramesUntil(const std::function<bool()>& done, int limit)
    {
        // The condition is tested before each frame and once more after the last. With a limit of
        // 3 that is at most three frames and four tests; if it already holds, no frame runs.
        for (int i = 0; i < limit; ++i)
        {
            if (done())
            {
                return true;
            }
            loop.Frame();
        }
        return done();
    }
    BattleState State() { return BattleManager::instance()->gameState(); }

    /// Every event of these types the match publishes, in order.
    void Hear(std::initializer_list<std::string_view> types)
    {
        for (std::string_view t : types)
        {
            GamePlay::World::MatchEvents::Current().Subscribe(
                t,
                [this](Quillmere::Core::EventData& ev) {
                    // The fields are copied because the event is only lent to the handler. Events
                    // published before Hear was called are not recorded.
                    heard.push_back({ev.type, ev.intdata, ev.intdatas});
                });
        }
    }
    struct Heard
    {
        std::string type;
        std::int32_t intdata = 0;
        std::vector<std::int32_t> intdatas;
    };

    // Members are destroyed in reverse order, so the folder outlives the battle that may still use
    // it. The references below are bound to parts of battle and therefore have to be declared
    // after it.
    dm::tests::TempFolder storage;
    GamePlay::Scenario::BattleHost battle;
    BattleContext& context = battle.Context();
    dm::engine::scene::World& scene = battle.Scene();
    dm::engine::platform::VirtualClock& clock = battle.Clock();
    dm::engine::loop::FrameLoop& loop = battle.Loop();
    std::vector<std::string> trace;
    std::vector<Heard> heard;
    std::function<std::shared_ptr<GamePlay::World::WComponent>()> makeRunner;
};

}  // namespace match_test
