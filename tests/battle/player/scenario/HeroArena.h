#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"

#include "tables/content/BlobWriter.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/Component.h"
#include "battle/entity/ISkillMgr.h"
#include "battle/entity/InputData.h"
#include "battle/entity/MatchDefinition.h"
#include "battle/entity/PlayerComponent.h"
#include "battle/level/LevelObjects.h"
#include "battle/player/PlayerRules.h"
#include "battle/player/PlayerViews.h"
#include "battle/world/GameWorld.h"
#include "battle/world/WComponent.h"
#include "battle/world/WorldParts.h"

#include "tests/battle/support/BattleHost.h"
#include "tests/battle/support/QuietAppearance.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GamePlay
{
class Player;
class ScriptedInput;
}  // namespace GamePlay

namespace hero_scenario
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

/// A buff of the fake buff manager: its type, time left, caster and numbers.
struct FakeBuff : public GamePlay::IBuff
{
    GamePlay::BuffType type = GamePlay::BuffType::None;
    Fixed left;
    GamePlay::Actor* caster = nullptr;
    GamePlay::BuffParam param;
    int tryBreaks = 0;
    void TryBreak() override { ++tryBreaks; }
    GamePlay::BuffType buffType() const override { return type; }
};

/// The buffs of one actor as far as the hero's code asks: held by type, counted down each step. An
/// Immovable holds the actor still until it ends (a zero duration ends at the next step); an ending
/// Invlunerable makes a hero just vulnerable. Nothing else of a buff's effect is played.
class FakeBuffMgr : public GamePlay::Component, public GamePlay::IBuffQuery
{
public:
    GamePlay::Actor* owner = nullptr;
    std::map<GamePlay::BuffType, std::unique_ptr<FakeBuff>> buffs;
    /// Every add, in order: (type, duration).
    std::vector<std::pair<GamePlay::BuffType, Fixed>> added;

    bool HasBuff(GamePlay::BuffType type) const override;
    void RemoveBuff(GamePlay::BuffType type) override;
    GamePlay::IBuff* GetBuff(GamePlay::BuffType type) const override;
    GamePlay::IBuff* AddBuff(GamePlay::BuffType type, Fixed duration, GamePlay::Actor* caster, int overlay,
                             GamePlay::BuffParam data) override;
    void ClearBuffs() override;
    FakeBuff* Find(GamePlay::BuffType type) const;

protected:
    void OnSimulate(Fixed dt) override;

private:
    void End(GamePlay::BuffType type);
};

/// An ultimate whose locks a test sets.
class FakeUltimate : public GamePlay::IUltimate
{
public:
    bool casting = false, noMove = false, noRotate = false, noDash = false, noThrow = false, noAttack = false;
    bool IsCasting() const override { return casting; }
    bool NoMove() const override { return noMove; }
    bool NoRotate() const override { return noRotate; }
    bool NoDash() const override { return noDash; }
    bool NoThrow() const override { return noThrow; }
    bool NoAttack() const override { return noAttack; }
};

/// The powerups a test gives a hero: by type, enabled; the ultimate, the multiple strikes and the
/// death save when set.
class FakeSkillMgr : public GamePlay::PlayerComponent, public GamePlay::ISkillMgr
{
public:
    std::vector<GamePlay::Skill*> list;
    std::map<std::int32_t, GamePlay::Skill*> byId;
    std::vector<std::unique_ptr<GamePlay::Skill>> owned;
    std::unique_ptr<FakeUltimate> theUltimate;
    std::optional<std::pair<Fixed, Fixed>> multipleMelee;
    bool deathSave = false;
    int lastStands = 0;
    int setups = 0;
    /// The percent chance of an ExplosiveDisc hit to explode.
    Fixed explosionChance;
    /// The team-mates healed by the hero's disc.
    std::vector<GamePlay::Actor*> friendsHealed;

    /// The powerup type held and enabled.
    void Give(PowerupType type);
    const std::vector<GamePlay::Skill*>& skillsList() const override { return list; }
    const std::map<std::int32_t, GamePlay::Skill*>& skills() const override { return byId; }
    GamePlay::Skill* AddSkill(const SkillSeriesCfg&) override { return nullptr; }
    void LogChooseSkill(std::int32_t) override {}
    void ResetPowerups() override {}
    void Setup() override { ++setups; }
    GamePlay::IUltimate* ultimate() const override { return theUltimate.get(); }
    bool LastStand() override;
    bool MultipleMelee(Fixed& meleeCount, Fixed& meleeTick) const override;
    Fixed ExplosionProbability() const override { return explosionChance; }
    void RecoveryForFriend(GamePlay::Actor& teammate) override { friendsHealed.push_back(&teammate); }
};

/// The match runner of the scenarios: the hero's rules as switches, and a log of deaths and kills.
class ScenarioRunner : public GamePlay::World::WComponent,
                       public GamePlay::World::IMatchRunner,
                       public GamePlay::IPlayerRules
{
public:
    bool throwing = true;
    bool friendly = false;
    bool revives = false;
    std::int32_t teams = 0;
    std::vector<std::string> log;

    bool canThrowDiscs() const override { return throwing; }
    bool friendlyFire() const override { return friendly; }
    bool teamRevives() const override { return revives; }
    std::int32_t PvpTeamCount() const override { return teams; }
    void OnPlayerDeath(GamePlay::Actor& player) override;
    void AddPlayerKill(GamePlay::Actor& dead, GamePlay::Actor& attacker) override;
    void AddPlayerSuicide(GamePlay::Actor& player) override;
};

/// A hero's view that logs what the hero asks of it, with the step it was asked in.
class RecordingAppear : public GamePlay::Testing::QuietAppearance, public GamePlay::IPlayerAppear
{
public:
    std::vector<std::string>* log = nullptr;
    const std::int32_t* frame = nullptr;
    float throwClip = 0.0f;

    void OnLateSimulate(Fixed) override {}
    void DoUpdate(Fixed) override {}
    void OnReset() override {}
    void PauseAnim(bool) override {}
    void SetActive(bool) override {}
    void Dispose() override {}
    float GetAnimClipLengthByName(std::string_view name) const override
    {
        return name == "Throw" ? throwClip : 0;
    }
    void PlayAttackAnim() override { Log("attack anim"); }
    void OnPlayerThrow() override { Log("throw anim"); }
    void OnPlayerDead() override { Log("dead"); }
    void PlayDeathPFX(GamePlay::DamegeSource source) override
    {
        Log("death pfx " + std::to_string(static_cast<int>(source)));
    }
    void SetSquished(bool) override { Log("squished"); }
    void DashTrail(bool play) override { Log(play ? "dash trail on" : "dash trail off"); }
    void ReviveClockVisible(bool visible) override { Log(visible ? "clock on" : "clock off"); }
    void SetShield(bool on) override { Log(on ? "shield on" : "shield off"); }
    void EmitSkullParticle() override { Log("skull"); }

private:
    void Log(const std::string& line) const;
};

/// Records what the hero shows and sends: effects, sounds, camera, impact lines and analytics.
class RecordingEffects : public GamePlay::IBattleEffects
{
public:
    std::vector<std::string> log;
    int sounds(int id) const;
    int count(const std::string& prefix) const;

    GamePlay::EffectHandle PlayPFX(GamePlay::PFXType type, dm::engine::fixmath::FloatVector3 at,
                                   dm::engine::scene::Color, const GamePlay::Entity*, float) override;
    void StopPFXAndRecycle(GamePlay::EffectHandle effect) override;
    void SpawnSplatDecal(dm::engine::fixmath::FloatVector3 at, GamePlay::MovingFloor*) override;
    void CameraShake(float intensity, float duration) override;
    void PlayImpactLine(dm::engine::fixmath::FloatVector3 at, float angle) override;
    void Play3DSound(int audioId, const GamePlay::Entity&) override;
    void TrackPlayerAction(std::string_view action, std::span<const GamePlay::TrackParam> params) override;
    void TrackDamage(const GamePlay::Actor&, const GamePlay::Actor*, std::string_view hitType,
                     Fixed damage) override;
    void SetCameraTargetInfluence(const GamePlay::Entity&, float influence, float duration) override;

private:
    GamePlay::EffectHandle next_ = 0;
};

struct HeroArenaDef
{
    std::uint32_t seed = 1;
    int heroes = 2;
    /// Heroes alternate between teams 1 and 2; without, each is on its own.
    bool teams = false;
    /// An arena file of tests/battle/player/scenario/arenas without ".json".
    std::string arena = "open";
    MatchDefinition match = MatchDefinition::KingOfTheHill;
    /// Heroes start able to walk and hit (the start's invulnerability and hold are taken off).
    bool ready = true;
    /// The statistics every hero's entry carries, by name, over the standard ones.
    std::map<PropertyType, float> propertys;
    /// Bots from the second hero on (the first is the local player).
    bool bots = true;
    /// The combat target's real buffs and damage maths instead of the fake buffs.
    bool combat = false;
    /// More of the battle installed over the fakes before the heroes are made (real powerups, say).
    std::function<void(GamePlay::BattleContext&)> install;
    /// Hero model and level of each entry by index (1 and 1 when not given).
    std::vector<std::int32_t> models;
    std::vector<std::int32_t> levels;
    /// A level file of tests/battle/player/scenario/levels without ".json", loaded through the level
    /// manager on top of the arena (its floors, moving floors and interactive obstacles); none when empty.
    std::string level;
    /// Makes the level's interactive obstacles and moving floors (the plain classes when empty).
    std::function<std::unique_ptr<GamePlay::InteractiveObstacle>(const GamePlay::InteractiveObstacleDef&)>
        interactiveObstacle;
    std::function<std::unique_ptr<GamePlay::MovingFloor>(const GamePlay::MovingFloorDef&)> movingFloor;
};

/// A small battle of scripted heroes on a JSON arena: its own context, a loop on a virtual clock whose
/// frames are one battle step, the hero factory registered, fake buffs and powerups, a scenario runner
/// and a recording effects sink. Made, readied and started on construction; Step() is one step.
class HeroArena
{
public:
    static constexpr std::int64_t kFirstGuid = 101;

    explicit HeroArena(const HeroArenaDef& def = {});
    ~HeroArena();
    HeroArena(const HeroArena&) = delete;
    HeroArena& operator=(const HeroArena&) = delete;

    /// The tables the heroes are made from (Character, CharacterLv, Equipment) and the constants; once,
    /// on the main thread, before any arena.
    static void LoadTables();
    /// The hero tables of LoadTables (no skill series), for a test that loads them beside its own.
    static std::vector<dm::tables::TableDraft> HeroTables();
    /// The standard statistics of a scenario hero (PropertyType number to value).
    static std::map<std::int32_t, float> StandardPropertys();

    void Step(int steps = 1);
    std::uint64_t Hash() const;
    GamePlay::World::GameWorld& World() const;
    GamePlay::BattleContext& Context() { return host_.Context(); }
    GamePlay::Player& Hero(int index) const;
    int HeroCount() const;
    FakeBuffMgr& Buffs(int index) const;
    FakeSkillMgr& Skills(int index) const;
    ScenarioRunner& Runner() const;
    GamePlay::ScriptedInput& Input();
    RecordingEffects effects;

    /// Puts a hero at a point, facing (0, −1), its body synced.
    void Place(int index, FixedVector2 at);
    /// A recording view for the hero, logging into `appearLog` with the world frame.
    RecordingAppear& Appear(int index);
    std::vector<std::string> appearLog;
    /// Each step the script's frame for the hero.
    void Script(int index, std::function<std::optional<GamePlay::InputData>(std::int32_t frame)> script);

private:
    class Grass;
    std::int32_t frame_ = 0;
    std::vector<std::unique_ptr<Grass>> grass_;
    std::vector<std::shared_ptr<RecordingAppear>> appears_;
    GamePlay::Scenario::BattleHost host_;
};

/// One frame of input.
GamePlay::InputData Frame(std::function<void(GamePlay::InputData&)> fill);

}  // namespace hero_scenario
