/*
 * Turns a parsed level file into live objects in a scene of their own, with matching bodies in the
 * physics world. BuildLevel first runs the checks that need no objects, then makes the root, then
 * each kind of object in an order that lets later kinds look up earlier ones by name. A Builder
 * carries the shared state: the first error, the bodies made so far and the optional factories
 * that may replace the plain component classes. Once a step fails, the loops that make objects
 * stop, and the end of BuildLevel unloads the scene and destroys the bodies, so a refused file
 * leaves no half-built level.
 */
#include "battle/level/LevelBuilder.h"

#include "engine/nav/NavGraphFile.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/text/Printable.h"

#include "battle/level/LevelLayers.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace GamePlay
{

namespace
{

using dm::engine::physics::BodyType;
using dm::engine::physics::ColliderDef;
using dm::engine::physics::ShapeKind;
using dm::engine::scene::GameObject;
using dm::engine::scene::Quaternion;
using dm::engine::scene::Vector3;

// Lives for one BuildLevel call. It keeps references to the worlds, the error and the factories,
// so these must outlive it; only the file name is copied.
class Builder
{
public:
    Builder(dm::engine::scene::World& world, dm::engine::physics::PhysicsWorld& physics,
            std::string_view fileName, LevelError& error, const LevelObjectFactories& factories)
        : world_(world), physics_(physics), fileName_(fileName), error_(error), factories_(factories)
    {
    }

    bool Ok() const { return ok_; }

    // Only the first failure is recorded; later ones are dropped, so the error names the earliest
    // problem even when checks carry on after it. On success the caller's error is left untouched.
    void Fail(std::string field, std::string message)
    {
        if (ok_)
        {
            ok_ = false;
            error_ = LevelError{fileName_, std::move(field), std::move(message)};
        }
    }

    // Returns the negative number as it is when the layer is unknown, so callers have to look at
    // Ok() before they use the result.
    int Layer(const std::string& name, const std::string& field)
    {
        const int n = LayerNumber(physics_, name);
        if (n < 0)
        {
            Fail(field,
                 "the layer \"" + dm::engine::text::Printable(name) + "\" has no number in this battle");
        }
        return n;
    }

    void CheckLayers(const std::vector<std::string>& names, const std::string& field)
    {
        for (const std::string& n : names)
        {
            Layer(n, field);
        }
    }

    // Position, rotation and scale are local to the parent. A negative layer becomes 0, so an
    // object can still be made when its layer has no number here.
    GameObject& Object(const std::string& name, dm::engine::scene::Transform* parent, bool active, int layer,
                       const std::string& tag, FloatVector2 position, float rotation, FloatVector2 scale)
    {
        GameObject& go = world_.CreateGameObject(
            {.name = name, .parent = parent, .active = active, .layer = std::max(layer, 0), .tag = tag});
        go.GetTransform().SetLocalPosition({position.x, position.y, 0.0f});
        go.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, rotation});
        go.GetTransform().SetLocalScale({scale.x, scale.y, 1.0f});
        return go;
    }

    // The collider's object under parent, its physics body at the object's world pose.
    LevelCollider* Collider(const LevelColliderDef& def, dm::engine::scene::Transform* parent, BodyType type,
                            const std::string& field)
    {
        // The layer is looked up before the object is made, so an unknown name leaves no object
        // behind. An earlier failure also ends here with null.
        const int layer = Layer(def.layer, field + "/layer");
        if (!ok_)
        {
            return nullptr;
        }
        GameObject& go =
            Object(def.name, parent, def.active, layer, def.tag, def.position, def.rotation, def.scale);
        return Attach(go, def, layer, type, field);
    }

    // Puts a collider on an object that already exists, and makes its body. The object must have
    // its final parent and pose by now, because the world position, angle and scale are read once
    // and handed to the physics. The name, position, rotation, scale and active flag in def are
    // not read here; Collider has already applied them through Object.
    LevelCollider* Attach(GameObject& go, const LevelColliderDef& def, int layer, BodyType type,
                          const std::string& field)
    {
        auto collider = dm::engine::scene::Component::Make<LevelCollider>();
        collider->shape = def.shape;
        collider->size = def.size;
        collider->offset = def.offset;
        collider->radius = def.radius;
        collider->points = def.points;
        collider->isTrigger = def.trigger;
        collider->layerName = def.layer;
        LevelCollider& c = static_cast<LevelCollider&>(go.Attach(std::move(collider)));
        c.SetEnabled(def.enabled);

        const dm::engine::scene::Transform& t = go.GetTransform();
        const Vector3 p = t.Position();
        const Vector3 s = t.LossyScale();
        const dm::engine::physics::BodyHandle body =
            physics_.CreateBody({.type = type, .position = {p.x, p.y}, .angleDegrees = t.EulerAngles().z});
        // Noted before the collider is added, so a body whose collider is refused is still
        // destroyed by DropBodies.
        bodies_.push_back(body);
        ColliderDef cd;
        cd.layer = layer;
        cd.tag = def.tag;
        cd.isTrigger = def.trigger;
        // The physics shape gets no scale of its own, so the world scale is multiplied in here.
        // The offset keeps the sign: offset (1, 0) on an object scaled (-3, 2) becomes (-3, 0), on
        // the mirrored side.
        cd.offset = {def.offset.x * s.x, def.offset.y * s.y};
        switch (def.shape)
        {
            case ColliderShape::Box:
                cd.shape = ShapeKind::Box;
                // Sizes take the absolute scale, since a mirrored box must not get a negative
                // side: 2 × 1 at scale (-3, 2) gives 6 × 2.
                cd.size = {def.size.x * std::fabs(s.x), def.size.y * std::fabs(s.y)};
                break;
            case ColliderShape::Circle:
                cd.shape = ShapeKind::Circle;
                // A circle cannot be stretched, so the larger axis wins: radius 0.5 at scale (2,
                // 3) gives 1.5.
                cd.radius = def.radius * std::max(std::fabs(s.x), std::fabs(s.y));
                break;
            case ColliderShape::Polygon:
                cd.shape = ShapeKind::Polygon;
                for (const FloatVector2 q : def.points)
                {
                    // Points keep the sign of the scale, so a mirrored object has a mirrored
                    // outline.
                    cd.points.push_back({q.x * s.x, q.y * s.y});
                }
                break;
        }
        std::string why;
        const dm::engine::physics::ColliderHandle handle = physics_.AddCollider(body, cd, &why);
        if (!handle)
        {
            Fail(field, "the physics refuses this collider: " + why);
            return nullptr;
        }
        // Binding comes last, so a LevelCollider holds handles only when the physics has accepted
        // its shape.
        c.Bind(&physics_, body, handle);
        return &c;
    }

    // The component made by the registered factory, or the plain class.
    template <class T, class Factory, class Def>
    T& Add(GameObject& go, const Factory& factory, const Def& def)
    {
        // A factory may be unset or may return null for a definition it does not handle; both fall
        // back to the plain class.
        std::unique_ptr<T> made = factory ? factory(def) : nullptr;
        if (!made)
        {
            made = dm::engine::scene::Component::Make<T>();
        }
        // Written after the factory has run, so the settings are the file's definition whatever
        // the factory put there, and before Attach, so the component joins its object with them in
        // place.
        made->settings = def;
        return static_cast<T&>(go.Attach(std::move(made)));
    }

    // Undoes the physics half of a failed build. The list covers each body made through Attach;
    // the objects themselves go with their scene.
    void DropBodies()
    {
        for (const auto body : bodies_)
        {
            physics_.DestroyBody(body);
        }
        bodies_.clear();
    }

    dm::engine::scene::World& world_;
    dm::engine::physics::PhysicsWorld& physics_;
    std::string fileName_;
    LevelError& error_;
    const LevelObjectFactories& factories_;
    bool ok_ = true;
    std::vector<dm::engine::physics::BodyHandle> bodies_;
};

// Makes the built-in class for an element when no factory supplies one, and copies the fields that
// class has of its own. The caller stores the whole definition in settings afterwards, so a field
// left out here can still be read there.
std::unique_ptr<MapConfig::MapElement> PlainElement(const MapElementDef& e)
{
    switch (e.type)
    {
        case MapElementType::SpawnPlayerPoint:
        {
            auto p = dm::engine::scene::Component::Make<MapConfig::SpawnPlayerPoint>();
            p->teamType = e.teamType;
            p->isAssignd = e.isAssignd;
            p->assigndTableID = e.assigndTableID;
            return p;
        }
        case MapElementType::SpawnDiscPoint:
            return dm::engine::scene::Component::Make<MapConfig::SpawnDiscPoint>();
        case MapElementType::SpawnPowerupPoint:
        {
            auto p = dm::engine::scene::Component::Make<MapConfig::SpawnPowerupPoint>();
            p->groupID = e.groupID;
            return p;
        }
        case MapElementType::SpawnExpPoint:
        {
            auto p = dm::engine::scene::Component::Make<MapConfig::SpawnExpPoint>();
            p->isAssignd = e.isAssignd;
            p->assigndTableID = e.assigndTableID;
            return p;
        }
        case MapElementType::Brush:
        {
            auto p = dm::engine::scene::Component::Make<MapConfig::Brush>();
            p->group = e.group;
            p->index = e.index;
            return p;
        }
        case MapElementType::BrushGroup:
        {
            auto p = dm::engine::scene::Component::Make<MapConfig::BrushGroup>();
            p->group = e.group;
            p->repeatLimit = e.repeatLimit;
            p->repeattimer = e.repeattimer;
            p->applyCondition = e.applyCondition;
            return p;
        }
        case MapElementType::Door:
        {
            auto p = dm::engine::scene::Component::Make<MapConfig::Door>();
            p->applyCondition = e.applyCondition;
            p->visibleCondition = e.visibleCondition;
            p->autoTrigger = e.autoTrigger;
            return p;
        }
        case MapElementType::MapEvent:
        {
            auto p = dm::engine::scene::Component::Make<MapConfig::MapEvent>();
            p->applyCondition = e.applyCondition;
            p->visibleCondition = e.visibleCondition;
            p->autoTrigger = e.autoTrigger;
            p->event_index = e.event_index;
            p->eventID = e.eventID;
            p->eventStr = e.eventStr;
            return p;
        }
    }
    return nullptr;
}

// Builds the path that error messages use for a list entry: ("colliders", 3) gives "/colliders/3".
// The index counts from 0.
std::string Indexed(std::string_view list, std::size_t i)
{
    return "/" + std::string(list) + "/" + std::to_string(i);
}

void CheckGraph(Builder& b, const LevelGraphDef& g, const std::string& field)
{
    b.CheckLayers(g.obstacleLayers, field + "/obstacleLayers");
    b.CheckLayers(g.floorLayers, field + "/floorLayers");
    // The definition below turns layer names into masks, so it is only worth validating once the
    // names are known to have numbers.
    if (!b.Ok())
    {
        return;
    }
    // The graph name is a placeholder: this definition is validated and then dropped.
    const std::string problem = dm::engine::nav::ValidateGridGraphDef(ToGridGraphDef(g, "check", b.physics_));
    if (!problem.empty())
    {
        b.Fail(field, problem);
    }
}

// Everything that can be refused is checked before the first object is made.
void Check(Builder& b, const LevelFile& f)
{
    const LevelManagerDef& m = f.manager;
    b.CheckLayers(m.floorLayers, "/manager/floorLayers");
    b.CheckLayers(m.extinguishingLayers, "/manager/extinguishingLayers");
    b.CheckLayers(m.spawnAvoidLayersClose, "/manager/spawnAvoidLayersClose");
    b.CheckLayers(m.spawnAvoidLayersFar, "/manager/spawnAvoidLayersFar");
    b.CheckLayers(m.obstacleLayer, "/manager/obstacleLayer");
    b.CheckLayers(m.actorLayer, "/manager/actorLayer");
    b.CheckLayers(m.waterLayer, "/manager/waterLayer");
    b.CheckLayers(m.layerFloorLayers, "/manager/layerFloorLayers");
    // Looked up although the file may not name it, because BuildLevel gives this layer to the
    // energy furnaces and uses its number to pick out the level's obstacles.
    b.Layer("Obstacle", "/colliders");
    if (f.graph.main)
    {
        CheckGraph(b, *f.graph.main, "/graph/main");
    }
    for (std::size_t i = 0; i < f.movingFloors.size() && b.Ok(); ++i)
    {
        if (f.movingFloors[i].graph)
        {
            CheckGraph(b, *f.movingFloors[i].graph, Indexed("movingFloors", i) + "/graph");
        }
    }
    if (b.Ok() && !f.graph.baked.empty())
    {
        // A trial decode: the graphs are thrown away and only the error matters. The level keeps
        // the raw bytes.
        std::vector<dm::engine::nav::GridGraph> graphs;
        if (const auto bad = dm::engine::nav::DecodeNavGraphs(f.graph.baked, graphs))
        {
            b.Fail("/graph/baked", bad->ToString());
        }
    }
}

}  // namespace

// Converts a graph as written in the file into the form the navigation code takes. The masks are
// built from the layer numbers of the given physics world, so the result belongs with that world.
dm::engine::nav::GridGraphDef ToGridGraphDef(const LevelGraphDef& graph, std::string name,
                                             const dm::engine::physics::PhysicsWorld& physics)
{
    dm::engine::nav::GridGraphDef def;
    def.name = std::move(name);
    def.origin = graph.origin;
    def.width = graph.width;
    def.depth = graph.depth;
    def.nodeSize = graph.nodeSize;
    def.cutCorners = graph.cutCorners;
    def.scan.collisionDiameter = graph.collisionDiameter;
    def.scan.obstacleMask = LayerMaskOf(physics, graph.obstacleLayers);
    def.scan.floorMask = LayerMaskOf(physics, graph.floorLayers);
    return def;
}

std::optional<BuiltLevel> BuildLevel(dm::engine::scene::World& world,
                                     dm::engine::physics::PhysicsWorld& physics, const LevelFile& file,
                                     std::string_view sceneName, std::string_view fileName, LevelError& error,
                                     const LevelObjectFactories* factories)
{
    // Static because the Builder stores a reference to it; with no factories given, each hook is
    // empty and the plain classes are used.
    static const LevelObjectFactories kNone{};
    Builder b(world, physics, fileName, error, factories != nullptr ? *factories : kNone);
    const LevelObjectFactories& make = factories != nullptr ? *factories : kNone;
    Check(b, file);
    // The caller's own check runs after the built-in ones, so it sees a file whose layers and
    // graphs have already passed. It can still refuse the file before anything is made.
    if (b.Ok() && make.check)
    {
        if (std::optional<LevelError> refused = make.check(file))
        {
            b.Fail(std::move(refused->field), std::move(refused->message));
        }
    }
    // Nothing has been created up to here, so a plain return is enough. Past this point a failure
    // must run on to the end of the function, where the active scene is restored and the partial
    // level removed.
    if (!b.Ok())
    {
        return std::nullopt;
    }

    const int previous = world.ActiveScene();
    const int scene = world.CreateScene(std::string(sceneName));
    world.SetActiveScene(scene);

    const LevelRootDef& root = file.level;
    // The root gets its pose before any child exists, because colliders take their world pose as
    // soon as they are made. With a root scale of 2, a child scaled 1.5 gets a shape scaled by 3.
    GameObject& rootObject =
        b.Object(file.name, nullptr, true, 0, "Untagged", root.position, root.rotation, root.scale);
    dm::engine::scene::Transform* rt = &rootObject.GetTransform();
    std::unique_ptr<Level> made = make.level ? make.level() : nullptr;
    if (!made)
    {
        made = dm::engine::scene::Component::Make<Level>();
    }
    Level& level = static_cast<Level&>(rootObject.Attach(std::move(made)));
    level.allowPlayersOutOfBounds = root.allowPlayersOutOfBounds;
    level.isFallingApart = root.isFallingApart;
    level.fallingApartDuration = root.fallingApartDuration;
    level.pathfindingGraph = file.graph.baked;
    // Check has already found this layer, so the number is valid. It must be set before
    // Level::Init, which compares object layers with it.
    level.obstacleLayerNumber = LayerNumber(physics, "Obstacle");
    {
        // The arena rectangle is attached directly instead of through Builder::Attach, so it has
        // no body and nothing can collide with it.
        auto box = dm::engine::scene::Component::Make<LevelCollider>();
        box->shape = ColliderShape::Box;
        box->size = root.box.size;
        box->offset = root.box.offset;
        box->layerName = "Default";
        level.box = &static_cast<LevelCollider&>(rootObject.Attach(std::move(box)));
    }

    for (std::size_t i = 0; i < file.colliders.size() && b.Ok(); ++i)
    {
        const LevelCollider* c = b.Collider(file.colliders[i], rt, BodyType::Static, Indexed("colliders", i));
        // Nothing ever listens to the arena's plain colliders (trigger zones and map elements have their
        // own), nor moves them to other layers: sealed hearing nothing, with their layers, their pairs
        // with an orb, a death zone or (a floor) a damage zone are not made contacts.
        if (c != nullptr && c->handle)
        {
            using dm::engine::physics::TriggerPhase;
            for (const TriggerPhase phase : {TriggerPhase::Enter, TriggerPhase::Stay, TriggerPhase::Exit})
            {
                physics.FilterTriggers(c->handle, phase, 0);
            }
            physics.SealTriggers(c->handle, true);
        }
    }
    // Filled by collider name, for the rotating controllers below. Two moving obstacles with the
    // same name share one entry, and the later one takes it.
    std::map<std::string, MovingObstacle*> obstacles;
    for (std::size_t i = 0; i < file.movingObstacles.size() && b.Ok(); ++i)
    {
        const MovingObstacleDef& d = file.movingObstacles[i];
        LevelCollider* c =
            b.Collider(d.collider, rt, BodyType::Kinematic, Indexed("movingObstacles", i) + "/collider");
        if (c != nullptr)
        {
            MovingObstacle& m = b.Add<MovingObstacle>(c->GetGameObject(), make.movingObstacle, d);
            m.collider = c;
            obstacles[d.collider.name] = &m;
        }
    }
    // Comes after the moving obstacles, since a controller holds pointers to obstacles that must
    // already exist. Its own object has no collider.
    for (std::size_t i = 0; i < file.rotatingControllers.size() && b.Ok(); ++i)
    {
        const RotatingControllerDef& d = file.rotatingControllers[i];
        GameObject& go = b.Object(d.name, rt, true, 0, "Untagged", {}, 0.0f, {1.0f, 1.0f});
        RotatingObstacleController& c = b.Add<RotatingObstacleController>(go, make.rotatingController, d);
        for (const std::string& n : d.obstacles)
        {
            c.rotObstacles.push_back(obstacles[n]);
        }
    }
    std::map<std::string, MovingFloor*> floors;
    for (std::size_t i = 0; i < file.movingFloors.size() && b.Ok(); ++i)
    {
        const MovingFloorDef& d = file.movingFloors[i];
        LevelCollider* c =
            b.Collider(d.collider, rt, BodyType::Kinematic, Indexed("movingFloors", i) + "/collider");
        if (c != nullptr)
        {
            MovingFloor& m = b.Add<MovingFloor>(c->GetGameObject(), make.movingFloor, d);
            m.collider = c;
            // The starting pose is taken in world space, after the object has been placed under
            // the root, so it includes the root's own position, turn and scale.
            m.originalPosition = c->GetTransform().Position();
            m.originalAngle = c->GetTransform().EulerAngles().z;
            floors[d.collider.name] = &m;
        }
    }
    std::map<std::string, Teleportal*> portals;
    const int portalLayer = LayerNumber(physics, "Teleportal");
    for (std::size_t i = 0; i < file.teleportals.size() && b.Ok(); ++i)
    {
        const TeleportalDef& d = file.teleportals[i];
        GameObject& go =
            b.Object(d.name, rt, true, portalLayer, "Teleportal", d.position, 0.0f, {1.0f, 1.0f});
        Teleportal& t = b.Add<Teleportal>(go, make.teleportal, d);
        t.isSafeForAIs = d.isSafeForAIs;
        portals[d.name] = &t;
    }
    // Exits are linked in a second pass because a portal may lead to one that stands later in the
    // file. An empty exit name means the portal leads nowhere.
    for (auto& [name, portal] : portals)
    {
        portal->exit = portal->settings.exit.empty() ? nullptr : portals[portal->settings.exit];
    }
    for (std::size_t i = 0; i < file.energyFurnaces.size() && b.Ok(); ++i)
    {
        const EnergyFurnaceDef& d = file.energyFurnaces[i];
        // The file gives a furnace no collider definition, so one is put together here. Its circle
        // is on the obstacle layer, yet Level::GetAllMeshes keeps boxes only, so a furnace adds no
        // corners to the level.
        LevelColliderDef body{.name = d.name,
                              .layer = "Obstacle",
                              .tag = "EnergyFurnace",
                              .shape = ColliderShape::Circle,
                              .position = d.position,
                              .scale = d.scale,
                              .radius = d.colliderRadius};
        LevelCollider* c = b.Collider(body, rt, BodyType::Static, Indexed("energyFurnaces", i));
        if (c != nullptr)
        {
            EnergyFurnace& e = b.Add<EnergyFurnace>(c->GetGameObject(), make.energyFurnace, d);
            // A fixed-point radius with the scale already multiplied in: a collider radius of 0.5
            // at scale (1, 2) gives 1.
            e.radius = dm::engine::fixmath::Fixed::FromFloat(d.colliderRadius) *
                       dm::engine::fixmath::Fixed::FromFloat(std::max(d.scale.x, d.scale.y));
        }
    }
    for (std::size_t i = 0; i < file.interactiveObstacles.size() && b.Ok(); ++i)
    {
        const InteractiveObstacleDef& d = file.interactiveObstacles[i];
        const std::string field = Indexed("interactiveObstacles", i);
        LevelCollider* c = b.Collider(d.collider, rt, BodyType::Static, field + "/collider");
        if (c == nullptr)
        {
            // A null collider means a failure has been recorded, so leaving the loop leads
            // straight to the clean-up at the end.
            break;
        }
        std::unique_ptr<InteractiveObstacle> o =
            make.interactiveObstacle ? make.interactiveObstacle(d) : nullptr;
        if (!o)
        {
            // The plain class follows the kind in the file. A factory that returned an object has
            // already made that choice, and the kind is then not looked at.
            switch (d.kind)
            {
                case InteractiveKind::Expressive:
                    o = dm::engine::scene::Component::Make<ExpressiveObstacle>();
                    break;
                case InteractiveKind::Animated:
                    o = dm::engine::scene::Component::Make<AnimatedObstacle>();
                    break;
                case InteractiveKind::Wobbly:
                    o = dm::engine::scene::Component::Make<WobblyObstacle>();
                    break;
                case InteractiveKind::Destructable:
                    o = dm::engine::scene::Component::Make<DestructableObstacle>();
                    break;
            }
        }
        o->settings = d;
        o->collider = c;
        // The cast looks at the object actually made, so a factory's subclass of
        // DestructableObstacle gets its hit count and floor as well. The floors have to be built
        // before this loop for the lookup to find them.
        if (auto* breakable = dynamic_cast<DestructableObstacle*>(o.get()))
        {
            breakable->hitsLeft = d.hitsLeft;
            breakable->movingFloor = d.movingFloor.empty() ? nullptr : floors[d.movingFloor];
        }
        GameObject& go = c->GetGameObject();
        go.Attach(std::move(o));
        // Debris pieces are bare objects without colliders. They hang under a parent of their own
        // on the obstacle, so they follow its position, turn and scale.
        if (!d.debris.empty())
        {
            GameObject& parent =
                b.Object("Debris", &go.GetTransform(), true, 0, "Untagged", {}, 0.0f, {1.0f, 1.0f});
            for (const DebrisDef& piece : d.debris)
            {
                b.Object(piece.name, &parent.GetTransform(), true, 0, "Untagged", piece.position, 0.0f,
                         {1.0f, 1.0f});
            }
        }
    }
    for (std::size_t i = 0; i < file.plants.size() && b.Ok(); ++i)
    {
        const PlantDef& d = file.plants[i];
        LevelCollider* c = b.Collider(d.collider, rt, BodyType::Static, Indexed("plants", i) + "/collider");
        if (c != nullptr)
        {
            b.Add<Plant>(c->GetGameObject(), make.plant, d).collider = c;
        }
    }
    // Objects by their index in the file. One is pushed for each element, even an inactive one, so
    // that a parent index written in the file finds its object here.
    std::vector<GameObject*> elementObjects;
    for (std::size_t i = 0; i < file.mapElements.size() && b.Ok(); ++i)
    {
        const MapElementDef& d = file.mapElements[i];
        const std::string name = d.name.empty() ? std::string(MapElementKey(d.type)) : d.name;
        // The reader only names an earlier element as a parent.
        dm::engine::scene::Transform* under =
            d.parent >= 0 && static_cast<std::size_t>(d.parent) < elementObjects.size()
                ? &elementObjects[static_cast<std::size_t>(d.parent)]->GetTransform()
                : rt;
        GameObject& go = b.Object(name, under, d.active, 0, "Untagged", d.position, d.rotation, {1.0f, 1.0f});
        elementObjects.push_back(&go);
        std::unique_ptr<MapConfig::MapElement> e = make.mapElement ? make.mapElement(d) : nullptr;
        if (!e)
        {
            e = PlainElement(d);
        }
        e->settings = d;
        go.Attach(std::move(e));
        // A radius of 0 or less means the element has no trigger zone.
        if (d.triggerRadius > 0.0f)
        {
            // The zone goes on the element's own object, so no position or scale is given: Attach
            // reads both from the transform. Under a root scaled by 2, a trigger radius of 1.5
            // becomes 3 in the physics.
            LevelColliderDef zone{.name = name,
                                  .layer = "Default",
                                  .tag = "Trigger",
                                  .trigger = true,
                                  .shape = ColliderShape::Circle,
                                  .radius = d.triggerRadius};
            b.Attach(go, zone, 0, BodyType::Static, Indexed("mapElements", i));
        }
    }
    for (std::size_t i = 0; i < file.grassPatches.size() && b.Ok(); ++i)
    {
        const GrassPatchDef& d = file.grassPatches[i];
        GameObject& go = b.Object(d.name.empty() ? "Grass" : d.name, rt, true, 0, "Untagged", d.position,
                                  0.0f, {1.0f, 1.0f});
        auto patch = dm::engine::scene::Component::Make<FoliagePatch>();
        patch->meshScale = d.meshScale;
        patch->randomSeed = d.randomSeed;
        patch->xTileCount = d.xTileCount;
        patch->yTileCount = d.yTileCount;
        patch->xSpacing = d.xSpacing;
        patch->ySpacing = d.ySpacing;
        patch->yOffset = d.yOffset;
        patch->vOffset = d.vOffset;
        patch->xTextureTiles = d.xTextureTiles;
        patch->yTextureTiles = d.yTextureTiles;
        patch->clusterSize = d.clusterSize;
        // No active points in the file means a full patch: 5 × 4 tiles give 20 entries, all true.
        // The size is the product of the two counts because there is one entry per tile.
        patch->SetActivePoints(
            d.activePoints.empty()
                ? std::vector<bool>(static_cast<std::size_t>(d.xTileCount * d.yTileCount), true)
                : d.activePoints);
        go.Attach(std::move(patch));
    }
    for (std::size_t i = 0; i < file.triggerZones.size() && b.Ok(); ++i)
    {
        const TriggerZoneDef& d = file.triggerZones[i];
        LevelCollider* c =
            b.Collider(d.collider, rt, BodyType::Static, Indexed("triggerZones", i) + "/collider");
        if (c == nullptr)
        {
            break;
        }
        // As with the other kinds, a factory may decline by returning null. The fields are set
        // after either path, so the file's values replace those a factory has set.
        std::unique_ptr<ScriptAPI::ScriptCallMono> z = make.triggerZone ? make.triggerZone(d) : nullptr;
        if (!z)
        {
            z = dm::engine::scene::Component::Make<ScriptAPI::ScriptCallMono>();
        }
        z->IsOnce = d.IsOnce;
        z->callEvent = d.callEvent;
        z->para = d.para;
        z->collider = c;
        c->GetGameObject().Attach(std::move(z));
    }
    // Optional: without this section no such component is made, and Level::environmentConfig stays
    // null after Init.
    if (b.Ok() && file.environment)
    {
        GameObject& go = b.Object("Environment", rt, true, 0, "Untagged", {}, 0.0f, {1.0f, 1.0f});
        go.AddComponent<Quillmere::Tool::SceneEnvironmentConfig>().settings = *file.environment;
    }

    // Reached on success and on failure alike, so the caller gets back the scene that was active
    // before the call.
    world.SetActiveScene(previous);
    if (!b.Ok())
    {
        // Objects and bodies live in two separate worlds and each has to be undone on its own:
        // unloading the scene does not stand in for destroying the bodies.
        world.UnloadScene(scene);
        b.DropBodies();
        return std::nullopt;
    }
    // The level is handed over built but not gathered: Init is not called here, so its lists are
    // filled only once the caller runs it. The pointer belongs to the scene and is good for as
    // long as that scene is loaded.
    return BuiltLevel{scene, &level};
}

}  // namespace GamePlay
