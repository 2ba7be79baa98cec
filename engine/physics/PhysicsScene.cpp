/*
 * Builds a physics world from JSON text, then steps it and names its bodies. The helpers that
 * check a value are given its JSON pointer and throw SceneFault when it is bad; Parse catches that
 * and turns it into its error string. Parse reads in a fixed order, since layer names must be
 * known before the collision rules and colliders that use them. Advance and NameOf then rely on
 * the handles and velocities that Parse stored in bodies. The step count is only stored: Advance
 * makes one step, and its caller decides how many to run.
 */
#include "engine/physics/PhysicsScene.h"

#include "engine/text/SafeJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

namespace dm::engine::physics
{

namespace
{

using nlohmann::json;

// Every pair of overlapping colliders is a contact, so work and memory grow with the square of the
// collider count: these caps keep the worst file to about a second of one step.
constexpr std::size_t kMaxBodies = 512;
constexpr std::size_t kMaxColliders = 512;
constexpr std::size_t kMaxPoints = 4096;

// A schema fault at a JSON pointer; caught once at the top.
struct SceneFault : std::runtime_error
{
    SceneFault(const std::string& where, const std::string& what) : std::runtime_error(where + ": " + what) {}
};

// Gives null only for an absent key. A key written as null is present, so "radius": null reaches
// Number and is refused instead of taking the fallback. The pointer leads into object and lasts no
// longer than it does.
const json* Member(const json& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

float Number(const json& value, const std::string& where)
{
    if (!value.is_number())
    {
        throw SceneFault(where, "expected a number");
    }
    // The range is tested as a double, before narrowing: 1e300 is finite here but would not fit a
    // float.
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e7)
    {
        throw SceneFault(where, "number out of range");
    }
    return static_cast<float>(d);
}

float NumberOr(const json& object, const char* key, float fallback, const std::string& where)
{
    const json* v = Member(object, key);
    return v == nullptr ? fallback : Number(*v, where + "/" + key);
}

bool BoolOr(const json& object, const char* key, bool fallback, const std::string& where)
{
    const json* v = Member(object, key);
    if (v == nullptr)
    {
        return fallback;
    }
    if (!v->is_boolean())
    {
        throw SceneFault(where + "/" + key, "expected true or false");
    }
    return v->get<bool>();
}

FloatVector2 Vector(const json& value, const std::string& where)
{
    if (!value.is_array() || value.size() != 2)
    {
        throw SceneFault(where, "expected [x, y]");
    }
    return {Number(value[0], where + "/0"), Number(value[1], where + "/1")};
}

FloatVector2 VectorOr(const json& object, const char* key, FloatVector2 fallback, const std::string& where)
{
    const json* v = Member(object, key);
    return v == nullptr ? fallback : Vector(*v, where + "/" + key);
}

std::string StringOr(const json& object, const char* key, const std::string& where)
{
    const json* v = Member(object, key);
    if (v == nullptr)
    {
        return {};
    }
    if (!v->is_string())
    {
        throw SceneFault(where + "/" + key, "expected a string");
    }
    return v->get<std::string>();
}

const json& Array(const json& object, const char* key, const std::string& where, bool required)
{
    // The result is a reference, so an absent optional array needs a value that outlives the call.
    // Loops over this one run zero times.
    static const json kEmpty = json::array();
    const json* v = Member(object, key);
    if (v == nullptr)
    {
        if (required)
        {
            throw SceneFault(where + "/" + key, "missing");
        }
        return kEmpty;
    }
    if (!v->is_array())
    {
        throw SceneFault(where + "/" + key, "expected an array");
    }
    return *v;
}

int Layer(const json& value, const std::map<std::string, int>& names, const std::string& where)
{
    if (value.is_string())
    {
        const auto it = names.find(value.get<std::string>());
        if (it == names.end())
        {
            throw SceneFault(where, "unknown layer \"" + value.get<std::string>() + "\"");
        }
        return it->second;
    }
    // The value must be written as an integer: 8 is taken, 8.0 is refused. An unsigned value too
    // large for long long turns negative in the conversion and fails the lower bound.
    if (value.is_number_integer() && value.get<long long>() >= 0 && value.get<long long>() < kLayerCount)
    {
        return static_cast<int>(value.get<long long>());
    }
    throw SceneFault(where, "expected a layer name or an index 0 to 31");
}

// Reads only the keys its shape uses, so a radius given for a box is ignored without a fault.
// Whether the geometry makes a usable shape is not judged here; what AddCollider refuses is
// reported by Parse at the collider's pointer.
ColliderDef ParseCollider(const json& c, const std::map<std::string, int>& layers, const std::string& where)
{
    if (!c.is_object())
    {
        throw SceneFault(where, "expected an object");
    }
    ColliderDef def;
    const std::string shape = StringOr(c, "shape", where);
    if (shape == "circle")
    {
        def.shape = ShapeKind::Circle;
        def.radius = NumberOr(c, "radius", 0.5f, where);
    }
    else if (shape == "box")
    {
        def.shape = ShapeKind::Box;
        def.size = VectorOr(c, "size", {1, 1}, where);
        def.angleDegrees = NumberOr(c, "angle", 0, where);
    }
    else if (shape == "polygon" || shape == "chain")
    {
        def.shape = shape == "polygon" ? ShapeKind::Polygon : ShapeKind::EdgeChain;
        const json& points = Array(c, "points", where, true);
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            def.points.push_back(Vector(points[i], where + "/points/" + std::to_string(i)));
        }
        def.loop = BoolOr(c, "loop", false, where);
    }
    else
    {
        throw SceneFault(where + "/shape", "expected \"circle\", \"box\", \"polygon\" or \"chain\"");
    }
    def.offset = VectorOr(c, "offset", {}, where);
    // Without the key the collider stays on layer 0, the default of ColliderDef.
    if (const json* layer = Member(c, "layer"))
    {
        def.layer = Layer(*layer, layers, where + "/layer");
    }
    def.tag = StringOr(c, "tag", where);
    def.isTrigger = BoolOr(c, "trigger", false, where);
    def.enabled = BoolOr(c, "enabled", true, where);
    return def;
}

BodyType ParseBodyType(const json& b, const std::string& where)
{
    const std::string type = StringOr(b, "type", where);
    // StringOr gives an empty string for an absent key, so "type": "" means static too.
    if (type.empty() || type == "static")
    {
        return BodyType::Static;
    }
    if (type == "kinematic")
    {
        return BodyType::Kinematic;
    }
    if (type == "dynamic")
    {
        return BodyType::Dynamic;
    }
    throw SceneFault(where + "/type", "expected \"static\", \"kinematic\" or \"dynamic\"");
}

}  // namespace

std::optional<PhysicsScene> PhysicsScene::Parse(std::string_view text, std::string& error)
{
    engine::text::JsonError parseError;
    std::optional<json> parsed = engine::text::ParseJson(text, parseError);
    if (!parsed)
    {
        error = parseError.message;
        return std::nullopt;
    }
    const json& root = *parsed;
    try
    {
        if (!root.is_object())
        {
            throw SceneFault("/", "expected an object");
        }
        // The scene is local and owns its world, so a fault at any later point frees the
        // half-built world with it.
        PhysicsScene scene;
        scene.world = std::make_unique<PhysicsWorld>();
        const float steps = NumberOr(root, "steps", 1, "");
        // Whole numbers up to 100000 are exact in a float, so neither the floor test nor the cast
        // below loses anything. 2.5 is refused; 0 is allowed.
        if (steps < 0 || steps > 100000 || steps != std::floor(steps))
        {
            throw SceneFault("/steps", "expected a whole number 0 to 100000");
        }
        scene.steps = static_cast<int>(steps);
        scene.dt = NumberOr(root, "dt", 1.0f / 15.0f, "");
        // Tested after narrowing, so a positive number too small for a float, such as 1e-60, has
        // become 0 and is refused. PhysicsWorld::Step would count a step with dt 0 but move
        // nothing.
        if (scene.dt <= 0)
        {
            throw SceneFault("/dt", "expected a positive number");
        }
        std::map<std::string, int> layers;
        if (const json* names = Member(root, "layers"))
        {
            if (!names->is_object())
            {
                throw SceneFault("/layers", "expected an object of name: index");
            }
            for (const auto& [name, index] : names->items())
            {
                // The empty map makes any string an unknown layer, so one name cannot be defined
                // through another. Two names may share an index.
                const int layer = Layer(index, {}, "/layers/" + name);
                layers[name] = layer;
                scene.world->SetLayerName(layer, name);
            }
        }
        const json& ignores = Array(root, "ignoreLayerCollisions", "", false);
        for (std::size_t i = 0; i < ignores.size(); ++i)
        {
            const std::string where = "/ignoreLayerCollisions/" + std::to_string(i);
            if (!ignores[i].is_array() || ignores[i].size() != 2)
            {
                throw SceneFault(where, "expected [layer, layer]");
            }
            // Done before any body exists: SetLayerCollision refilters every live collider on each
            // call, and here there are none yet.
            scene.world->SetLayerCollision(Layer(ignores[i][0], layers, where + "/0"),
                                           Layer(ignores[i][1], layers, where + "/1"), false);
        }
        const json& bodies = Array(root, "bodies", "", true);
        if (bodies.size() > kMaxBodies)
        {
            throw SceneFault("/bodies", "a scene holds at most " + std::to_string(kMaxBodies) +
                                            " bodies, this one " + std::to_string(bodies.size()));
        }
        std::size_t colliderCount = 0;
        std::size_t pointCount = 0;
        for (std::size_t i = 0; i < bodies.size(); ++i)
        {
            const std::string where = "/bodies/" + std::to_string(i);
            const json& b = bodies[i];
            if (!b.is_object())
            {
                throw SceneFault(where, "expected an object");
            }
            Body body;
            body.name = StringOr(b, "name", where);
            if (body.name.empty())
            {
                body.name = "body" + std::to_string(i);
            }
            body.type = ParseBodyType(b, where);
            body.velocity = VectorOr(b, "velocity", {}, where);
            // CreateBody returns a null handle for a pose that is not finite; Number has already
            // refused such values.
            body.handle = scene.world->CreateBody({.type = body.type,
                                                   .position = VectorOr(b, "position", {}, where),
                                                   .angleDegrees = NumberOr(b, "angle", 0, where)});
            // Takes effect for dynamic bodies only; the world refuses it for the others. A
            // kinematic body's velocity lives in Body, where Advance reads it.
            scene.world->SetLinearVelocity(body.handle, body.velocity);
            const json& colliders = Array(b, "colliders", where, false);
            for (std::size_t j = 0; j < colliders.size(); ++j)
            {
                const std::string at = where + "/colliders/" + std::to_string(j);
                // Counts over the whole scene, not per body, and before parsing: the 513th
                // collider is refused unread.
                if (++colliderCount > kMaxColliders)
                {
                    throw SceneFault(at,
                                     "a scene holds at most " + std::to_string(kMaxColliders) + " colliders");
                }
                ColliderDef def = ParseCollider(colliders[j], layers, at);
                // Also a total for the scene: after 4000 points, a chain of 97 makes 4097 and is
                // refused before it reaches the world.
                pointCount += def.points.size();
                if (pointCount > kMaxPoints)
                {
                    throw SceneFault(at + "/points", "a scene holds at most " + std::to_string(kMaxPoints) +
                                                         " polygon and chain points");
                }
                std::string reason;
                if (!scene.world->AddCollider(body.handle, def, &reason))
                {
                    throw SceneFault(at, reason);
                }
            }
            scene.bodies.push_back(std::move(body));
        }
        return scene;
    }
    catch (const SceneFault& fault)
    {
        error = fault.what();
        return std::nullopt;
    }
    catch (const json::exception& e)
    {
        // The JSON library's own errors carry no pointer built here, so the root stands in. Other
        // exceptions, such as a failed allocation, pass through to the caller.
        error = std::string("/: ") + e.what();
        return std::nullopt;
    }
}

void PhysicsScene::Advance()
{
    for (const Body& b : bodies)
    {
        // Dynamic bodies are left to the solver. A kinematic body with zero velocity gets no new
        // pose, so one queued by a caller's SetTransform stands.
        if (b.type == BodyType::Kinematic && (b.velocity.x != 0.0f || b.velocity.y != 0.0f))
        {
            // Position gives the pose of the last step, not a queued one, so a moving body's
            // queued pose is overwritten. With velocity [1, 0] and dt 1/15 it goes from x = 0 to
            // about 0.067, its angle unchanged.
            const FloatVector2 p = world->Position(b.handle);
            world->SetTransform(b.handle, {p.x + b.velocity.x * dt, p.y + b.velocity.y * dt},
                                world->AngleDegrees(b.handle));
        }
    }
    // Must follow the loop: SetTransform only queues a pose, and Step applies the queue before it
    // simulates.
    world->Step(dt);
}

std::string PhysicsScene::NameOf(ColliderHandle collider) const
{
    const BodyHandle body = world->BodyOf(collider);
    // Searches only the bodies Parse listed; the collider of a body created directly on world
    // gives "?".
    for (const Body& b : bodies)
    {
        if (b.handle == body)
        {
            return b.name;
        }
    }
    return "?";
}

}  // namespace dm::engine::physics
