#pragma once

#include "engine/loop/CoroutineRunner.h"
#include "engine/physics/FixedPhysics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "battle/entity/Actor.h"
#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BuffParam.h"
#include "battle/entity/Property.h"
#include "battle/level/LevelFile.h"
#include "battle/level/LevelLayers.h"
#include "battle/level/LevelManager.h"
#include "battle/level/LevelServices.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace battle_level_test
{

using dm::engine::fixmath::Fixed;
using dm::engine::fixmath::FixedVector2;
using dm::engine::fixmath::FloatVector2;
using GamePlay::Actor;
using GamePlay::ActorContext;
using GamePlay::ActorKind;
using GamePlay::BattleContext;
using GamePlay::BattleContextScope;
using GamePlay::BuffParam;
using GamePlay::BuffType;
using GamePlay::IBuff;
using GamePlay::IBuffQuery;
using GamePlay::kStandardLayers;
using GamePlay::LevelError;
using GamePlay::LevelManager;
using GamePlay::LevelServices;
using GamePlay::NameStandardLayers;
using GamePlay::Property;
using GamePlay::ReadLevelFile;
using GamePlay::TeamType;

inline int Layer(std::string_view name)
{
    for (const auto& [n, number] : kStandardLayers)
    {
        if (n == name)
        {
            return number;
        }
    }
    return -1;
}
inline dm::engine::physics::LayerMask Mask(std::string_view name)
{
    return dm::engine::physics::LayerMask{1} << Layer(name);
}

// The buffs an actor was given, as the buff manager would keep them (one per type).
class FakeBuffs : public IBuffQuery
{
public:
    std::map<BuffType, Fixed> active;
    std::vector<std::string> log;
    IBuff buff;

    bool HasBuff(BuffType type) const override { return active.count(type) != 0; }
    void RemoveBuff(BuffType type) override
    {
        if (active.erase(type) != 0)
        {
            log.push_back("remove " + std::to_string(static_cast<int>(type)));
        }
    }
    IBuff* AddBuff(BuffType type, Fixed duration, Actor* caster, int, BuffParam data) override
    {
        active[type] = duration;
        std::string line =
            "add " + std::to_string(static_cast<int>(type)) + " for " + std::to_string(duration.ToFloat());
        if (caster != nullptr)
        {
            line += " by " + std::to_string(caster->guid);
        }
        for (const Fixed f : data.fpdatas)
        {
            line += " " + std::to_string(f.ToFloat());
        }
        log.push_back(line);
        return &buff;
    }
};

// A fighter of radius 0.5 with hero statistics and recorded buffs.
class TestActor : public Actor
{
public:
    explicit TestActor(std::int64_t id, TeamType team = TeamType::Blue)
    {
        guid = id;
        Team = team;
        property = std::make_unique<Property>();
        property->Set(PropertyType::hp, Fixed::FromInt(100));
        property->Set(PropertyType::attackDistance, Fixed::FromInt(2));
        property->Set(PropertyType::dashDistanceInvulnerable, Fixed::FromInt(2));
        property->Set(PropertyType::dashDistance, Fixed::FromInt(4));
        property->Set(PropertyType::dashDuration, Fixed::FromFloat(0.2f));
        physicsColliderRadius(Fixed::Half());
        buffComp = &buffs;
    }
    ActorKind Kind() const override { return ActorKind::Hero; }

    FakeBuffs buffs;
};

// One battle's level layer: its context, physics with the standard layers, the actors' context, a scene
// world with a level manager and a task runner; the battle plays at a settable clock.
class LevelFixture : public ::testing::Test
{
protected:
    LevelFixture() : scope_(context), fixed(physics), runner(world)
    {
        NameStandardLayers(physics);
        actors.physics = &fixed;
        actors.obstacleLayer = Mask("Obstacle") | Mask("Wall");
        actors.waterLayer = Mask("Water");
        Actor::SetContext(&actors);
        LevelServices& services = context.Slot<LevelServices>();
        services.battleState = [this] { return state; };
        services.battleTime = [this] { return now; };
        services.quitMatch = [this](bool) { ++quits; };
        dm::engine::scene::GameObject& go = world.CreateGameObject({.name = "[LevelManager]"});
        manager = &go.AddComponent<LevelManager>();
        manager->SetPhysics(&physics);
        manager->SetRunner(&runner);
    }
    ~LevelFixture() override
    {
        runner.StopAll();
        manager->UnloadCurrentLevel();
        Actor::SetContext(nullptr);
    }

    // Loads the level text and prepares it as the battle's map rule does.
    void Load(std::string_view text, std::string_view fileName = "test.json")
    {
        LevelError error;
        const auto file = ReadLevelFile(text, fileName, error);
        ASSERT_TRUE(file.has_value()) << error.ToString();
        ASSERT_TRUE(manager->LoadLevelFile(*file, file->name, fileName)) << manager->lastError()->ToString();
        runner.Start(manager->IE_InitCurrentLevel(), manager);
        manager->pathfinder.FlushWork();
    }

    // The next rendered frame's task pass.
    void NextFrame()
    {
        ++world.MutableTime().frameCount;
        runner.ResumeFrame();
    }

    // The physics state: serial, layer and enabled flag of each collider.
    std::vector<std::string> Colliders() const
    {
        std::vector<std::string> out;
        for (const auto c : physics.Colliders())
        {
            out.push_back(std::to_string(physics.SerialOf(c)) + ":" + std::to_string(physics.LayerOf(c)) +
                          (physics.IsEnabled(c) ? "" : " off"));
        }
        return out;
    }

    BattleContext context;
    BattleContextScope scope_;
    dm::engine::physics::PhysicsWorld physics;
    dm::engine::physics::FixedPhysics fixed;
    ActorContext actors;
    dm::engine::scene::World world;
    dm::engine::loop::CoroutineRunner runner;
    LevelManager* manager = nullptr;
    int state = 1;
    float now = 0.0f;
    int quits = 0;
};

/// A level file with the given extra top-level members (each "key": value, comma first).
inline std::string LevelText(const std::string& members = {}, const std::string& box = "[20, 10]")
{
    return R"({"format": "drakmoor-level", "version": 1, "name": "Fixture",
               "level": {"box": {"size": )" +
           box + R"(}},
               "manager": {"floorLayers": ["Floor", "WetFloor", "MovingFloor"], "extinguishingLayers": ["Water"],
                           "obstacleLayer": ["Obstacle", "Wall"], "waterLayer": ["Water"],
                           "layerFloorLayers": ["Floor", "WetFloor", "MovingFloor"]})" +
           members + "}";
}

inline std::string SourceDir()
{
    return DM_SOURCE_DIR;
}

}  // namespace battle_level_test
