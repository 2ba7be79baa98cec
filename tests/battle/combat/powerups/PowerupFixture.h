#pragma once

#include "tables/blob/TableMgrMain.h"
#include "tables/content/BlobWriter.h"

#include "battle/combat/powerups/Doppelganger.h"
#include "battle/combat/powerups/PowerupsInstall.h"
#include "battle/combat/powerups/SkillMgr.h"
#include "battle/combat/powerups/SkillWorld.h"
#include "battle/entity/BattleUtil.h"

#include "tests/battle/combat/support/CombatFixture.h"
#include "tests/tables/support/TablePeers.h"

#include "generated/tables/CfgMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace powerup_test
{

using combat_test::Actor;
using combat_test::ColliderHandle;
using combat_test::CombatArena;
using combat_test::Fixed;
using combat_test::FixedVector2;
using combat_test::Hero;
using dm::tables::TableDraft;
using dm::tables::TableValue;
using Ints = std::vector<std::int32_t>;
using dm::engine::fixmath::FloatVector3;
using GamePlay::DiscSpawn;
using GamePlay::DiscType;
using GamePlay::ISkillDisc;

// A skill series and its level rows, as the tables hold them.
struct Series
{
    std::int32_t id = 0;
    Ints levels;
    std::string type;
    std::int32_t usingType = 0;
    std::int32_t color = 0;
    std::int32_t upgradeType = 1;
    Ints exclusion;
    std::int32_t replace = 0;
    Ints buildID;
    Ints buildType;
    std::vector<std::string> labels;
    bool enable = true;
};

struct Level
{
    std::int32_t id = 0;
    Ints fields;
    std::vector<Ints> ai;
    std::vector<Ints> attribute;
    std::int32_t range = 0;
    std::int32_t preparation = 0;
    std::int32_t casting = 0;
    std::int32_t recover = 0;
};

inline TableValue IntList(const Ints& v)
{
    return v.empty() ? TableValue{} : TableValue{dm::tables::IntArray(v)};
}

inline TableValue IntLists(const std::vector<Ints>& v)
{
    if (v.empty())
    {
        return TableValue{};
    }
    std::vector<dm::tables::IntArray> out;
    for (const Ints& e : v)
    {
        out.emplace_back(e);
    }
    return dm::tables::Int2Array(std::move(out));
}

inline TableValue Strings(const std::vector<std::string>& v)
{
    return v.empty() ? TableValue{} : TableValue{dm::tables::StringArray(v)};
}

// Loads the rows as the core blob, with the skill lists of the battle set up from them.
inline void LoadSkillTables(const std::vector<Series>& series, const std::vector<Level>& levels,
                            std::vector<TableDraft> more = {})
{
    constexpr int kInt = 1;
    constexpr int kString = 3;
    constexpr int kBool = 4;
    constexpr int kInts = 7;
    constexpr int kInts2 = 8;
    constexpr int kStrings = 10;
    TableDraft s{"SkillSeries",
                 {{"ID", kInt},
                  {"skillIDs", kInts},
                  {"upgradeType", kInt},
                  {"type", kString},
                  {"usingType", kInt},
                  {"skillColor", kInt},
                  {"randomPowerupLabel", kStrings},
                  {"buildID", kInts},
                  {"buildType", kInts},
                  {"enable", kBool},
                  {"exclusionIDs", kInts},
                  {"replaceID", kInt}},
                 0,
                 {}};
    for (const Series& r : series)
    {
        s.rows.push_back({r.id, IntList(r.levels), r.upgradeType, r.type, r.usingType, r.color,
                          Strings(r.labels), IntList(r.buildID), IntList(r.buildType), r.enable,
                          IntList(r.exclusion), r.replace});
    }
    TableDraft p{"Powerup",
                 {{"ID", kInt},
                  {"range", kInt},
                  {"preparation", kInt},
                  {"casting", kInt},
                  {"recover", kInt},
                  {"attribute", kInts2},
                  {"aiAttribute", kInts2},
                  {"fields", kInts}},
                 0,
                 {}};
    for (const Level& l : levels)
    {
        p.rows.push_back({l.id, l.range, l.preparation, l.casting, l.recover, IntLists(l.attribute),
                          IntLists(l.ai), IntList(l.fields)});
    }
    // Every statistic reads its table numbers as fractions.
    TableDraft properties{"Properties", {{"ID", kInt}, {"calculateType", kInt}, {"floatOrInt", kInt}}, 0, {}};
    for (std::int32_t id = 1; id <= 61; ++id)
    {
        properties.rows.push_back({id, std::int32_t{0}, std::int32_t{1}});
    }
    CfgMgrTestPeer::Clear();
    std::vector<std::uint8_t> blob;
    more.push_back(std::move(s));
    more.push_back(std::move(p));
    more.push_back(std::move(properties));
    ASSERT_TRUE(dm::tables::BlobWriter::Write(more, blob).ok());
    ASSERT_TRUE(TableMgrMain::LoadTable(blob).ok());
    GamePlay::BattleUtil::SetupSkillList();
}

// A disc of the test: where it is, how it faces, what it carries.
class TestDisc : public ISkillDisc
{
public:
    Actor* ownerActor = nullptr;
    FixedVector2 at;
    FixedVector2 facing{Fixed::Zero(), Fixed::One()};
    FixedVector2 speed{Fixed::Zero(), Fixed::FromInt(10)};
    std::set<std::int32_t> kinds;
    DiscType kind = DiscType::Normal;
    int recycled = 0;
    std::vector<Actor*> deflected;
    ColliderHandle handle;

    Actor* owner() const override { return ownerActor; }
    dm::engine::fixmath::FloatVector3 position() const override
    {
        return {at.x.ToFloat(), at.y.ToFloat(), -1.5f};
    }
    FixedVector2 TS_Position() const override { return at; }
    dm::engine::fixmath::FixedQuaternion rotation() const override { return {}; }
    FixedVector2 up() const override { return facing; }
    FixedVector2 right() const override { return {facing.y, -facing.x}; }
    FixedVector2 velocity() const override { return speed; }
    std::int32_t equipmentID() const override { return 7; }
    const std::set<std::int32_t>& powerups() const override { return kinds; }
    DiscType discType() const override { return kind; }
    ColliderHandle collider() const override { return handle; }
    void AddDeflected(Actor& a) override { deflected.push_back(&a); }
    void Recycle() override { ++recycled; }
};

// What the effects made.
class TestSkillWorld : public GamePlay::ISkillWorld
{
public:
    std::vector<DiscSpawn> discs;
    std::vector<std::unique_ptr<TestDisc>> made;
    struct Chain
    {
        std::int32_t jumps;
        FixedVector2 direction;
    };
    std::vector<Chain> chains;
    std::vector<std::pair<std::int32_t, bool>> explosions;
    std::vector<float> explosionHeights;
    int started = 0;
    std::vector<PowerupType> casts;

    ISkillDisc* SpawnDisc(const DiscSpawn& spawn) override
    {
        discs.push_back(spawn);
        made.push_back(std::make_unique<TestDisc>());
        return made.back().get();
    }
    ISkillDisc* SpawnChain(Actor&, std::int32_t jumps, FixedVector2 direction, std::int32_t,
                           dm::engine::fixmath::FloatVector3) override
    {
        chains.push_back({jumps, direction});
        made.push_back(std::make_unique<TestDisc>());
        return made.back().get();
    }
    void StartChain(ISkillDisc&) override { ++started; }
    void SpawnExplosion(Actor&, std::int32_t kind, bool mini, dm::engine::fixmath::FloatVector3 at) override
    {
        explosions.emplace_back(kind, mini);
        explosionHeights.push_back(at.z);
    }
    void TrackCastSkill(Actor&, PowerupType kind) override { casts.push_back(kind); }

    std::vector<GamePlay::SimpleDiscSpawn> simpleDiscs;
    std::vector<GamePlay::BulletSpawn> bullets;
    std::vector<GamePlay::AreaPlacement> areas;
    std::map<std::int32_t, GamePlay::AmuletRing> rings;
    std::vector<std::int32_t> recycledRings;
    std::int32_t nextRing = 1;
    std::function<GamePlay::Doppelganger*(FloatVector3, dm::engine::fixmath::FixedQuaternion)> makeClone;

    void SpawnSimpleDisc(const GamePlay::SimpleDiscSpawn& spawn) override { simpleDiscs.push_back(spawn); }
    void SpawnBullet(const GamePlay::BulletSpawn& spawn) override { bullets.push_back(spawn); }
    void PlaceArea(const GamePlay::AreaPlacement& placement) override { areas.push_back(placement); }
    std::int32_t CreateRing(const GamePlay::AmuletRing& ring) override
    {
        rings[nextRing] = ring;
        return nextRing++;
    }
    void RecycleRing(std::int32_t handle) override
    {
        rings.erase(handle);
        recycledRings.push_back(handle);
    }
    std::map<const GamePlay::Entity*, GamePlay::ISkillProjectile*> projectiles;
    GamePlay::ISkillProjectile* AsProjectile(GamePlay::Entity* entity) override
    {
        const auto it = projectiles.find(entity);
        return it == projectiles.end() ? nullptr : it->second;
    }
    GamePlay::Doppelganger* SpawnDoppelganger(Actor&, FloatVector3 at,
                                              dm::engine::fixmath::FixedQuaternion rotation) override
    {
        return makeClone ? makeClone(at, rotation) : nullptr;
    }
};

// An arena whose heroes have skill managers, over tables loaded by the test.
class PowerupArena : public CombatArena
{
public:
    explicit PowerupArena(std::uint32_t seed = 1) : CombatArena(seed)
    {
        GamePlay::InstallPowerups(battle);
        GamePlay::BattleUtil::SetupSkillList();
        battle.Slot<GamePlay::SkillWorldSlot>().world = &made;
        GamePlay::BattleUtil::levelBox().size = {100.0f, 100.0f};
        made.makeClone = [this](FloatVector3 at, dm::engine::fixmath::FixedQuaternion rotation)
        {
            auto& clone = Adopt<GamePlay::Doppelganger>({Fixed::FromFloat(at.x), Fixed::FromFloat(at.y)});
            clone.TS_Rotation(rotation);
            return &clone;
        };
    }

    // What the powerups made in the world.
    TestSkillWorld made;
    ~PowerupArena()
    {
        DisposeAll();
        CfgMgrTestPeer::Clear();
    }

    Hero& AddHero(FixedVector2 at = {}, int hp = 100)
    {
        Hero& hero = Add<Hero>(at, hp);
        GamePlay::AddSkillMgr(hero);
        return hero;
    }
    static GamePlay::SkillMgr& Skills(Actor& hero)
    {
        return *dynamic_cast<GamePlay::SkillMgr*>(hero.skillMrg);
    }
};

// A hero in its own arena holding the powerups of the rows given: each series gained once, in order.
struct Holder
{
    Holder(const std::vector<Series>& series, const std::vector<Level>& levels,
           const std::function<void(Hero&)>& prepare = {}, int hp = 1000)
        : hero(Load(arena, series, levels, hp))
    {
        if (prepare)
        {
            prepare(hero);
        }
        for (const Series& s : series)
        {
            Gain(s.id);
        }
    }
    static Hero& Load(PowerupArena& arena, const std::vector<Series>& series,
                      const std::vector<Level>& levels, int hp)
    {
        LoadSkillTables(series, levels);
        return arena.AddHero({}, hp);
    }
    GamePlay::SkillMgr& Skills() { return PowerupArena::Skills(hero); }
    // The next level of the series (or its first).
    void Gain(std::int32_t series) { Skills().AddSkill(series); }
    template <typename T>
    T& Get(std::int32_t series)
    {
        return *dynamic_cast<T*>(Skills().FindSkill(series)->powerup);
    }
    void Step(int n = 1) { arena.Step(hero, n); }

    PowerupArena arena;
    Hero& hero;
};

}  // namespace powerup_test
