#include "battle/level/objects/MapObjectLevel.h"

#include "engine/scene/GameObject.h"

#include "battle/level/objects/MovingFloorLogic.h"
#include "battle/level/objects/MovingObstacleLogic.h"
#include "battle/level/objects/TeleportalLogic.h"
#include "battle/level/objects/TriggerZone.h"
#include "battle/world/TimeKeeper.h"

namespace GamePlay
{

namespace
{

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
    for (TriggerZone* z :
         Typed<TriggerZone>(GetGameObject().GetComponentsInChildren<ScriptAPI::ScriptCallMono>(false)))
    {
        z->Setup();
    }
}

void MapObjectLevel::StepObjects()
{
    ++steps_;
    for (const StepStage stage : kStepOrder)
    {
        switch (stage)
        {
            case StepStage::RotatingControllers:
            {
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
        }
    }
}

}  // namespace GamePlay
