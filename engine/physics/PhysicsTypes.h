#pragma once

#include "engine/fixmath/FloatVector2.h"
#include "engine/physics/PhysicsHandles.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::physics
{

using fixmath::FloatVector2;

/// A set of the 32 layers, bit i for layer i.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;

class ContactListener;

/// A collider tag as a number: equal tags have equal numbers in the whole process, and the empty tag
/// is 0. Comparing two numbers is what a tag test in a contact callback costs then.
using TagId = std::uint32_t;
/// The number of tag (given on its first use; safe from any thread).
TagId InternTag(std::string_view tag);

/// The three kinds of trigger callback.
enum class TriggerPhase
{
    Enter,
    Stay,
    Exit,
};

enum class BodyType
{
    /// Never moves once placed, except by SetTransform.
    Static,
    /// Moved only by SetTransform; is never pushed and never pushes.
    Kinematic,
    /// Moved by its velocity and pushed by the static and dynamic bodies it touches.
    Dynamic,
};

struct BodyDef
{
    BodyType type = BodyType::Static;
    FloatVector2 position{};
    /// Counter-clockwise, in degrees.
    float angleDegrees = 0.0f;
    /// An opaque owner id for the layer above (a scene object, an entity); never read here.
    std::uint64_t userData = 0;
    /// Receives the contact callbacks of the body's colliders; not owned, may be null.
    ContactListener* listener = nullptr;
};

enum class ShapeKind
{
    Circle,
    Box,
    Polygon,
    EdgeChain,
};

struct ColliderDef
{
    ShapeKind shape = ShapeKind::Circle;
    /// Circle radius.
    float radius = 0.5f;
    /// Centre of a circle or box in the body's frame.
    FloatVector2 offset{};
    /// Full width and height of a box.
    FloatVector2 size{1.0f, 1.0f};
    /// Rotation of a box about its centre, counter-clockwise in degrees.
    float angleDegrees = 0.0f;
    /// Polygon corners (3 to 8, convex; the hull is taken) or chain vertices (at least 2), body frame.
    std::vector<FloatVector2> points{};
    /// Closes an edge chain into a loop (at least 3 vertices).
    bool loop = false;
    /// Layer index, 0 to 31.
    int layer = 0;
    std::string tag{};
    bool isTrigger = false;
    bool enabled = true;
    /// Mass per area of a dynamic body's collider; 0 takes 1. Unused by the other bodies.
    float density = 0.0f;
    std::uint64_t userData = 0;
};

/// One hit of a ray or circle cast.
struct CastHit
{
    ColliderHandle collider;
    /// Contact point on the collider's surface.
    FloatVector2 point;
    /// Surface normal at the contact, pointing back toward the caster.
    FloatVector2 normal;
    /// The cast circle's centre at the contact (the point itself for a ray).
    FloatVector2 centroid;
    /// Distance travelled along the cast, and that distance over the cast's length.
    float distance = 0.0f;
    float fraction = 0.0f;
};

/// Minimum separation of two colliders (a, b).
struct Separation
{
    /// Unit vector from a toward b; moving b by −normal·distance makes them just touch.
    FloatVector2 normal{0.0f, 1.0f};
    /// Signed: negative when they overlap.
    float distance = 0.0f;
    bool overlapped = false;
    /// Closest points on a and on b (deepest points when overlapped).
    FloatVector2 pointA;
    FloatVector2 pointB;
    /// False when a handle was null, stale, or the collider disabled; the rest is then zero.
    bool valid = false;
};

/// Axis-aligned bounds.
struct Bounds
{
    FloatVector2 min;
    FloatVector2 max;
};

/// A contact as one of its two colliders sees it.
struct ContactEvent
{
    ColliderHandle self;
    ColliderHandle other;
    BodyHandle otherBody;
    std::uint64_t otherUserData = 0;
    /// Collision enter only: unit normal pointing from the other collider toward this one, and a
    /// contact point. Zero for triggers.
    FloatVector2 normal;
    FloatVector2 point;
};

}  // namespace dm::engine::physics
