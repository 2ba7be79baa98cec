/*
 * Gives a level's doors, map events, brushes and brush groups their behaviour during a battle.
 * InstallMapElementLogic() registers MakeElementLogic(), which turns a definition of these kinds
 * into a component, and OnInit() later parses its condition texts into groups. When a condition
 * reports, a listener evaluates the group again and shows or enables the element; OnApply() then
 * announces the application to the rest of the battle. Doors and map events are applied by a
 * player's collider, brushes by their group, and a brush group by its own condition, a monster's
 * death or a timer.
 */
#include "battle/match/MapElementLogic.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"
#include "engine/text/Printable.h"

#include "core/log/BDebug.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/LevelFile.h"
#include "battle/level/LevelObjectFactories.h"
#include "battle/level/LevelObjects.h"
#include "battle/match/MapElementLogicInstall.h"
#include "battle/match/MatchRunner.h"
#include "battle/match/MatchServices.h"
#include "battle/match/PveServices.h"
#include "battle/match/RuleBases.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include "generated/tables/CfgMgr.h"

#include <array>
#include <utility>

namespace MapConfig
{

using GamePlay::BattleBus;
using GamePlay::BattleConst;
using GamePlay::BattleContext;

namespace
{

void Show(const dm::engine::scene::Ref<dm::engine::scene::GameObject>& effect, bool shown)
{
    if (dm::engine::scene::GameObject* go = effect.Get())
    {
        go->SetActive(shown);
    }
}

// Null unless the collider has both its physics and its body, so callers use the two without
// further tests. It is looked up again on every use, because the collider may have gone since the
// last one.
GamePlay::LevelCollider* TriggerOf(MapElement& element)
{
    auto* c = element.GetGameObject().GetComponent<GamePlay::LevelCollider>();
    return c != nullptr && c->Physics() != nullptr && c->body ? c : nullptr;
}

// Null when there is no world, when its runner is not a MatchRunner, or when that runner has no
// map rule, so the result has to be tested.
GamePlay::World::AbstractMapRule* MapRule()
{
    GamePlay::World::GameWorld* world = BattleManager::world();
    auto* runner =
        world != nullptr ? dynamic_cast<GamePlay::World::MatchRunner*>(world->matchRunner.get()) : nullptr;
    return runner != nullptr ? runner->mapRule : nullptr;
}

}  // namespace

// ---- Usable ----

template <class Base>
void ApplyLogic<Base>::OnInit()
{
    Base::OnInit();
    // The lambda makes a virtual call: a BrushGroupLogic runs its own OnApplyListen(), which also
    // applies the wave.
    InitConditionGroup(this->applyCondition, applyConditionGroup, [this] { OnApplyListen(); });
}

template <class Base>
void ApplyLogic<Base>::InitConditionGroup(const std::string& text, std::unique_ptr<ConditionGroup>& field,
                                          std::function<void()> listener)
{
    // An empty text runs no listener either, so the element keeps the state it already had.
    if (text.empty())
    {
        return;
    }
    if (field)
    {
        field->Dispose();
    }
    // The group goes into the field before the listener runs, because the listeners read it
    // through that field; a null field would count there as a condition that holds.
    field = std::make_unique<ConditionGroup>();
    field->Init(text, listener);
    listener();
}

template <class Base>
void ApplyLogic<Base>::OnApplyListen()
{
    if (!applyConditionGroup || applyConditionGroup->Success())
    {
        Enable();
    }
}

// Sets the usable flag only. An element whose status is Completed still gets false from
// isEnable(), so enabling it again does not let it be applied twice.
template <class Base>
void ApplyLogic<Base>::Enable()
{
    isEnable(true);
    Show(enable_effect, true);
    Show(unusable_effect, false);
}

template <class Base>
void ApplyLogic<Base>::Unusable()
{
    isEnable(false);
    Show(unusable_effect, true);
    Show(enable_effect, false);
}

template <class Base>
void ApplyLogic<Base>::Dispose()
{
    if (applyConditionGroup)
    {
        applyConditionGroup->Dispose();
        // Resetting the pointer makes a second Dispose() skip the group; OnDestroy() calls
        // Dispose() too, so it can run twice.
        applyConditionGroup.reset();
    }
    Base::Dispose();
}

// ---- Visible ----

template <class Base>
void VisibleLogic<Base>::OnInit()
{
    // Hiding comes first because it also makes the element unusable. The base set-up may enable
    // the element at once if its condition already holds, and hiding it afterwards would undo
    // that.
    Invisible();
    ApplyLogic<Base>::OnInit();
    this->InitConditionGroup(this->visibleCondition, visibleConditionGroup, [this] { OnVisibleListen(); });
}

template <class Base>
void VisibleLogic<Base>::Invisible()
{
    this->_isVisible = false;
    this->GetGameObject().SetActive(false);
    this->Unusable();
}

// Does not restore the usable flag that Invisible() took away; only the apply condition's listener
// does that.
template <class Base>
void VisibleLogic<Base>::Visible()
{
    this->_isVisible = true;
    this->GetGameObject().SetActive(true);
}

template <class Base>
void VisibleLogic<Base>::OnVisibleListen()
{
    if (!visibleConditionGroup || visibleConditionGroup->Success())
    {
        Visible();
    }
}

template <class Base>
void VisibleLogic<Base>::Dispose()
{
    if (visibleConditionGroup)
    {
        visibleConditionGroup->Dispose();
        visibleConditionGroup.reset();
    }
    ApplyLogic<Base>::Dispose();
}

// ---- Interact ----

template <class Base>
void InteractLogic<Base>::OnInit()
{
    VisibleLogic<Base>::OnInit();
    // The flag keeps a repeated OnInit() from registering again, and it takes SetListener's
    // result, so Dispose() withdraws only a registration that was made.
    if (GamePlay::LevelCollider* trigger = TriggerOf(*this); trigger != nullptr && !listening_)
    {
        listening_ = trigger->Physics()->SetListener(trigger->body, this);
    }
}

template <class Base>
void InteractLogic<Base>::OnTriggerEnter(const dm::engine::physics::ContactEvent& event)
{
    GamePlay::LevelCollider* trigger = TriggerOf(*this);
    if (trigger == nullptr || !trigger->Physics()->CompareTag(event.other, "Player") || !this->autoTrigger)
    {
        return;
    }
    // Usability is not tested here: the OnApply() of doors and map events returns early when
    // isEnable() is false.
    this->OnApply();
}

template <class Base>
void InteractLogic<Base>::Dispose()
{
    if (listening_)
    {
        // Physics holds a plain pointer to this element, so it is withdrawn before the element
        // goes. If the collider has already gone, there is nothing to withdraw from and only the
        // flag is cleared.
        if (GamePlay::LevelCollider* trigger = TriggerOf(*this))
        {
            trigger->Physics()->SetListener(trigger->body, nullptr);
        }
        listening_ = false;
    }
    VisibleLogic<Base>::Dispose();
}

// The template bodies live in this source file, so other files can link only against the
// instantiations listed here; another element class used elsewhere needs its own line.
template class ApplyLogic<Door>;
template class ApplyLogic<MapEvent>;
template class ApplyLogic<BrushGroup>;
template class VisibleLogic<Door>;
template class VisibleLogic<MapEvent>;
template class InteractLogic<Door>;
template class InteractLogic<MapEvent>;

// ---- Door ----

void DoorLogic::Enable()
{
    InteractLogic<Door>::Enable();
    // Sent after the flag is set, so a receiver that asks the door finds it usable.
    BattleBus::Current().Send<>(BattleConst::MAP_BREAKTHROUGH_DOOR_OPEN);
}

void DoorLogic::OnApply()
{
    if (!isEnable())
    {
        return;
    }
    // Completed before the message goes out: isEnable() is false from here on, so a second entry,
    // or a receiver that applies the door again, is turned away.
    status = ElementStatus::Completed;
    BattleBus::Current().Send<>(BattleConst::MAP_BREAKTHROUGH_DOOR_ENTER);
}

// ---- Map event ----

void MapEventLogic::OnInit()
{
    InteractLogic<MapEvent>::OnInit();
    GamePlay::World::AbstractMapRule* rule = MapRule();
    // Stays null without a map rule, and OnApply() passes the pointer on as it is, so receivers of
    // MAP_EVENT_APPLY have to expect null.
    tableEvent_ = rule != nullptr ? CfgMgr::GetMapEventCfg(rule->GetMapEventID(event_index)) : nullptr;
}

void MapEventLogic::OnApply()
{
    if (!isEnable())
    {
        return;
    }
    // Set before the name is checked, so an event with a refused name is used up as well.
    status = ElementStatus::Completed;
    if (eventStr.empty())
    {
        BattleBus::Current().Send<const MapEventCfg*>(BattleConst::MAP_EVENT_APPLY, tableEvent_);
        return;
    }
    if (!GamePlay::World::PveServices::Current().IsAllowedEventName(eventStr))
    {
        BDebug::LogError("map event " + dm::engine::text::Printable(GetGameObject().Name()) +
                         ": the event \"" + dm::engine::text::Printable(eventStr) +
                         "\" is not allowed; nothing published");
        return;
    }
    GamePlay::World::MatchEvents::Current().Publish(eventStr);
}

void MapEventLogic::Dispose()
{
    tableEvent_ = nullptr;
    InteractLogic<MapEvent>::Dispose();
}

// ---- Brush ----

void BrushLogic::OnApply()
{
    Brush::OnApply();
    // There is no usable test or status here, so a repeating wave can apply the same brush each
    // time.
    BattleBus::Current().Send<Brush*>(BattleConst::MAP_LEVEL_BRUSH_MONSTER, this);
}

// ---- Wave ----

void BrushGroupLogic::OnInit()
{
    // The list is rebuilt from nothing, so a second OnInit() does not enter a brush twice. In a
    // wave of group 2 whose children have groups 2, 2 and 3, the first two are kept.
    brushes.clear();
    for (const dm::engine::scene::Transform* child : GetGameObject().GetTransform().Children())
    {
        if (auto* brush = child->GetGameObject().GetComponent<Brush>();
            brush != nullptr && brush->group == group)
        {
            brushes.push_back(brush);
        }
    }
    // Runs after the brushes are collected, because a condition that already holds applies the
    // wave from inside this call.
    ApplyLogic<BrushGroup>::OnInit();
    // An application during the set-up above is not counted.
    repeatcount = 0;
    // With a repeatLimit of 1 and a condition that already holds, the set-up has applied the wave
    // and retired it; subscribing now would make it listen again.
    if (!retired_)
    {
        death_ = GamePlay::BusSubscription(
            BattleContext::Current(),
            BattleBus::Current().Register<GamePlay::Actor*>(
                BattleConst::MONSTER_DEATH, [this](GamePlay::Actor* m) { HandlerMonsterDeathEvent(m); }));
    }
}

void BrushGroupLogic::OnApplyListen()
{
    ApplyLogic<BrushGroup>::OnApplyListen();
    // Called whether or not the condition held this time; isEnable() inside OnApply() turns away a
    // wave that was never enabled or is still Completed.
    OnApply();
}

void BrushGroupLogic::OnApply()
{
    if (retired_ || !isEnable())
    {
        return;
    }
    // Set before the brushes are applied. A monster that dies during the walk may set the status
    // back to Incomplete, and writing Completed afterwards would wipe out that re-arming.
    status = ElementStatus::Completed;
    // A brush's monster may die at once and re-arm this wave: the list is walked as it was.
    const std::vector<Brush*> wave = brushes;
    for (Brush* brush : wave)
    {
        brush->OnApply();
    }
    BattleBus::Current().Send<>(BattleConst::MONSTER_BRUSH_GROUP_APPLY);
    repeatcount += 1;
    // With a limit of 3 the third counted application retires the wave. A limit of 0 retires it
    // after the first, just as 1 does, and a negative limit never does.
    if (repeatLimit >= 0 && repeatcount >= repeatLimit)
    {
        Retire();
    }
}

void BrushGroupLogic::HandlerMonsterDeathEvent(GamePlay::Actor* monster)
{
    if (retired_ || monster == nullptr)
    {
        return;
    }
    const GamePlay::World::PveServices& services = GamePlay::World::PveServices::Current();
    const auto place = services.PlaceOf(*monster);
    if (!place || place->group != group || (repeatLimit >= 0 && repeatcount >= repeatLimit))
    {
        return;
    }
    const std::vector<GamePlay::Actor*>* monsters = GamePlay::BattleUtil::GetMonsters();
    if (monsters == nullptr || monsters->empty())
    {
        return;
    }
    // One living monster of this group keeps the wave waiting: of three monsters, the first two
    // deaths return here and the third goes on. Null entries and monsters without a place are
    // passed over.
    for (const GamePlay::Actor* m : *monsters)
    {
        const auto other = m != nullptr ? services.PlaceOf(*m) : std::nullopt;
        if (other && other->group == group && m->isAlive())
        {
            return;
        }
    }
    // Makes isEnable() true again; without it both the immediate and the delayed OnApply() would
    // return at once.
    status = ElementStatus::Incomplete;
    if (repeattimer <= 0.0f)
    {
        OnApply();
        return;
    }
    auto& scheduler = BattleContext::Current().Slot<GamePlay::World::BattleScheduler>();
    // At most one re-arm call is pending, so an earlier one is dropped before the new one is made.
    scheduler.Cancel(rearm_);
    // The call holds a Ref instead of `this`, so a wave destroyed during the delay shows up as
    // null.
    const dm::engine::scene::Ref<BrushGroupLogic> self(this);
    rearm_ = scheduler.DelayedCall(
        repeattimer,
        [self]
        {
            BrushGroupLogic* wave = self.Get();
            // A call that falls due outside the Playing state is dropped, not postponed.
            if (wave != nullptr && !wave->retired_ &&
                BattleManager::instance()->IsState(GamePlay::BattleState::Playing))
            {
                wave->OnApply();
            }
        },
        true);
}

void BrushGroupLogic::Retire()
{
    // Raised first, so anything that calls back during the steps below finds OnApply() and the
    // death handler closed.
    retired_ = true;
    death_.Reset();
    BattleContext::Current().Slot<GamePlay::World::BattleScheduler>().Cancel(rearm_);
    rearm_ = {};
    // The group object stays (the condition that is calling may be one of its own).
    if (applyConditionGroup)
    {
        // The pointer is kept, so Dispose() later disposes the same group a second time, which
        // ConditionGroup has to tolerate.
        applyConditionGroup->Dispose();
    }
    GetGameObject().SetActive(false);
}

void BrushGroupLogic::Dispose()
{
    death_.Reset();
    // An element can outlive its battle's binding, so the scheduler is reached only while a
    // context is still bound.
    if (BattleContext* battle = BattleContext::Bound())
    {
        battle->Slot<GamePlay::World::BattleScheduler>().Cancel(rearm_);
    }
    rearm_ = {};
    brushes.clear();
    ApplyLogic<BrushGroup>::Dispose();
}

// ---- Registration ----

std::unique_ptr<MapElement> MakeElementLogic(const GamePlay::MapElementDef& e)
{
    using GamePlay::MapElementType;
    // Only data is copied here. Conditions are parsed and listeners registered in OnInit(), so the
    // fields must be filled before it runs.
    switch (e.type)
    {
        case MapElementType::Brush:
        {
            auto p = dm::engine::scene::Component::Make<BrushLogic>();
            p->group = e.group;
            p->index = e.index;
            return p;
        }
        case MapElementType::BrushGroup:
        {
            auto p = dm::engine::scene::Component::Make<BrushGroupLogic>();
            p->group = e.group;
            p->repeatLimit = e.repeatLimit;
            p->repeattimer = e.repeattimer;
            // No visibleCondition is taken over, because a brush group has no visible logic.
            p->applyCondition = e.applyCondition;
            return p;
        }
        case MapElementType::Door:
        {
            auto p = dm::engine::scene::Component::Make<DoorLogic>();
            p->applyCondition = e.applyCondition;
            p->visibleCondition = e.visibleCondition;
            p->autoTrigger = e.autoTrigger;
            return p;
        }
        case MapElementType::MapEvent:
        {
            auto p = dm::engine::scene::Component::Make<MapEventLogic>();
            p->applyCondition = e.applyCondition;
            p->visibleCondition = e.visibleCondition;
            p->autoTrigger = e.autoTrigger;
            p->event_index = e.event_index;
            p->eventID = e.eventID;
            p->eventStr = e.eventStr;
            return p;
        }
        default:
            return nullptr;
    }
}

std::optional<GamePlay::LevelError> CheckElementConditions(const GamePlay::LevelFile& file)
{
    // Every written condition must parse: a term that makes no condition would leave a door shut or a
    // wave unspawned with nothing said, and the battle would run to its cap.
    std::array<int, GamePlay::kMapElementTypeCount> seen{};
    for (const GamePlay::MapElementDef& e : file.mapElements)
    {
        // Counts per type, not over the whole list: for a brush followed by two doors, the second
        // door gets 1, and the error path points at entry 1 under the door key.
        const int n = seen[static_cast<std::size_t>(e.type)]++;
        const std::string where =
            "/mapElements/" + std::string(GamePlay::MapElementKey(e.type)) + "/" + std::to_string(n) + "/";
        for (const auto& [field, text] :
             {std::pair<const char*, const std::string*>{"applyCondition", &e.applyCondition},
              {"visibleCondition", &e.visibleCondition}})
        {
            if (text->empty())
            {
                continue;
            }
            if (const auto problem = ConditionGroup::CheckText(*text))
            {
                return GamePlay::LevelError{{}, where + field, *problem};
            }
        }
    }
    return std::nullopt;
}

void InstallMapElementLogic(BattleContext& context)
{
    auto& make = context.Slot<GamePlay::LevelObjectFactories>();
    make.mapElement = &MakeElementLogic;
    // The check installed earlier is moved into the new one and runs first, so its error is the
    // one reported; the conditions are checked only when it finds none.
    make.check = [before = std::move(make.check)](
                     const GamePlay::LevelFile& file) -> std::optional<GamePlay::LevelError>
    {
        if (before)
        {
            if (auto error = before(file))
            {
                return error;
            }
        }
        return CheckElementConditions(file);
    };
}

}  // namespace MapConfig
