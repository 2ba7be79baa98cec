#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/scene/World.h"

#include "battle/entity/Actor.h"
#include "battle/entity/ActorContext.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/Entity.h"
#include "battle/view/core/ViewArt.h"
#include "battle/view/core/ViewServices.h"
#include "battle/view/scene/BattleView.h"

#include "tests/support/LogCapture.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace battle_view_test
{

using dm::engine::fixmath::Fixed;
using GamePlay::ViewArtSource;

/// Log entries whose text holds `fragment`.
std::size_t LinesWith(const dm::tests::LogCapture& log, std::string_view fragment);

/// A small art of its own: a 16 x 16 picture cut into named sprites, the view templates of the battle,
/// a hero, a monster and a disc model, a hat, and the controllers and materials they name. Extra
/// templates (JSON by name) may be added or replace these.
ViewArtSource TestArtSource(const std::map<std::string, std::string>& extraTemplates = {});
std::shared_ptr<const GamePlay::ViewArt> TestArt(
    const std::map<std::string, std::string>& extraTemplates = {});

/// The battle services the fighters ask: the local role, the local hero, whether an actor is an
/// opponent of the local hero.
class FakeServices : public GamePlay::IBattleServices
{
public:
    GamePlay::Actor* local = nullptr;
    std::optional<std::int64_t> role;

    GamePlay::Actor* GetPlayer(std::int64_t) override { return nullptr; }
    void ReturnBlood(GamePlay::Actor&, Fixed, std::int64_t) override {}
    bool AreOpponents(const GamePlay::Actor&) override { return false; }
    void RegisterFrame(int, std::function<void()> action) override { action(); }
    GamePlay::Actor* LocalPlayer() override { return local; }
    std::optional<std::int64_t> LocalRoleId() override { return role; }
};

/// A fighter with plain statistics that moves as the test says.
class TestActor : public GamePlay::Actor
{
public:
    TestActor();
    bool alive = true;
    bool isAlive() const override { return alive; }
};

/// A plain entity that walks along x by `speed` each logic step.
class WalkingEntity : public GamePlay::Entity
{
public:
    Fixed speed;

protected:
    void OnSimulate(Fixed dt) override;
};

/// One battle context with its presentation and the test art, no world: views are made by hand and
/// stepped by hand. Warnings are captured (`log`).
class ViewBench
{
public:
    /// Extra templates (JSON by name) join the test art.
    explicit ViewBench(const std::map<std::string, std::string>& extraTemplates = {});
    ~ViewBench();
    ViewBench(const ViewBench&) = delete;
    ViewBench& operator=(const ViewBench&) = delete;

    GamePlay::ViewServices& Services() { return *services; }
    /// A presentation frame of `dt` seconds (scaled and real).
    void Frame(float dt = 1.0f / 60.0f);

    dm::tests::LogCapture log;
    GamePlay::BattleContext context;
    GamePlay::BattleContextScope bound;
    FakeServices battle;
    GamePlay::ActorContext actors;
    GamePlay::BattleView* view = nullptr;
    GamePlay::ViewServices* services = nullptr;
    double now = 0.0;
};

}  // namespace battle_view_test
