#include "engine/physics/PlainStep.h"

#include "engine/physics/Box2DAccess.h"
#include "engine/physics/ProxyMoves.h"

#include <bit>
#include <cstdint>

namespace dm::engine::physics
{

namespace
{

using namespace box2d_access;

// b2Body's and b2Contact's private flags in 2.4.1.
constexpr uint16 kBodyIsland = 0x0001;
constexpr uint16 kBodyAwake = 0x0002;
constexpr uint16 kBodyAutoSleep = 0x0004;
constexpr uint16 kBodyEnabled = 0x0020;
constexpr uint32 kContactIsland = 0x0001;

// b2World::Solve grows an island from each awake, enabled body that is not static.
bool Seeds(b2Body& body)
{
    const uint16 flags = body.*MemberOf(BodyFlags{});
    return (flags & (kBodyAwake | kBodyEnabled)) == (kBodyAwake | kBodyEnabled) &&
           body.GetType() != b2_staticBody;
}

// Its search goes on through a touching, enabled contact of two solid fixtures (and joints, which a
// world without any has none of).
bool Lone(const b2Body& body)
{
    for (const b2ContactEdge* e = body.GetContactList(); e != nullptr; e = e->next)
    {
        const b2Contact& c = *e->contact;
        if (c.IsEnabled() && c.IsTouching() && !c.GetFixtureA()->IsSensor() && !c.GetFixtureB()->IsSensor())
        {
            return false;
        }
    }
    return true;
}

bool SameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// b2Island::Solve for one body without contacts or joints, each float operation as there: its
// constraint solvers have nothing to do, and its position pass is solved at the first iteration.
void SolveLone(b2Body& body, const b2TimeStep& step, const b2Vec2& gravity, bool allowSleep,
               bool positionSolved)
{
    const float h = step.dt;
    b2Sweep& sweep = body.*MemberOf(BodySweep{});
    b2Vec2& linear = body.*MemberOf(BodyLinearVelocity{});
    float& angular = body.*MemberOf(BodyAngularVelocity{});
    b2Vec2 c = sweep.c;
    float a = sweep.a;
    b2Vec2 v = linear;
    float w = angular;
    // The start of the sweep.
    sweep.c0 = sweep.c;
    sweep.a0 = sweep.a;
    // Velocities from gravity and forces, then damped.
    if (body.GetType() == b2_dynamicBody)
    {
        const float invMass = body.*MemberOf(BodyInvMass{});
        v += h * invMass * (body.GetGravityScale() * body.GetMass() * gravity + body.*MemberOf(BodyForce{}));
        w += h * (body.*MemberOf(BodyInvInertia{})) * (body.*MemberOf(BodyTorque{}));
        v *= 1.0f / (1.0f + h * body.GetLinearDamping());
        w *= 1.0f / (1.0f + h * body.GetAngularDamping());
    }
    // The largest move and turn a step allows.
    const b2Vec2 translation = h * v;
    if (b2Dot(translation, translation) > b2_maxTranslationSquared)
    {
        const float ratio = b2_maxTranslation / translation.Length();
        v *= ratio;
    }
    const float rotation = h * w;
    if (rotation * rotation > b2_maxRotationSquared)
    {
        const float ratio = b2_maxRotation / b2Abs(rotation);
        w *= ratio;
    }
    c += h * v;
    a += h * w;
    sweep.c = c;
    sweep.a = a;
    linear = v;
    angular = w;
    // b2Body::SynchronizeTransform.
    b2Transform& xf = body.*MemberOf(BodyTransform{});
    Turn(xf.q, sweep.a0, sweep.a);
    xf.p = sweep.c - b2Mul(xf.q, sweep.localCenter);
    // The sleep timer; a body at rest long enough falls asleep once the position pass is solved.
    if (!allowSleep)
    {
        return;
    }
    constexpr float linearTolerance = b2_linearSleepTolerance * b2_linearSleepTolerance;
    constexpr float angularTolerance = b2_angularSleepTolerance * b2_angularSleepTolerance;
    float& sleepTime = body.*MemberOf(BodySleepTime{});
    float minSleepTime = b2_maxFloat;
    if ((body.*MemberOf(BodyFlags{}) & kBodyAutoSleep) == 0 || angular * angular > angularTolerance ||
        b2Dot(linear, linear) > linearTolerance)
    {
        sleepTime = 0.0f;
        minSleepTime = 0.0f;
    }
    else
    {
        sleepTime += h;
        minSleepTime = b2Min(minSleepTime, sleepTime);
    }
    if (minSleepTime >= b2_timeToSleep && positionSolved)
    {
        body.SetAwake(false);
    }
}

bool SameTransform(const b2Transform& a, const b2Transform& b)
{
    return SameBits(a.p.x, b.p.x) && SameBits(a.p.y, b.p.y) && SameBits(a.q.s, b.q.s) &&
           SameBits(a.q.c, b.q.c);
}

// b2Body::SynchronizeFixtures: an awake body's proxies swept from the start of its sweep, a body
// that fell asleep in the step kept where it is. A start at the same bits as the end is the same
// transform; the start's rotation is the one the body had (see Turn). A body kept where PlaceBody
// settled it (placed, or null) is left as it is.
void SynchronizeFixtures(b2BroadPhase& broadPhase, b2Body& body, const b2Rot& startRotation,
                         const PlacedPose* placed)
{
    const b2Transform& xf = body.*MemberOf(BodyTransform{});
    const b2Sweep& sweep = body.*MemberOf(BodySweep{});
    const bool still =
        SameBits(sweep.c0.x, sweep.c.x) && SameBits(sweep.c0.y, sweep.c.y) && SameBits(sweep.a0, sweep.a);
    b2Transform start;
    const b2Transform* from = &xf;
    if ((body.*MemberOf(BodyFlags{}) & kBodyAwake) != 0 && !still)
    {
        start.q = startRotation;
        start.p = sweep.c0 - b2Mul(start.q, sweep.localCenter);
        from = &start;
    }
    else if (placed != nullptr && SameTransform(placed->transform, xf))
    {
        return;
    }
    MoveProxies(broadPhase, body, *from, xf);
}

// b2World::Solve when every island is one body, or false before anything changed. Box2D's passes
// over the bodies (island flags, islands, fixtures, and the step's ClearForces) each touch a body
// alone apart from the tree, which only the fixtures' pass edits, in the bodies' order: so they are
// made in one pass, body by body. Its stack allocator ends as it began but for the peak it records;
// the memory past its entries is scratch, written before it is read.
bool SolveLoneBodies(b2World& world, const b2TimeStep& step, std::span<const PlacedPose> placed,
                     std::uint64_t stepCount)
{
    if (world.GetJointCount() != 0)
    {
        return false;
    }
    b2ContactManager& contacts = world.*MemberOf(ContactManager{});
    b2BroadPhase& broadPhase = contacts.m_broadPhase;
    // Box2D grows a full move buffer; a buffer with room for every proxy needs no count.
    int32 room = broadPhase.*MemberOf(MoveCapacity{}) - broadPhase.*MemberOf(MoveCount{});
    const bool roomForAll = broadPhase.GetProxyCount() <= room;
    for (b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext())
    {
        if (Seeds(*b))
        {
            room -= roomForAll ? 0 : ProxyCount(*b);
            if (!Lone(*b) || room < 0)
            {
                return false;
            }
        }
    }
    for (b2Contact* c = contacts.m_contactList; c != nullptr; c = c->GetNext())
    {
        c->*MemberOf(ContactFlags{}) &= ~kContactIsland;
    }
    // The island's arrays are sized before the step's new contacts are found.
    const int32 contactCount = contacts.m_contactCount;
    const b2Vec2 gravity = world.GetGravity();
    const bool allowSleep = world.GetAllowSleeping();
    // An island's position pass without contacts is solved at its first iteration, if any.
    const bool positionSolved = step.positionIterations > 0;
    const bool clearForces = world.GetAutoClearForces();
    for (b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext())
    {
        const bool seeds = Seeds(*b);
        uint16& flags = b->*MemberOf(BodyFlags{});
        flags &= ~kBodyIsland;
        if (seeds)
        {
            flags |= kBodyIsland;
            b->*MemberOf(BodyIslandIndex{}) = 0;
            const b2Rot startRotation = (b->*MemberOf(BodyTransform{})).q;
            SolveLone(*b, step, gravity, allowSleep, positionSolved);
            const std::uintptr_t index = b->GetUserData().pointer;
            const PlacedPose* pose =
                index < placed.size() && placed[index].step == stepCount ? &placed[index] : nullptr;
            SynchronizeFixtures(broadPhase, *b, startRotation, pose);
        }
        if (clearForces)
        {
            (b->*MemberOf(BodyForce{})).SetZero();
            b->*MemberOf(BodyTorque{}) = 0.0f;
        }
    }
    contacts.FindNewContacts();
    // The island's arrays (bodies, contacts, joints, velocities, positions) and the search stack.
    b2StackAllocator& stack = world.*MemberOf(StackAllocator{});
    const int32 bodies = world.GetBodyCount();
    const auto peak = static_cast<int32>(
        stack.*MemberOf(StackAllocation{}) + bodies * sizeof(b2Body*) + contactCount * sizeof(b2Contact*) +
        bodies * (sizeof(b2Velocity) + sizeof(b2Position) + sizeof(b2Body*)));
    int32& maxAllocation = stack.*MemberOf(StackMaxAllocation{});
    maxAllocation = b2Max(maxAllocation, peak);
    return true;
}

}  // namespace

bool StepWorld(b2World& world, float dt, int32 velocityIterations, int32 positionIterations,
               std::span<const PlacedPose> placed, std::uint64_t stepCount)
{
    if (world.GetContinuousPhysics() || !(dt > 0.0f))
    {
        world.Step(dt, velocityIterations, positionIterations);
        return false;
    }
    // b2World::Step: the pairs of boxes moved since the last step, the contacts' update, the islands,
    // and the inverse step kept for the next one's ratio.
    b2ContactManager& contacts = world.*MemberOf(ContactManager{});
    bool& newContacts = world.*MemberOf(NewContacts{});
    if (newContacts)
    {
        contacts.FindNewContacts();
        newContacts = false;
    }
    bool& locked = world.*MemberOf(Locked{});
    locked = true;
    float& invDt0 = world.*MemberOf(InvDt0{});
    b2TimeStep step;
    step.dt = dt;
    step.velocityIterations = velocityIterations;
    step.positionIterations = positionIterations;
    step.inv_dt = 1.0f / dt;
    step.dtRatio = invDt0 * dt;
    step.warmStarting = world.GetWarmStarting();
    contacts.Collide();
    bool here = false;
    if (world.*MemberOf(StepComplete{}))
    {
        here = SolveLoneBodies(world, step, placed, stepCount);
        if (!here)
        {
            (world.*MemberOf(WorldSolve{}))(step);
        }
    }
    invDt0 = step.inv_dt;
    // SolveLoneBodies clears the forces as it goes.
    if (world.GetAutoClearForces() && !here)
    {
        world.ClearForces();
    }
    locked = false;
    return here;
}

}  // namespace dm::engine::physics
