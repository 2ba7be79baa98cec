#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/MatchDefinition.h"
#include "battle/match/MatchMapObjects.h"
#include "battle/objects/MapObjectServices.h"

#include "tests/battle/player/scenario/HeroArena.h"
#include "tests/battle/support/BattleHost.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace GamePlay
{
class LevelManager;
class MapObjectLevel;
class Player;
class Teleportal;
namespace World
{
class GameWorld;
}
}  // namespace GamePlay

namespace objects_test
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;

/// What the map objects show and announce, as lines.
class RecordingView : public GamePlay::IMapObjectPresentation
{
public:
    std::vector<std::string> log;
    int Count(const std::string& prefix) const;

    void PlayPFX(std::int32_t kind, dm::engine::fixmath::FloatVector3 at, bool powerupTint) override;
    void CameraShake(float intensity, float duration) override;
    void PortalEffects(const GamePlay::Teleportal& portal, bool ready, bool charging, bool used) override;
    void OnPlayerTeleportal(GamePlay::Actor& hero, const GamePlay::Teleportal& portal) override;
    void Play3DSound(std::int32_t audioId, const GamePlay::Entity& at) override;
    void ShowArea(const GamePlay::Entity& area, bool shown) override;
    void StatueFace(const void* statue, std::int32_t cell) override;
    void AnimatorTrigger(const void* object, std::string_view trigger) override;
    void TrackPlayerAction(std::string_view event,
                           const std::vector<std::pair<std::string, std::string>>& params) override;
};

struct ObjectsArenaDef
{
    std::uint32_t seed = 1;
    int heroes = 2;
    /// Heroes alternate between teams 1 and 2; without, each is on its own.
    bool teams = false;
    MatchDefinition match = MatchDefinition::KingOfTheHill;
    /// The level file's text; LevelText() builds one.
    std::string level;
    /// Where the heroes stand at the start (the level's spawn points are not used).
    std::vector<FixedVector2> spawns = {{Fixed::FromInt(-4), Fixed::Zero()},
                                        {Fixed::FromInt(4), Fixed::Zero()}};
    /// Bots in the battle (graph upkeep runs only with bots or enemies).
    int bots = 0;
    /// The object templates file; the project's sample by default.
    std::string templates;
    /// Whether the moving floors and furnaces start (StartLogicObjects).
    bool startLogic = true;
};

/// A small battle with the map objects installed: real heroes on a level file, the combat's real buffs,
/// fake powerups (hero_scenario::FakeSkillMgr), recording views. Made, loaded, readied and started on
/// construction; Step() is one battle step (one rendered frame).
class ObjectsArena
{
public:
    static constexpr std::int64_t kFirstGuid = 101;

    explicit ObjectsArena(const ObjectsArenaDef& def);
    ~ObjectsArena();
    ObjectsArena(const ObjectsArena&) = delete;
    ObjectsArena& operator=(const ObjectsArena&) = delete;

    /// The hero tables and the map objects' sample rows (SkillSeries, MapEvent, Drop); once, on the main
    /// thread, before any arena.
    static void LoadTables();
    /// The project's own files.
    static std::string SourcePath(const std::string& relative);

    void Step(int steps = 1);
    GamePlay::World::GameWorld& World() const;
    GamePlay::BattleContext& Context() { return host_.Context(); }
    GamePlay::LevelManager& Level() const;
    GamePlay::MapObjectLevel& Map() const;
    GamePlay::Player& Hero(int index) const;
    int HeroCount() const;
    hero_scenario::FakeSkillMgr& Skills(int index) const;
    /// Puts a hero at a point, its body synced.
    void Place(int index, FixedVector2 at);
    /// A component of the level found by its object's name, or null.
    template <class T>
    T* Find(const std::string& objectName) const;
    dm::engine::scene::GameObject* FindObject(const std::string& objectName) const;

    RecordingView view;
    /// The map objects' hero seam, as the match installs it.
    GamePlay::World::HeroMapObjects heroes;
    hero_scenario::RecordingEffects effects;
    /// What the battle published on its own list ("publish <key>").
    std::vector<std::string> published;

private:
    void Make(const ObjectsArenaDef& def);
    // The arena goes first (its colliders live in the world's physics), then the battle's slots, while
    // the loop and the scene are still there.
    void Teardown();

    // In this order so that the battle goes before the loop and the scene it runs on.
    GamePlay::Scenario::BattleHost host_;
};

template <class T>
T* ObjectsArena::Find(const std::string& objectName) const
{
    dm::engine::scene::GameObject* go = FindObject(objectName);
    return go != nullptr ? go->template GetComponent<T>() : nullptr;
}

/// A level file with the standard layers and a plain floor of the box's size; extra top-level members
/// are given as `"key": value` texts and extra colliders as `{...}` texts, each comma first.
std::string LevelText(const std::string& members = {}, const std::string& colliders = {},
                      const std::string& box = "[30, 20]");

/// A fixed-point number from a float.
inline Fixed F(float f)
{
    return Fixed::FromFloat(f);
}
inline FixedVector2 V(float x, float y)
{
    return {Fixed::FromFloat(x), Fixed::FromFloat(y)};
}

}  // namespace objects_test
