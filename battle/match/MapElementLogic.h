#pragma once

#include "engine/physics/ContactListener.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include "battle/entity/BattleBus.h"
#include "battle/level/MapElements.h"
#include "battle/match/PveConditions.h"
#include "battle/world/BattleScheduler.h"

#include "generated/tables/CoreRecords.h"

#include <functional>
#include <memory>
#include <string>

// The behaviour of the PvE elements an arena carries (their data is the level's MapConfig classes):
// conditions make them visible and usable, applying them tells the mode rules what happened.

namespace GamePlay
{
class Actor;
class BattleContext;
}  // namespace GamePlay

namespace MapConfig
{

/// The shared behaviour of a usable element: its apply condition and its usable flag. `Base` is one of
/// the level's element classes deriving from MapElementApply.
template <class Base>
class ApplyLogic : public Base
{
public:
    std::unique_ptr<ConditionGroup> applyConditionGroup;
    /// Shown while usable, and while not; either may be missing.
    dm::engine::scene::Ref<dm::engine::scene::GameObject> enable_effect;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> unusable_effect;

    /// Usable and not yet applied.
    bool isEnable() const { return this->_isEnable && this->status == ElementStatus::Incomplete; }
    void isEnable(bool value) { this->_isEnable = value; }

    void OnInit() override;
    void Dispose() override;
    /// Nothing for an empty text; otherwise the group is built into `field` and `listener` runs once
    /// now, so the element takes the state its conditions have.
    virtual void InitConditionGroup(const std::string& text, std::unique_ptr<ConditionGroup>& field,
                                    std::function<void()> listener);
    virtual void Enable();
    virtual void Unusable();
    /// Enables when the condition holds; never disables.
    virtual void OnApplyListen();

protected:
    void OnDestroy() override { Dispose(); }
};

/// A usable element that is also shown only once its visible condition holds.
template <class Base>
class VisibleLogic : public ApplyLogic<Base>
{
public:
    std::unique_ptr<ConditionGroup> visibleConditionGroup;

    bool isVisible() const { return this->_isVisible; }

    void OnInit() override;
    void Dispose() override;
    virtual void Invisible();
    virtual void Visible();
    virtual void OnVisibleListen();
};

/// A visible element a hero walks into: its trigger (the level's circle on its object) applies it when
/// the hero's collider, tagged "Player", enters and `autoTrigger` is set.
template <class Base>
class InteractLogic : public VisibleLogic<Base>, public dm::engine::physics::ContactListener
{
public:
    bool _enterTrigger = false;

    void OnInit() override;
    void Dispose() override;
    void OnTriggerEnter(const dm::engine::physics::ContactEvent& event) override;

private:
    bool listening_ = false;
};

/// The exit door: announces when it opens and when a hero enters it (once).
class DoorLogic final : public InteractLogic<Door>
{
public:
    void Enable() override;
    void OnApply() override;
};

/// An interactive spot: applied, it hands its map-event row to the rules (or publishes its own event
/// name on the lobby bus).
class MapEventLogic final : public InteractLogic<MapEvent>
{
public:
    const MapEventCfg* tableEvent() const { return tableEvent_; }

    void OnInit() override;
    void OnApply() override;
    void Dispose() override;

private:
    const MapEventCfg* tableEvent_ = nullptr;
};

/// A monster spot of a wave.
class BrushLogic final : public Brush
{
public:
    void OnApply() override;
};

/// A wave: its brushes (the brushes under its object with its number) spawn together; it re-arms when
/// its last monster dies, after `repeattimer` seconds of real time, up to `repeatLimit` applications.
/// At the limit it retires: hidden, deaf and never applied again, but still listed by its level until
/// the level goes, so every walk of the level's elements stays valid. Its re-arm call belongs to it and
/// ends with it.
class BrushGroupLogic final : public ApplyLogic<BrushGroup>
{
public:
    bool retired() const { return retired_; }

    void OnInit() override;
    void OnApply() override;
    void OnApplyListen() override;
    void Dispose() override;
    void HandlerMonsterDeathEvent(GamePlay::Actor* monster);

private:
    void Retire();

    GamePlay::BusSubscription death_;
    GamePlay::World::BattleScheduler::CallId rearm_;
    bool retired_ = false;
};

/// The level's element of that kind made with its behaviour, or none for the plain kinds.
std::unique_ptr<MapElement> MakeElementLogic(const GamePlay::MapElementDef& def);

}  // namespace MapConfig
