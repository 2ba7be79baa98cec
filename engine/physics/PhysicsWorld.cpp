#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BodyPlacement.h"
#include "engine/physics/BroadPhasePairs.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/PlainStep.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <numbers>

namespace dm::engine::physics
{

namespace
{

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr std::size_t kReservedSlots = 256;
constexpr std::size_t kSpareColliderLists = 128;
constexpr std::size_t kSpareColliderListLength = 4;
constexpr std::size_t kReservedLayerFixtures = 16;

// Calls visit(own, other) for each fixture whose tree box touches a tree box of one of the body's own
// (its own fixtures among them): the pairs the next Step looks at.
template <typename Visit>
void ForEachTreeNeighbour(const b2BroadPhase& broadPhase, const b2Body& body, Visit visit)
{
    struct Query
    {
        const b2BroadPhase* broadPhase;
        const b2Fixture* own;
        Visit* visit;
        bool QueryCallback(int32 proxyId)
        {
            (*visit)(*own, *static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId))->fixture);
            return true;
        }
    };
    for (const b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext())
    {
        Query query{&broadPhase, f, &visit};
        const b2FixtureProxy* proxies = ProxiesOf(*f);
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child)
        {
            broadPhase.Query(&query, broadPhase.GetFatAABB(proxies[child].proxyId));
        }
    }
}

}  // namespace

// ---- Impl -------------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl()
    : layerRoom(kLayerCount * kReservedLayerFixtures * sizeof(ListedFixture)), world(b2Vec2(0.0f, 0.0f))
{
    world.SetContactFilter(this);
    world.SetContactListener(this);
    // A body that has not moved for a while sleeps: Box2D then leaves its contacts with static and
    // sleeping bodies as they are, and solves it no more. Whatever could change such a contact wakes
    // the body: a new pose, a new fixture, a refilter, a new radius. Dynamic bodies never sleep.
    world.SetAllowSleeping(true);
    // Bodies and colliders come and go in play (drops, debris), several at once at a kill: room made
    // here for a match's worth, so that their slots, free lists, collider lists and layer lists do not
    // grow during its steps.
    bodies.Reserve(kReservedSlots);
    colliders.Reserve(kReservedSlots);
    spareColliderLists.reserve(kReservedSlots);
    spareColliderLists.resize(kSpareColliderLists);
    for (std::vector<ColliderHandle>& list : spareColliderLists)
    {
        list.reserve(kSpareColliderListLength);
    }
    fixturesByLayer.reserve(kLayerCount);
    for (int layer = 0; layer < kLayerCount; ++layer)
    {
        fixturesByLayer.emplace_back(&layerRoom).reserve(kReservedLayerFixtures);
    }
    // The poses queued before a Step and a query's scratch lists, for as many bodies.
    pendingBodies.reserve(kReservedSlots);
    placedPoses.resize(kReservedSlots);
    wokenNow.reserve(kReservedSlots);
    wokenBefore.reserve(kReservedSlots);
    found.reserve(kReservedSlots);
    candidates.reserve(kReservedSlots);
    // Room for as many kept pairs at once as there are slots for colliders, twice over.
    keptPairs.reserve(2 * kReservedSlots);
    freePairs.reserve(2 * kReservedSlots);
    livePairs.reserve(2 * kReservedSlots);
    pairIndex.assign(4 * kReservedSlots, kNoPair);
    touchingTriggers.Reserve(kReservedSlots);
    touchingSolids.Reserve(kReservedSlots);
    // Room for as many proxies as there are slots for colliders, and a tree as deep.
    pairScratch.stack.reserve(kReservedSlots);
    pairScratch.Resize(kReservedSlots);
}

ColliderHandle PhysicsWorld::Impl::HandleOf(const b2Fixture* fixture) const
{
    // Box2D 2.4 offers no const accessor for the user data.
    const auto index = const_cast<b2Fixture*>(fixture)->GetUserData().pointer;
    return colliders.HandleAt(static_cast<std::uint32_t>(index));
}

bool PhysicsWorld::Impl::Selectable(const ColliderSlot& c, LayerMask mask) const
{
    return c.fixture != nullptr && c.def.enabled && (mask & (LayerMask{1} << c.def.layer)) != 0;
}

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b)
{
    // Box2D asks a new pair (a first, as its contact would have it before the type order), or a
    // refiltered contact again. A kept pair is never a contact, so Box2D proposes it again each time
    // one of its boxes moves: for a contact it would not have asked. So does a left-out pair, which
    // is remembered with them: nothing that could make it heard can change while its fixtures last.
    // Only a trigger pair is kept or left out.
    std::size_t slot = 0;
    return !Known(a, b, slot) && Propose(a, b, slot);
}

bool PhysicsWorld::Impl::Known(const b2Fixture* a, const b2Fixture* b, std::size_t& slot) const
{
    if (!a->IsSensor() && !b->IsSensor())
    {
        return false;
    }
    slot = IndexSlot(a, b);
    return pairIndex[slot] != kNoPair;
}

bool PhysicsWorld::Impl::Propose(b2Fixture* a, b2Fixture* b, std::size_t slot)
{
    ColliderSlot* ca = Collider(HandleOf(a));
    ColliderSlot* cb = Collider(HandleOf(b));
    const Pairing pairing = PairOf(a, b, ca, cb);
    if (pairing == Pairing::Kept || pairing == Pairing::LeftOut)
    {
        // Only a pair of two live colliders is kept or left out.
        Keep(a, b, pairing == Pairing::Kept, slot, *ca, *cb);
    }
    return pairing == Pairing::Made;
}

PhysicsWorld::Impl::Pairing PhysicsWorld::Impl::PairOf(const b2Fixture* a, const b2Fixture* b) const
{
    return PairOf(a, b, Collider(HandleOf(a)), Collider(HandleOf(b)));
}

PhysicsWorld::Impl::Pairing PhysicsWorld::Impl::PairOf(const b2Fixture* a, const b2Fixture* b,
                                                       const ColliderSlot* ca, const ColliderSlot* cb) const
{
    if (ca == nullptr || cb == nullptr || !ca->def.enabled || !cb->def.enabled)
    {
        return Pairing::Refused;
    }
    if (!layers.Collides(ca->def.layer, cb->def.layer))
    {
        return Pairing::Refused;
    }
    // Box2D never pairs two fixtures of one body, and a pair of two bodies is in the ignored set only
    // when both colliders have been ignored with another body's: most pairs need no look-up.
    const bool mayBeIgnored = ca->body == cb->body || (ca->ignoresOthers && cb->ignoresOthers);
    if (mayBeIgnored && ignored.count(KeyOf(ca->serial, cb->serial)) != 0)
    {
        return Pairing::Refused;
    }
    // A trigger pair whose sides both refuse the other for good would raise nothing all its life:
    // Box2D need not test it each step. Leaving it out is exact because nothing can bring it back
    // (sealed filters, tags and the layers they look at; listeners not needed to refuse), and because a
    // trigger contact plays no part in Box2D's solve, islands, sleep or time of impact: only the
    // contact lists change, and the solid contacts keep their order in them. Wake walks a static
    // body's contacts: a moved static body wakes what its left-out pairs join (WakeLeftOutPartners).
    const bool trigger = a->IsSensor() || b->IsSensor();
    if (leaveOutUnheardPairs && trigger && ca->sealed && cb->sealed && ca->NeverHears(*cb) &&
        cb->NeverHears(*ca))
    {
        return Pairing::LeftOut;
    }
    // Several child contacts of a chain would need Box2D's list order for their callbacks.
    const bool onePiece = a->GetType() != b2Shape::e_chain && b->GetType() != b2Shape::e_chain;
    return keepTriggerPairs && trigger && onePiece ? Pairing::Kept : Pairing::Made;
}

std::size_t PhysicsWorld::Impl::HomeSlot(const b2Fixture* a, const b2Fixture* b) const
{
    // Symmetric in a and b; where the pairs sit in the index decides nothing but how soon they are found.
    const auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(a));
    const auto y = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(b));
    std::uint64_t h = (std::min(x, y) * 0x9E3779B97F4A7C15u) ^ (std::max(x, y) * 0xC2B2AE3D27D4EB4Fu);
    h ^= h >> 29;
    return static_cast<std::size_t>(h) & (pairIndex.size() - 1);
}

std::size_t PhysicsWorld::Impl::IndexSlot(const b2Fixture* a, const b2Fixture* b) const
{
    const std::size_t mask = pairIndex.size() - 1;
    for (std::size_t i = HomeSlot(a, b);; i = (i + 1) & mask)
    {
        const std::uint32_t id = pairIndex[i];
        if (id == kNoPair)
        {
            return i;
        }
        const std::array<b2Fixture*, 2>& f = keptPairs[id].fixtures;
        if ((f[0] == a && f[1] == b) || (f[0] == b && f[1] == a))
        {
            return i;
        }
    }
}

void PhysicsWorld::Impl::Index(std::uint32_t id, std::size_t slot)
{
    if (2 * (indexedPairs + 1) > pairIndex.size())
    {
        // More pairs at once than ever before: twice the room, every pair placed again.
        std::vector<std::uint32_t> old(2 * pairIndex.size(), kNoPair);
        old.swap(pairIndex);
        for (const std::uint32_t kept : old)
        {
            if (kept != kNoPair)
            {
                const std::size_t at = IndexSlot(keptPairs[kept].fixtures[0], keptPairs[kept].fixtures[1]);
                pairIndex[at] = kept;
                keptPairs[kept].indexAt = static_cast<std::uint32_t>(at);
            }
        }
        slot = IndexSlot(keptPairs[id].fixtures[0], keptPairs[id].fixtures[1]);
    }
    pairIndex[slot] = id;
    keptPairs[id].indexAt = static_cast<std::uint32_t>(slot);
    ++indexedPairs;
}

void PhysicsWorld::Impl::Unindex(std::uint32_t id)
{
    const std::size_t mask = pairIndex.size() - 1;
    std::size_t hole = keptPairs[id].indexAt;
    pairIndex[hole] = kNoPair;
    --indexedPairs;
    // Each pair after the hole in its run moves into it unless its home lies after the hole, so that
    // every pair is still reached from its home without an empty slot between.
    for (std::size_t i = (hole + 1) & mask; pairIndex[i] != kNoPair; i = (i + 1) & mask)
    {
        const KeptPair& p = keptPairs[pairIndex[i]];
        const std::size_t home = HomeSlot(p.fixtures[0], p.fixtures[1]);
        const bool homeAfterHole = hole < i ? (hole < home && home <= i) : (hole < home || home <= i);
        if (!homeAfterHole)
        {
            pairIndex[hole] = pairIndex[i];
            keptPairs[pairIndex[i]].indexAt = static_cast<std::uint32_t>(hole);
            pairIndex[i] = kNoPair;
            hole = i;
        }
    }
}

void PhysicsWorld::Impl::Keep(b2Fixture* a, b2Fixture* b, bool live, std::size_t slot, ColliderSlot& ca,
                              ColliderSlot& cb)
{
    const ColliderHandle ha = ca.self;
    const ColliderHandle hb = cb.self;
    std::uint32_t id = 0;
    if (freePairs.empty())
    {
        id = static_cast<std::uint32_t>(keptPairs.size());
        keptPairs.emplace_back();
    }
    else
    {
        id = freePairs.back();
        freePairs.pop_back();
    }
    // b2Contact::Create puts a polygon before a circle.
    const bool swap = a->GetType() == b2Shape::e_circle && b->GetType() == b2Shape::e_polygon;
    const std::array<ColliderSlot*, 2> sides = swap ? std::array{&cb, &ca} : std::array{&ca, &cb};
    KeptPair& p = keptPairs[id];
    // Made whole at once; each side's list gets it at its head (the sides are two colliders).
    p = KeptPair{.fixtures = swap ? std::array{b, a} : std::array{a, b},
                 .bodies = swap ? std::array<const b2Body*, 2>{b->GetBody(), a->GetBody()}
                                : std::array<const b2Body*, 2>{a->GetBody(), b->GetBody()},
                 .colliders = swap ? std::array{hb, ha} : std::array{ha, hb},
                 .key = KeyOf(ca.serial, cb.serial),
                 .lower = static_cast<std::uint8_t>((ca.serial < cb.serial) == swap ? 1 : 0),
                 .next = {sides[0]->keptPairs, sides[1]->keptPairs},
                 .prev = {kNoPair, kNoPair},
                 .live = live,
                 .leftOut = !live,
                 .liveAt = live ? static_cast<std::uint32_t>(livePairs.size()) : 0};
    if (live)
    {
        livePairs.push_back(id);
    }
    for (ColliderSlot* c : sides)
    {
        if (c->keptPairs != kNoPair)
        {
            KeptPair& head = keptPairs[c->keptPairs];
            head.prev[head.colliders[0] == c->self ? 0 : 1] = id;
        }
        c->keptPairs = id;
    }
    Index(id, slot);
}

void PhysicsWorld::Impl::Drop(std::uint32_t id)
{
    KeptPair& p = keptPairs[id];
    if (p.touching)
    {
        Ended(p.key, true);
    }
    for (std::size_t side = 0; side < 2; ++side)
    {
        const auto link = [this](std::uint32_t at, const ColliderHandle& of) -> std::uint32_t*
        {
            KeptPair& q = keptPairs[at];
            return &q.next[q.colliders[0] == of ? 0 : 1];
        };
        const ColliderHandle own = p.colliders[side];
        if (p.prev[side] == kNoPair)
        {
            Collider(own)->keptPairs = p.next[side];
        }
        else
        {
            *link(p.prev[side], own) = p.next[side];
        }
        if (p.next[side] != kNoPair)
        {
            KeptPair& q = keptPairs[p.next[side]];
            q.prev[q.colliders[0] == own ? 0 : 1] = p.prev[side];
        }
    }
    Unindex(id);
    if (p.live)
    {
        const std::uint32_t last = livePairs.back();
        livePairs[p.liveAt] = last;
        keptPairs[last].liveAt = p.liveAt;
        livePairs.pop_back();
    }
    p.live = false;
    p.leftOut = false;
    freePairs.push_back(id);
}

void PhysicsWorld::Impl::CollideKeptPairs()
{
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    const auto active = [](const b2Body& body) { return body.IsAwake() && body.GetType() != b2_staticBody; };
    // Not in Box2D's list order: a pair has one event of a phase in a step, and the dispatch sorts
    // them. From the back, since a pair dropped here takes the last one's place, which has been seen
    // (nothing here keeps a pair).
    for (std::size_t at = livePairs.size(); at-- > 0;)
    {
        const std::uint32_t id = livePairs[at];
        KeptPair& p = keptPairs[id];
        if (p.refilter)
        {
            // Box2D asks the bodies first, which never refuse a pair they once took: the world makes
            // no joints and changes no body's type.
            if (PairOf(p.fixtures[0], p.fixtures[1]) != Pairing::Kept)
            {
                Drop(id);
                continue;
            }
            p.refilter = false;
        }
        const b2Body& bodyA = *p.bodies[0];
        const b2Body& bodyB = *p.bodies[1];
        if (!active(bodyA) && !active(bodyB))
        {
            continue;
        }
        b2Fixture& a = *p.fixtures[0];
        b2Fixture& b = *p.fixtures[1];
        if (!broadPhase.TestOverlap(ProxiesOf(a)->proxyId, ProxiesOf(b)->proxyId))
        {
            Drop(id);
            continue;
        }
        const bool touching =
            TriggerOverlap(*a.GetShape(), bodyA.GetTransform(), *b.GetShape(), bodyB.GetTransform());
        if (touching != p.touching)
        {
            p.touching = touching;
            if (touching)
            {
                Began(OrderOf(p), true, nullptr);
            }
            else
            {
                Ended(p.key, true);
            }
        }
    }
}

void PhysicsWorld::Impl::FindNewPairs()
{
    auto& manager = const_cast<b2ContactManager&>(world.GetContactManager());
    ForEachNewPair(
        manager.m_broadPhase, pairScratch,
        [this, &manager](void* a, void* b)
        {
            // AddPair leaves two pieces of one body as they are, its first test. And a pair
            // the index knows: a kept or left-out pair is of two bodies and has no contact,
            // and whether the bodies refuse it or the filter is asked, which refuses a known
            // pair first, nothing is made. Only a trigger pair is indexed.
            const auto* pa = static_cast<const b2FixtureProxy*>(a);
            const auto* pb = static_cast<const b2FixtureProxy*>(b);
            b2Fixture* fa = pa->fixture;
            b2Fixture* fb = pb->fixture;
            const b2Body* bodyA = fa->GetBody();
            b2Body* bodyB = fb->GetBody();
            if (bodyA == bodyB)
            {
                return;
            }
            // The slot serves the filter's judgement below: nothing in between keeps or drops a pair.
            std::size_t slot = 0;
            if (Known(fa, fb, slot))
            {
                return;
            }
            // AddPair's other tests, in its order, so that only a pair it makes is handed
            // to it: the pieces' contact, the bodies' refusal, the filter. It asks the
            // filter again, which answers a pair it passes the same and changes nothing.
            for (const b2ContactEdge* edge = bodyB->GetContactList(); edge != nullptr; edge = edge->next)
            {
                if (edge->other != bodyA)
                {
                    continue;
                }
                const b2Contact* c = edge->contact;
                const b2Fixture* ca = c->GetFixtureA();
                const b2Fixture* cb = c->GetFixtureB();
                const int32 ia = c->GetChildIndexA();
                const int32 ib = c->GetChildIndexB();
                if ((ca == fa && cb == fb && ia == pa->childIndex && ib == pb->childIndex) ||
                    (ca == fb && cb == fa && ia == pb->childIndex && ib == pa->childIndex))
                {
                    return;
                }
            }
            // b2Body::ShouldCollide: one body dynamic, no joint between them that refuses.
            if (bodyA->GetType() != b2_dynamicBody && bodyB->GetType() != b2_dynamicBody)
            {
                return;
            }
            for (const b2JointEdge* joint = bodyB->GetJointList(); joint != nullptr; joint = joint->next)
            {
                if (joint->other == bodyA && !joint->joint->GetCollideConnected())
                {
                    return;
                }
            }
            if (Propose(fa, fb, slot))
            {
                manager.AddPair(a, b);
            }
        });
}

void PhysicsWorld::Impl::WakeLeftOutPartners(b2Body& body)
{
    // Before a static body moves. Wake(body) then wakes what it has contacts with, and what its new
    // boxes reach. A body has a contact with it exactly where their tree boxes overlap (Box2D drops a
    // pair whose boxes part when either is awake; a body that is not moves with a wake), so the
    // bodies a left-out pair would have woken are those its present boxes reach with such a pair.
    ForEachTreeNeighbour(
        world.GetContactManager().m_broadPhase, body,
        [this](const b2Fixture& own, b2Fixture& other)
        {
            b2Body* partner = other.GetBody();
            if (partner->GetType() != b2_staticBody && PairOf(&own, &other) == Pairing::LeftOut)
            {
                WakeBody(*partner);
            }
        });
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact)
{
    const b2Fixture* a = contact->GetFixtureA();
    const b2Fixture* b = contact->GetFixtureB();
    if (const std::optional<OrderedPair> pair = Order(HandleOf(a), HandleOf(b)))
    {
        Began(*pair, a->IsSensor() || b->IsSensor(), contact);
    }
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact)
{
    const b2Fixture* a = contact->GetFixtureA();
    const b2Fixture* b = contact->GetFixtureB();
    if (const std::optional<OrderedPair> pair = Order(HandleOf(a), HandleOf(b)))
    {
        Ended(pair->key, a->IsSensor() || b->IsSensor());
    }
}

std::optional<PhysicsWorld::Impl::OrderedPair> PhysicsWorld::Impl::Order(ColliderHandle ha,
                                                                         ColliderHandle hb) const
{
    const ColliderSlot* ca = Collider(ha);
    const ColliderSlot* cb = Collider(hb);
    if (ca == nullptr || cb == nullptr)
    {
        return std::nullopt;
    }
    const bool swapped = ca->serial > cb->serial;
    return OrderedPair{KeyOf(ca->serial, cb->serial), swapped ? hb : ha, swapped ? ha : hb, swapped};
}

void PhysicsWorld::Impl::Began(const OrderedPair& pair, bool trigger, b2Contact* contact)
{
    PendingEvent e;
    e.key = pair.key;
    e.first = pair.first;
    e.second = pair.second;
    if (trigger)
    {
        e.phase = EventPhase::TriggerEnter;
        touchingTriggers.Put(e.key, TouchingPair{e.first, e.second, steps});
    }
    else
    {
        e.phase = EventPhase::CollisionEnter;
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        e.normal = pair.swapped ? -manifold.normal : manifold.normal;
        e.point = contact->GetManifold()->pointCount > 0 ? manifold.points[0] : b2Vec2(0.0f, 0.0f);
        touchingSolids.Put(e.key, TouchingPair{e.first, e.second, steps});
    }
    events.push_back(e);
}

void PhysicsWorld::Impl::Ended(const SerialPair& key, bool trigger)
{
    // Each set holds only its kind of pair, as Began put it there: a fixture is a trigger or not for
    // life (SetTrigger makes a new one), and a collider has one fixture at a time, whose pairs end
    // before it goes.
    if (!trigger)
    {
        if (const TouchingKey* solid = touchingSolids.Find(key))
        {
            touchingSolids.Erase(*solid);
        }
        return;
    }
    const TouchingKey* touching = touchingTriggers.Find(key);
    if (touching == nullptr)
    {
        return;
    }
    PendingEvent e;
    e.phase = EventPhase::TriggerExit;
    e.key = key;
    const TouchingPair& pair = touchingTriggers.PairAt(*touching);
    e.first = pair.first;
    e.second = pair.second;
    touchingTriggers.Erase(*touching);
    events.push_back(e);
}

void PhysicsWorld::Impl::MarkPending(BodyHandle handle, BodySlot& slot, b2Vec2 position, float angle)
{
    if (!slot.pending)
    {
        pendingBodies.push_back(handle);
    }
    slot.pending = true;
    slot.pendingPosition = position;
    slot.pendingAngle = angle;
}

bool PhysicsWorld::Impl::AlreadyPlaced(const BodySlot& slot) const
{
    // b2Body::SetTransform sets the pose and the sweep, moves each piece's proxy to its new bounds
    // (re-inserting it in the tree when they leave its box, or the box is far too big for them), and
    // flags the world to look for new pairs. A body that Box2D never moves (a kinematic one keeps no
    // velocity, and its contacts are disabled) already holds that pose and sweep when the pose is
    // the same, bit for bit; if every proxy would also stay, the call changes nothing. The flag does
    // not matter: it only makes the next Step handle the moved proxies, and each way of moving one
    // (a new fixture, a re-insert, a refilter, which re-places its body at once) sets it itself.
    if (slot.type == BodyType::Dynamic)
    {
        return false;
    }
    const b2Body& body = *slot.body;
    const auto same = [](b2Vec2 a, b2Vec2 b)
    {
        return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
               std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
    };
    // A zero coordinate is left to Box2D when it could come out of its sums with the other sign: a
    // negative zero, or any zero of a body once given one (whose sweep's start may still hold -0 where
    // the solver has made the centre +0). A positive zero plus a zero is a positive zero.
    if (!body.IsEnabled() || slot.givenNegativeZero || NegativeZero(slot.pendingPosition.x) ||
        NegativeZero(slot.pendingPosition.y) || NegativeZero(slot.pendingAngle) ||
        !same(body.GetPosition(), slot.pendingPosition) ||
        !same(body.GetWorldCenter(), slot.pendingPosition) ||
        !same(body.GetLocalCenter(), b2Vec2(0.0f, 0.0f)) ||
        std::bit_cast<std::uint32_t>(body.GetAngle()) != std::bit_cast<std::uint32_t>(slot.pendingAngle))
    {
        return false;
    }
    // b2DynamicTree::MoveProxy's test for leaving a proxy where it is, with no displacement.
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    for (const b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext())
    {
        const b2Shape& shape = *f->GetShape();
        const b2FixtureProxy* proxies = ProxiesOf(*f);
        for (int child = 0; child < shape.GetChildCount(); ++child)
        {
            b2AABB aabb;
            shape.ComputeAABB(&aabb, body.GetTransform(), child);
            const b2AABB& tree = broadPhase.GetFatAABB(proxies[child].proxyId);
            b2AABB huge;
            huge.lowerBound = aabb.lowerBound - r - b2_aabbMultiplier * r;
            huge.upperBound = aabb.upperBound + r + b2_aabbMultiplier * r;
            if (!tree.Contains(aabb) || !huge.Contains(tree))
            {
                return false;
            }
        }
    }
    return true;
}

void PhysicsWorld::Impl::Wake(b2Body& body)
{
    if (body.GetType() != b2_staticBody)
    {
        WakeBody(body);
        return;
    }
    for (b2ContactEdge* edge = body.GetContactList(); edge != nullptr; edge = edge->next)
    {
        WakeBody(*edge->other);
    }
    // And what its kept pairs join, as their contacts would.
    for (const b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext())
    {
        if (const ColliderSlot* c = Collider(HandleOf(f)); c != nullptr && c->fixture == f)
        {
            ForEachKeptPair(*c,
                            [this](std::uint32_t id, int side)
                            {
                                const KeptPair& p = keptPairs[id];
                                // A left-out pair would have made no contact.
                                if (!p.live)
                                {
                                    return;
                                }
                                WakeBody(*p.fixtures[static_cast<std::size_t>(1 - side)]->GetBody());
                            });
        }
    }
    // The pairs the next Step finds are those whose tree boxes overlap.
    ForEachTreeNeighbour(world.GetContactManager().m_broadPhase, body,
                         [this](const b2Fixture&, b2Fixture& other) { WakeBody(*other.GetBody()); });
}

void PhysicsWorld::Impl::WakeBody(b2Body& body)
{
    body.SetAwake(true);
    const BodyHandle h = bodies.HandleAt(static_cast<std::uint32_t>(body.GetUserData().pointer));
    BodySlot* slot = bodies.Get(h);
    if (slot != nullptr && slot->type == BodyType::Kinematic && slot->wokenAt != worldSteps)
    {
        slot->wokenAt = worldSteps;
        wokenNow.push_back(h);
    }
}

void PhysicsWorld::Impl::SleepAtRest()
{
    for (const BodyHandle h : wokenBefore)
    {
        BodySlot* slot = bodies.Get(h);
        if (slot != nullptr && slot->wokenAt != worldSteps)
        {
            slot->body->SetAwake(false);
        }
    }
}

void PhysicsWorld::Impl::Replain(BodySlot& slot)
{
    const auto nonZero = [](float v) { return std::bit_cast<std::uint32_t>(v) != 0; };
    bool blocks = slot.givenNegativeZero;
    if (slot.type != BodyType::Static)
    {
        const b2Vec2 centre = slot.body->GetLocalCenter();
        blocks = blocks || nonZero(centre.x) || nonZero(centre.y);
    }
    if (slot.type == BodyType::Dynamic)
    {
        for (const b2Fixture* f = slot.body->GetFixtureList(); f != nullptr; f = f->GetNext())
        {
            blocks = blocks || !f->IsSensor();
        }
    }
    if (blocks != slot.blocksPlainStep)
    {
        slot.blocksPlainStep = blocks;
        plainBlockers = blocks ? plainBlockers + 1 : plainBlockers - 1;
    }
}

void PhysicsWorld::Impl::PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/)
{
    // Kinematic bodies live in Box2D as dynamic ones (so that they meet static triggers); here they
    // lose the collision response.
    // Found by the Box2D body's slot index (see CreateBody): a fixture's collider is live while Box2D
    // has the fixture, and on that body.
    const auto bodyOf = [this](b2Fixture* f)
    { return bodies.Get(bodies.HandleAt(static_cast<std::uint32_t>(f->GetBody()->GetUserData().pointer))); };
    const BodySlot* a = bodyOf(contact->GetFixtureA());
    const BodySlot* b = bodyOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr || a->type == BodyType::Kinematic || b->type == BodyType::Kinematic)
    {
        contact->SetEnabled(false);
    }
}

void PhysicsWorld::Impl::Listed(ColliderSlot& c, ColliderHandle h)
{
    c.self = h;
    const b2FixtureProxy* proxies = ProxiesOf(*c.fixture);
    fixturesByLayer[static_cast<std::size_t>(c.def.layer)].push_back(
        {c.fixture, proxies, h, c.fixture->GetShape()->GetChildCount(), proxies[0].proxyId, c.serial});
}

void PhysicsWorld::Impl::Unlisted(ColliderSlot& c)
{
    LayerList& list = fixturesByLayer[static_cast<std::size_t>(c.def.layer)];
    const auto it =
        std::find_if(list.begin(), list.end(), [&c](const ListedFixture& f) { return f.handle == c.self; });
    if (it != list.end())
    {
        *it = list.back();
        list.pop_back();
    }
}

void PhysicsWorld::Impl::DestroyFixture(ColliderSlot& c)
{
    if (c.fixture != nullptr)
    {
        Unlisted(c);
        // Box2D ends the fixture's contacts at once; so do its kept pairs.
        ForEachKeptPair(c, [this](std::uint32_t id, int) { Drop(id); });
        b2Fixture* fixture = c.fixture;
        Unsettle(*fixture->GetBody());
        // EndContact runs inside and still needs the slot, so the pointer is cleared afterwards.
        fixture->GetBody()->DestroyFixture(fixture);
        c.fixture = nullptr;
        if (BodySlot* body = bodies.Get(c.body))
        {
            Replain(*body);
        }
    }
}

void PhysicsWorld::Impl::Refilter(ColliderSlot& c)
{
    // Pairs that must stop touching end at the next Step, when Box2D drops them. Pairs that may touch
    // again are only looked for when Box2D knows of a change: re-placing the body on its own pose
    // tells it, so that they begin in that same Step.
    if (c.fixture != nullptr)
    {
        c.fixture->Refilter();
        ForEachKeptPair(c, [this](std::uint32_t id, int) { keptPairs[id].refilter = true; });
        b2Body* body = c.fixture->GetBody();
        Unsettle(*body);
        body->SetTransform(body->GetPosition(), body->GetAngle());
        newPairsPending = true;
        Wake(*body);
    }
}

bool PhysicsWorld::Impl::Judge(PendingEvent& e) const
{
    const ColliderSlot* a = Collider(e.first);
    const ColliderSlot* b = Collider(e.second);
    const bool listensA = a != nullptr && a->listener != nullptr;
    const bool listensB = b != nullptr && b->listener != nullptr;
    // Raise skips a side without a listener or whose filter refuses the other: what it would skip
    // now it skips at its turn too, unless a listener, a layer, a tag or a filter is set in between
    // (a collider gone meanwhile is refused by every filter that is not open to all).
    e.heard = (listensA && a->Hears(e.phase, b)) || (listensB && b->Hears(e.phase, a));
    return listensA || listensB;
}

void PhysicsWorld::Impl::Dispatch()
{
    // Events nobody listens to are dropped before the sort (the stays when they were made); a pair
    // has at most one event per phase, so the order is total: by phase, then by key. The stays come
    // in key order, so only the few other events are sorted, and they go before and after them.
    batch.erase(std::remove_if(batch.begin(), batch.end(), [this](PendingEvent& e) { return !Judge(e); }),
                batch.end());
    std::sort(batch.begin(), batch.end(),
              [](const PendingEvent& a, const PendingEvent& b)
              { return a.phase != b.phase ? a.phase < b.phase : a.key < b.key; });
    const auto afterStays = std::partition_point(
        batch.begin(), batch.end(), [](const PendingEvent& e) { return e.phase < EventPhase::TriggerStay; });
    const auto raise = [this](const PendingEvent& e)
    {
        if (e.heard || audienceChanges != audienceChangesWhenJudged)
        {
            Raise(e);
        }
    };
    std::for_each(batch.begin(), afterStays, raise);
    std::for_each(stays.begin(), stays.end(), raise);
    std::for_each(afterStays, batch.end(), raise);
}

void PhysicsWorld::Impl::Raise(const PendingEvent& e)
{
    for (int side = 0; side < 2; ++side)
    {
        const ColliderHandle self = side == 0 ? e.first : e.second;
        const ColliderHandle other = side == 0 ? e.second : e.first;
        const ColliderSlot* selfSlot = Collider(self);
        const ColliderSlot* otherSlot = Collider(other);
        if (selfSlot == nullptr)
        {
            continue;
        }
        const bool live = otherSlot != nullptr && selfSlot->def.enabled && otherSlot->def.enabled;
        if (e.phase != EventPhase::TriggerExit && !live)
        {
            continue;
        }
        if (!selfSlot->Hears(e.phase, otherSlot))
        {
            continue;
        }
        ContactListener* listener = selfSlot->listener;
        if (listener == nullptr)
        {
            continue;
        }
        ContactEvent event;
        event.self = self;
        event.other = other;
        if (otherSlot != nullptr)
        {
            event.otherBody = otherSlot->body;
            event.otherUserData = otherSlot->def.userData;
        }
        if (e.phase == EventPhase::CollisionEnter)
        {
            // Stored from first toward second; each side gets the normal pointing at itself.
            const b2Vec2 n = side == 0 ? -e.normal : e.normal;
            event.normal = {n.x, n.y};
            event.point = {e.point.x, e.point.y};
        }
        Deliver(*listener, e.phase, event);
        if (observer != nullptr)
        {
            Deliver(*observer, e.phase, event);
        }
    }
}

void PhysicsWorld::Impl::Deliver(ContactListener& listener, EventPhase phase, const ContactEvent& event)
{
    switch (phase)
    {
        case EventPhase::TriggerExit:
            listener.OnTriggerExit(event);
            break;
        case EventPhase::TriggerEnter:
            listener.OnTriggerEnter(event);
            break;
        case EventPhase::TriggerStay:
            listener.OnTriggerStay(event);
            break;
        case EventPhase::CollisionEnter:
            listener.OnCollisionEnter(event);
            break;
    }
}

void SetUnheardPairsLeftOut(PhysicsWorld& world, bool leftOut)
{
    PhysicsWorld::Impl& impl = *world.impl_;
    impl.leaveOutUnheardPairs = leftOut;
    // The remembered ones are judged again.
    for (std::uint32_t id = 0; id < impl.keptPairs.size(); ++id)
    {
        if (impl.keptPairs[id].leftOut)
        {
            impl.Drop(id);
        }
    }
}

void SetTriggerPairsKept(PhysicsWorld& world, bool kept)
{
    world.impl_->keepTriggerPairs = kept;
}

void SetPlainStepsCut(PhysicsWorld& world, bool cut)
{
    world.impl_->cutPlainSteps = cut;
}

void ObserveRaisedEvents(PhysicsWorld& world, ContactListener* observer)
{
    world.impl_->observer = observer;
}

// ---- PhysicsWorld: layers, bodies --------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld()
{
    // Destroying the Box2D world raises no callbacks; detach anyway so that nothing reaches the listeners.
    impl_->world.SetContactListener(nullptr);
}

const LayerMatrix& PhysicsWorld::Layers() const
{
    return impl_->layers;
}

bool PhysicsWorld::SetLayerName(int layer, std::string name)
{
    return impl_->layers.SetName(layer, std::move(name));
}

void PhysicsWorld::ReserveLayer(int layer, std::size_t colliders)
{
    if (layer >= 0 && layer < kLayerCount)
    {
        impl_->fixturesByLayer[static_cast<std::size_t>(layer)].reserve(colliders);
    }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collides)
{
    impl_->layers.SetCollides(a, b, collides);
    for (std::uint32_t i = 0; i < impl_->colliders.Capacity(); ++i)
    {
        if (ColliderSlot* c = impl_->Collider(impl_->colliders.HandleAt(i)))
        {
            impl_->Refilter(*c);
        }
    }
}

void PhysicsWorld::SetGravity(FloatVector2 gravity)
{
    if (Finite(gravity))
    {
        impl_->world.SetGravity(ToB2(gravity));
    }
}

BodyHandle PhysicsWorld::CreateBody(const BodyDef& def)
{
    if (!Finite(def.position) || !Finite(def.angleDegrees))
    {
        return {};
    }
    b2BodyDef bd;
    bd.type = def.type == BodyType::Static ? b2_staticBody : b2_dynamicBody;
    bd.position = ToB2(def.position);
    bd.angle = def.angleDegrees * kDegreesToRadians;
    bd.fixedRotation = def.type == BodyType::Kinematic;
    bd.gravityScale = def.type == BodyType::Kinematic ? 0.0f : 1.0f;
    bd.allowSleep = def.type != BodyType::Dynamic;
    BodySlot slot;
    slot.givenNegativeZero =
        NegativeZero(bd.position.x) || NegativeZero(bd.position.y) || NegativeZero(bd.angle);
    slot.body = impl_->world.CreateBody(&bd);
    slot.type = def.type;
    slot.listener = def.listener;
    slot.userData = def.userData;
    if (!impl_->spareColliderLists.empty())
    {
        slot.colliders = std::move(impl_->spareColliderLists.back());
        impl_->spareColliderLists.pop_back();
    }
    const BodyHandle handle = impl_->bodies.Add(std::move(slot));
    BodySlot& made = *impl_->bodies.Get(handle);
    // WakeBody finds the slot by it.
    made.body->GetUserData().pointer = handle.index;
    if (handle.index >= impl_->placedPoses.size())
    {
        impl_->placedPoses.resize(2 * static_cast<std::size_t>(handle.index) + 1);
    }
    impl_->Unsettle(*made.body);
    impl_->Replain(made);
    return handle;
}

bool PhysicsWorld::DestroyBody(BodyHandle body)
{
    BodySlot* slot = impl_->bodies.Get(body);
    if (slot == nullptr)
    {
        return false;
    }
    // Front first, as added, without copying the list: each removal takes its handle out of it (and
    // a handle that is somehow still there is dropped, so the loop always ends).
    while (!slot->colliders.empty())
    {
        const ColliderHandle c = slot->colliders.front();
        RemoveCollider(c);
        if (!slot->colliders.empty() && slot->colliders.front() == c)
        {
            slot->colliders.erase(slot->colliders.begin());
        }
    }
    impl_->Unsettle(*slot->body);
    impl_->world.DestroyBody(slot->body);
    if (slot->blocksPlainStep)
    {
        --impl_->plainBlockers;
    }
    if (slot->colliders.capacity() > 0)
    {
        impl_->spareColliderLists.push_back(std::move(slot->colliders));
    }
    impl_->bodies.Remove(body);
    return true;
}

bool PhysicsWorld::IsValid(BodyHandle body) const
{
    return impl_->bodies.Get(body) != nullptr;
}

bool PhysicsWorld::SetTransform(BodyHandle body, FloatVector2 position, float angleDegrees)
{
    BodySlot* slot = impl_->bodies.Get(body);
    if (slot == nullptr || !Finite(position) || !Finite(angleDegrees))
    {
        return false;
    }
    impl_->MarkPending(body, *slot, ToB2(position), angleDegrees * kDegreesToRadians);
    return true;
}

FloatVector2 PhysicsWorld::Position(BodyHandle body) const
{
    const BodySlot* slot = impl_->bodies.Get(body);
    if (slot == nullptr)
    {
        return {};
    }
    const b2Vec2 p = slot->body->GetPosition();
    return {p.x, p.y};
}

float PhysicsWorld::AngleDegrees(BodyHandle body) const
{
    const BodySlot* slot = impl_->bodies.Get(body);
    return slot == nullptr ? 0.0f : slot->body->GetAngle() / kDegreesToRadians;
}

bool PhysicsWorld::SetLinearVelocity(BodyHandle body, FloatVector2 velocity)
{
    BodySlot* slot = impl_->bodies.Get(body);
    if (slot == nullptr || slot->type != BodyType::Dynamic || !Finite(velocity))
    {
        return false;
    }
    slot->body->SetLinearVelocity(ToB2(velocity));
    return true;
}

FloatVector2 PhysicsWorld::LinearVelocity(BodyHandle body) const
{
    const BodySlot* slot = impl_->bodies.Get(body);
    if (slot == nullptr)
    {
        return {};
    }
    const b2Vec2 v = slot->body->GetLinearVelocity();
    return {v.x, v.y};
}

bool PhysicsWorld::SetListener(BodyHandle body, ContactListener* listener)
{
    BodySlot* slot = impl_->bodies.Get(body);
    if (slot == nullptr)
    {
        return false;
    }
    if (slot->listener != listener)
    {
        slot->listener = listener;
        for (const ColliderHandle h : slot->colliders)
        {
            if (ColliderSlot* c = impl_->Collider(h))
            {
                c->listener = listener;
                impl_->AudienceChanged(*c);
            }
        }
    }
    return true;
}

bool PhysicsWorld::SetUserData(BodyHandle body, std::uint64_t userData)
{
    BodySlot* slot = impl_->bodies.Get(body);
    if (slot == nullptr)
    {
        return false;
    }
    slot->userData = userData;
    return true;
}

std::uint64_t PhysicsWorld::UserData(BodyHandle body) const
{
    const BodySlot* slot = impl_->bodies.Get(body);
    return slot == nullptr ? 0 : slot->userData;
}

std::optional<BodyType> PhysicsWorld::TypeOf(BodyHandle body) const
{
    const BodySlot* slot = impl_->bodies.Get(body);
    return slot == nullptr ? std::nullopt : std::optional<BodyType>(slot->type);
}

std::vector<ColliderHandle> PhysicsWorld::CollidersOf(BodyHandle body) const
{
    const BodySlot* slot = impl_->bodies.Get(body);
    return slot == nullptr ? std::vector<ColliderHandle>{} : slot->colliders;
}

// ---- stepping ----------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms()
{
    // In slot order, as Box2D has always been told of the moves (the order it re-inserts them in its
    // tree and finds their new pairs).
    std::vector<BodyHandle>& pending = impl_->pendingBodies;
    std::sort(pending.begin(), pending.end(), [](BodyHandle a, BodyHandle b) { return a.index < b.index; });
    for (const BodyHandle h : pending)
    {
        BodySlot* slot = impl_->bodies.Get(h);
        if (slot != nullptr && slot->pending)
        {
            if (!impl_->AlreadyPlaced(*slot))
            {
                slot->givenNegativeZero = slot->givenNegativeZero || NegativeZero(slot->pendingPosition.x) ||
                                          NegativeZero(slot->pendingPosition.y) ||
                                          NegativeZero(slot->pendingAngle);
                impl_->Replain(*slot);
                if (slot->type == BodyType::Static)
                {
                    impl_->WakeLeftOutPartners(*slot->body);
                }
                if (PlaceBody(*slot->body, slot->pendingPosition, slot->pendingAngle))
                {
                    impl_->placedPoses[h.index] = {slot->body->GetTransform(), impl_->worldSteps};
                }
                else
                {
                    impl_->Unsettle(*slot->body);
                }
                impl_->newPairsPending = true;
                impl_->Wake(*slot->body);
            }
            slot->pending = false;
        }
    }
    pending.clear();
}

void PhysicsWorld::Step(float dt)
{
    // A Step from inside a callback would reuse the batch being dispatched.
    assert(!impl_->dispatching && "PhysicsWorld::Step called from a contact callback");
    if (impl_->dispatching)
    {
        return;
    }
    impl_->firstUnmetSerial = impl_->nextSerial;
    SyncTransforms();
    ++impl_->steps;
    if (Finite(dt) && dt > 0.0f)
    {
        // Box2D's time-of-impact pass changes nothing in a plain step (see plainBlockers), nor do the
        // kinematic bodies at rest after a plain step (see wokenBefore).
        const bool plain = impl_->cutPlainSteps && impl_->plainBlockers == 0;
        if (plain && impl_->lastStepPlain)
        {
            impl_->SleepAtRest();
        }
        impl_->world.SetContinuousPhysics(!plain);
        // Box2D's Step looks for the new pairs first when flagged, and then updates its contacts;
        // nothing in between moves a body or a box or wakes one. Found here, the new kept pairs are
        // known to this step's look at them, and Box2D's Step finds no moved proxy left.
        if (impl_->newPairsPending)
        {
            impl_->FindNewPairs();
            impl_->newPairsPending = false;
        }
        impl_->CollideKeptPairs();
        StepWorld(impl_->world, dt, kVelocityIterations, kPositionIterations, impl_->placedPoses,
                  impl_->worldSteps);
        impl_->lastStepPlain = plain;
        ++impl_->worldSteps;
        impl_->wokenBefore.swap(impl_->wokenNow);
        impl_->wokenNow.clear();
    }
    impl_->stays.clear();
    for (const Impl::TouchingKey& entry : impl_->touchingTriggers.keys)
    {
        Impl::TouchingPair& pair = impl_->touchingTriggers.PairAt(entry);
        if (pair.since == impl_->steps)
        {
            continue;
        }
        // A stay is made only for a pair some side listens to (many touching pairs have no listener).
        if (pair.judgedAt != impl_->audienceChanges)
        {
            PendingEvent judged{EventPhase::TriggerStay, entry.key, pair.first, pair.second, {}, {}};
            pair.listened = impl_->Judge(judged);
            pair.heard = judged.heard;
            pair.judgedAt = impl_->audienceChanges;
        }
        if (pair.listened)
        {
            impl_->stays.push_back(
                {EventPhase::TriggerStay, entry.key, pair.first, pair.second, {}, {}, pair.heard});
        }
    }
    impl_->audienceChangesWhenJudged = impl_->audienceChanges;
    // Callbacks may change the world; what they cause is raised by the next Step.
    impl_->batch.swap(impl_->events);
    impl_->dispatching = true;
    impl_->Dispatch();
    impl_->dispatching = false;
    impl_->batch.clear();
    impl_->stays.clear();
}

std::uint64_t PhysicsWorld::StepCount() const
{
    return impl_->steps;
}

std::vector<ColliderHandle> PhysicsWorld::Colliders() const
{
    std::vector<std::pair<std::uint64_t, ColliderHandle>> all;
    for (std::uint32_t i = 0; i < impl_->colliders.Capacity(); ++i)
    {
        const ColliderHandle h = impl_->colliders.HandleAt(i);
        if (const ColliderSlot* c = impl_->Collider(h))
        {
            all.emplace_back(c->serial, h);
        }
    }
    std::sort(all.begin(), all.end());
    std::vector<ColliderHandle> out;
    out.reserve(all.size());
    for (const auto& [serial, h] : all)
    {
        out.push_back(h);
    }
    return out;
}

std::vector<std::pair<ColliderHandle, ColliderHandle>> PhysicsWorld::TouchingPairs() const
{
    std::map<SerialPair, Impl::TouchingPair> all;
    for (const Impl::TouchingSet* set : {&impl_->touchingTriggers, &impl_->touchingSolids})
    {
        for (const Impl::TouchingKey& entry : set->keys)
        {
            all.emplace(entry.key, set->pairs[entry.slot]);
        }
    }
    std::vector<std::pair<ColliderHandle, ColliderHandle>> out;
    for (const auto& [key, pair] : all)
    {
        out.emplace_back(pair.first, pair.second);
    }
    return out;
}

}  // namespace dm::engine::physics
