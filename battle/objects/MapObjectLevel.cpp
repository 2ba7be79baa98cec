/*
 * Gathers a level's moving and interactive objects, sets them up and steps them in a fixed order
 * of stages. Init sorts the level's objects into typed lists once, and StepObjects then runs over
 * those lists each step. The static lookups find the current level and map a physics collider back
 * to the object that owns it.
 */
#include "battle/objects/MapObjectLevel.h"

#include "engine/scene/GameObject.h"

#include "battle/level/LevelManager.h"
#include "battle/objects/InteractiveObstacles.h"
#include "battle/objects/MapObjectMath.h"
#include "battle/objects/MovingFloorLogic.h"
#include "battle/objects/MovingObstacleLogic.h"
#include "battle/objects/TeleportalLogic.h"
#include "battle/objects/TriggerZone.h"
#include "battle/world/TimeKeeper.h"

#include <typeinfo>

namespace GamePlay
{

namespace
{

// Keeps the order of the input and leaves out entries that are null or not a T. For objects set up
// through it, that order is also the order of setup and stepping.
template <class T, class Base>
std::vector<T*> Typed(const std::vector<Base*>& all)
{
    std::vector<T*> out;
    for (Base* b : all)
    {
        if (auto* t = dynamic_cast<T*>(b))
        {
            out.push_back(t);
        }
    }
    return out;
}

}  // namespace

// Gives null when there is no manager, no current level, or a level of another type, so callers
// have to test the result.
MapObjectLevel* MapObjectLevel::Current()
{
    LevelManager* manager = LevelManager::Instance();
    Level* level = manager != nullptr ? manager->currentLevel.Get() : nullptr;
    // As dynamic_cast answers, from the dynamic type alone: the class is final. Asked every step.
    return level != nullptr && typeid(*level) == typeid(MapObjectLevel) ? static_cast<MapObjectLevel*>(level)
                                                                        : nullptr;
}

// Searches the level's full list, so it also finds obstacles that are not of one of the Logic
// types. An empty handle is turned away first; otherwise it could match an object whose own
// collider handle is still empty.
InteractiveObstacle* MapObjectLevel::InteractiveObstacleOf(dm::engine::physics::ColliderHandle collider)
{
    const MapObjectLevel* level = Current();
    if (level == nullptr || !collider)
    {
        return nullptr;
    }
    for (InteractiveObstacle* o : level->allInteractiveObstacles)
    {
        if (o->collider != nullptr && o->collider->handle == collider)
        {
            return o;
        }
    }
    return nullptr;
}

MovingFloor* MapObjectLevel::FloorOf(dm::engine::physics::ColliderHandle collider)
{
    const MapObjectLevel* level = Current();
    if (level == nullptr || !collider)
    {
        return nullptr;
    }
    for (MovingFloor* f : level->allMovingFloors)
    {
        if (f->collider != nullptr && f->collider->handle == collider)
        {
            return f;
        }
    }
    return nullptr;
}

MovingObstacle* MapObjectLevel::MovingObstacleOf(dm::engine::physics::ColliderHandle collider)
{
    const MapObjectLevel* level = Current();
    if (level == nullptr || !collider)
    {
        return nullptr;
    }
    for (MovingObstacle* o : level->allMovingObstacles)
    {
        if (o->collider != nullptr && o->collider->handle == collider)
        {
            return o;
        }
    }
    return nullptr;
}

// The typed lists are taken once, after Level::Init(), and hold plain pointers. An object added to
// the level later is not stepped until Init runs again, and the lists do not keep their objects
// alive.
void MapObjectLevel::Init()
{
    Level::Init();
    obstacles = Typed<MovingObstacleLogic>(allMovingObstacles);
    controllers = Typed<RotatingControllerLogic>(
        GetGameObject().GetComponentsInChildren<RotatingObstacleController>(false));
    floors = Typed<MovingFloorLogic>(allMovingFloors);
    portals = Typed<TeleportalLogic>(allTeleportals);
    furnaces = Typed<EnergyFurnaceLogic>(allEnergyFurnace);
    steps_ = 0;
    for (MovingObstacleLogic* o : obstacles)
    {
        o->Setup();
    }
    for (RotatingControllerLogic* c : controllers)
    {
        c->Setup();
    }
    for (MovingFloorLogic* f : floors)
    {
        f->Setup();
    }
    for (TeleportalLogic* p : portals)
    {
        p->Setup();
    }
    wobblies = Typed<WobblyObstacleLogic>(allInteractiveObstacles);
    // Destructible obstacles, plants and trigger zones are only set up here. No list of them is
    // kept, as StepObjects has no stage for them.
    for (DestructableObstacleLogic* d : Typed<DestructableObstacleLogic>(allInteractiveObstacles))
    {
        d->Setup();
    }
    for (PlantLogic* p : Typed<PlantLogic>(GetGameObject().GetComponentsInChildren<Plant>(false)))
    {
        p->Setup();
    }
    for (TriggerZone* z :
         Typed<TriggerZone>(GetGameObject().GetComponentsInChildren<ScriptAPI::ScriptCallMono>(false)))
    {
        z->Setup();
    }
}

// kStepOrder alone decides which stage runs when; the order of the cases has no effect. A new
// stage needs both an entry there and a case here.
void MapObjectLevel::StepObjects()
{
    // Counted before the stages run, so the portals see 1 in the first step after Init.
    ++steps_;
    for (const StepStage stage : kStepOrder)
    {
        switch (stage)
        {
            case StepStage::RotatingControllers:
            {
                // Read once for the stage, so all controllers step to the same moment.
                const float now = ::TimeKeeper::instance()->CurrentTime();
                for (RotatingControllerLogic* c : controllers)
                {
                    c->Step(now);
                }
                break;
            }
            case StepStage::MovingObstacles:
                for (MovingObstacleLogic* o : obstacles)
                {
                    o->Step();
                }
                break;
            case StepStage::MovingFloors:
                for (MovingFloorLogic* f : floors)
                {
                    f->Step();
                }
                break;
            case StepStage::Teleportals:
                for (TeleportalLogic* p : portals)
                {
                    p->Step(steps_);
                }
                break;
            case StepStage::EnergyFurnaces:
                for (EnergyFurnaceLogic* f : furnaces)
                {
                    f->Step();
                }
                break;
            case StepStage::WobblyObstacles:
                for (WobblyObstacleLogic* w : wobblies)
                {
                    // The springs advance by the fixed step and not by frame time, so their motion
                    // does not depend on the frame rate.
                    w->Step(MapObjectMath::FixedTime().ToFloat());
                }
                break;
        }
    }
}

}  // namespace GamePlay
