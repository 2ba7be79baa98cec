#pragma once

#include "engine/physics/Box2DAccess.h"
#include "engine/physics/ConvexShape.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlainStep.h"
#include "engine/physics/SlotArray.h"
#include "engine/physics/TriggerOverlap.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <numbers>
#include <optional>
#include <set>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace dm::engine::physics
{

// The world's state behind PhysicsWorld; shared by its two source files only.

struct BodySlot
{
    b2Body* body = nullptr;
    BodyType type = BodyType::Static;
    ContactListener* listener = nullptr;
    std::uint64_t userData = 0;
    bool pending = false;
    b2Vec2 pendingPosition{0.0f, 0.0f};
    float pendingAngle = 0.0f;
    /// Box2D has been given a negative zero for this body (a coordinate or the angle): its sweep's
    /// start may then hold a zero of the other sign than its centre.
    bool givenNegativeZero = false;
    /// Counted in PhysicsWorld::Impl::plainBlockers (see Replain).
    bool blocksPlainStep = false;
    /// PhysicsWorld::Impl::worldSteps when the world last woke this kinematic body (none yet: the
    /// largest).
    std::uint64_t wokenAt = ~std::uint64_t{0};
    std::vector<ColliderHandle> colliders;
};

/// The trigger callbacks of one phase a collider's side hears: all, or those whose other collider is
/// on these layers or has one of these tags (0: none).
struct TriggerFilter
{
    bool all = true;
    LayerMask layers = 0;
    std::array<TagId, PhysicsWorld::kFilterTags> tags{};
};

enum class EventPhase
{
    TriggerExit = 0,
    TriggerEnter = 1,
    TriggerStay = 2,
    CollisionEnter = 3,
};

struct ColliderSlot
{
    b2Fixture* fixture = nullptr;
    /// Its own handle while it has a fixture (the layer lists hold it).
    ColliderHandle self;
    BodyHandle body;
    std::uint64_t serial = 0;
    /// def.tag's number.
    TagId tagId = 0;
    /// Some collider of another body has been ignored with this one (IgnoreCollision): only then can
    /// a pair with it be in the ignored set.
    bool ignoresOthers = false;
    /// Some collider has been ignored with this one: only then can the ignored set hold its serial.
    bool everIgnored = false;
    /// Its body's listener, kept here by SetListener: a live collider always has its body.
    ContactListener* listener = nullptr;
    /// By trigger phase, as EventPhase numbers them: exit, enter, stay.
    std::array<TriggerFilter, 3> filters{};
    /// SealTriggers: the tag is final, and with layerSealed the layer; the filters may from then on
    /// only be narrowed within sealedFilters, the most the collider will ever hear.
    bool sealed = false;
    bool layerSealed = false;
    /// Sealed, with every phase filtered: what it refuses by a sealed other's tag, or by its layer
    /// where that is sealed too, it refuses for good.
    bool filtersFinal = false;
    std::array<TriggerFilter, 3> sealedFilters{};
    ColliderDef def;

    /// What sealedFilters hear in some phase: their layers, and their tags that are not empty
    /// (sealedTagCount of them, first). Made by SealTriggers.
    LayerMask sealedLayers = 0;
    std::array<TagId, 3 * PhysicsWorld::kFilterTags> sealedTags{};
    std::size_t sealedTagCount = 0;
    /// The first of its trigger pairs the world keeps (see PhysicsWorld::Impl::KeptPair), or none.
    std::uint32_t keptPairs = ~std::uint32_t{0};

    /// Whether this side can never hear other, in any phase (see filtersFinal): no sealed phase hears
    /// a layer other could be on, or its tag.
    bool NeverHears(const ColliderSlot& other) const
    {
        if (!filtersFinal || !other.sealed)
        {
            return false;
        }
        if (sealedLayers != 0 &&
            (!other.layerSealed || (sealedLayers & (LayerMask{1} << other.def.layer)) != 0))
        {
            return false;
        }
        const auto tags = std::span(sealedTags).first(sealedTagCount);
        return other.tagId == 0 || std::find(tags.begin(), tags.end(), other.tagId) == tags.end();
    }

    /// Whether an event of phase with other (null: gone) is heard on this side.
    bool Hears(EventPhase phase, const ColliderSlot* other) const
    {
        if (phase == EventPhase::CollisionEnter)
        {
            return true;
        }
        const TriggerFilter& filter = filters[static_cast<std::size_t>(phase)];
        if (filter.all)
        {
            return true;
        }
        if (other == nullptr)
        {
            return false;
        }
        if ((filter.layers & (LayerMask{1} << other->def.layer)) != 0)
        {
            return true;
        }
        // An empty tag is no tag: an untagged other matches none, a tagged one only its own.
        const TagId own = other->tagId;
        return own != 0 && std::find(filter.tags.begin(), filter.tags.end(), own) != filter.tags.end();
    }
};

/// Two colliders' serials, the lower first. Ordered as std::pair orders, but plain bytes: the events
/// and touching records that hold one are copied whole.
struct SerialPair
{
    std::uint64_t first = 0;
    std::uint64_t second = 0;

    friend bool operator==(const SerialPair& a, const SerialPair& b) = default;
    friend bool operator<(const SerialPair& a, const SerialPair& b)
    {
        return a.first < b.first || (a.first == b.first && a.second < b.second);
    }
};

inline constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

/// -0.0f (and not +0.0f).
inline bool NegativeZero(float v)
{
    return v == 0.0f && std::signbit(v);
}

inline bool Finite(float v)
{
    return std::isfinite(v);
}

inline bool Finite(FloatVector2 v)
{
    return Finite(v.x) && Finite(v.y);
}

inline b2Vec2 ToB2(FloatVector2 v)
{
    return {v.x, v.y};
}

inline FloatVector2 FromB2(b2Vec2 v)
{
    return {v.x, v.y};
}

/// b2TestOverlap(a, b) without its subtractions: a difference of two floats is above zero exactly when
/// the first is the greater (and neither is when one is not a number). Both sides in x first: the
/// queries' boxes are apart in x more often than in y.
inline bool BoxesTouch(const b2AABB& a, const b2AABB& b)
{
    return !(b.lowerBound.x > a.upperBound.x) && !(a.lowerBound.x > b.upperBound.x) &&
           !(b.lowerBound.y > a.upperBound.y) && !(a.lowerBound.y > b.upperBound.y);
}

/// A fixture's proxy records, one per piece, which hold its tree ids (allocated with the fixture, they
/// keep their place until it goes).
inline const b2FixtureProxy* ProxiesOf(const b2Fixture& fixture)
{
    return fixture.*box2d_access::MemberOf(box2d_access::FixtureProxies{});
}

inline SerialPair KeyOf(std::uint64_t a, std::uint64_t b)
{
    return a < b ? SerialPair{a, b} : SerialPair{b, a};
}

struct PendingEvent
{
    EventPhase phase = EventPhase::TriggerEnter;
    SerialPair key;
    /// first has the lower serial.
    ColliderHandle first;
    ColliderHandle second;
    /// From first toward second (collision enters only).
    b2Vec2 normal{0.0f, 0.0f};
    b2Vec2 point{0.0f, 0.0f};
    /// Some side with a listener hears it (see audienceChanges).
    bool heard = true;
};

/// A leaf of Box2D's tree as the pair finding copies it out (see ForEachNewPair), but for its bounds.
struct TreeLeaf
{
    void* userData;
    int32 id;
    bool moved;
};

/// The pair finding's scratch, kept so that a warm step allocates nothing.
struct PairScratch
{
    std::vector<int32> stack;
    std::vector<float> lowerX;
    std::vector<float> lowerY;
    std::vector<float> upperX;
    std::vector<float> upperY;
    std::vector<TreeLeaf> leaves;
    /// A bit a leaf: whether it touches the query's box.
    std::vector<std::uint64_t> words;

    /// Room for count leaves at least, never less than before.
    void Resize(std::size_t count)
    {
        if (leaves.size() < count)
        {
            for (std::vector<float>* bound : {&lowerX, &lowerY, &upperX, &upperY})
            {
                bound->resize(count);
            }
            leaves.resize(count);
            words.resize((count + 63) / 64);
        }
    }
};

struct PhysicsWorld::Impl : public b2ContactFilter, public b2ContactListener
{
    Impl();

    // Box2D hooks.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    /// Whether Box2D is to make a contact of the pair, or leaves it out as one no side could ever hear.
    enum class Pairing
    {
        Refused,
        LeftOut,
        /// A trigger pair of two one-piece fixtures: the world keeps it itself (see KeptPair).
        Kept,
        Made,
    };
    Pairing PairOf(const b2Fixture* a, const b2Fixture* b) const;
    /// The same, judged on the colliders of a and b (null where a fixture has none).
    Pairing PairOf(const b2Fixture* a, const b2Fixture* b, const ColliderSlot* ca,
                   const ColliderSlot* cb) const;
    /// Whether the index knows the pair (only a trigger pair is indexed); slot is then its IndexSlot.
    /// Inlined always: a proposal's look-up costs little more than the call.
    [[gnu::always_inline]] inline bool Known(const b2Fixture* a, const b2Fixture* b, std::size_t& slot) const;
    /// ShouldCollide's judgement of a pair the index does not know (slot: its IndexSlot, for a trigger
    /// pair), which keeps a kept or left-out pair.
    bool Propose(b2Fixture* a, b2Fixture* b, std::size_t slot);
    /// Wakes what the left-out pairs of a static body would have woken as it moves (see Wake).
    void WakeLeftOutPartners(b2Body& body);
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    /// The live colliders ha and hb in serial order, with their key (swapped: hb has the lower
    /// serial), or nothing where either is gone.
    struct OrderedPair
    {
        SerialPair key;
        ColliderHandle first;
        ColliderHandle second;
        bool swapped = false;
    };
    std::optional<OrderedPair> Order(ColliderHandle ha, ColliderHandle hb) const;
    /// What BeginContact and EndContact do for a pair of colliders (trigger: either fixture is a
    /// sensor); contact is needed for a solid pair only. A kept pair passes the order it keeps: its
    /// colliders are live while it lasts, as their fixtures' destruction drops it first.
    void Began(const OrderedPair& pair, bool trigger, b2Contact* contact);
    void Ended(const SerialPair& key, bool trigger);
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    ColliderSlot* Collider(ColliderHandle h) { return colliders.Get(h); }
    const ColliderSlot* Collider(ColliderHandle h) const { return colliders.Get(h); }
    ColliderHandle HandleOf(const b2Fixture* fixture) const;
    /// A live, enabled collider whose layer is in mask.
    bool Selectable(const ColliderSlot& c, LayerMask mask) const;
    /// Builds (or rebuilds) the Box2D fixture of c from its definition.
    void BuildFixture(ColliderSlot& c, ColliderHandle h);
    void DestroyFixture(ColliderSlot& c);
    void Refilter(ColliderSlot& c);
    /// Raises the callbacks of batch in the documented order.
    void Dispatch();

    /// Colliders with a piece at signed distance ≤ 0 from probe, in ascending serial, cut at out's length.
    /// Inlined always into its three callers: each probe is then made in place and its bounds known.
    [[gnu::always_inline]] inline int Overlap(const ConvexShape& probe, LayerMask mask,
                                              std::span<ColliderHandle> out) const;
    /// Circle (radius 0: ray) cast hits, nearest first, cut at out's length.
    int Cast(FloatVector2 origin, float radius, FloatVector2 direction, float distance, LayerMask mask,
             std::span<CastHit> out) const;
    /// Visits every piece of a live collider: visit(piece).
    template <typename Visit>
    bool ForEachOwnPiece(ColliderHandle h, Visit&& visit) const;

    /// Visits each selectable collider piece whose bounds touch box: visit(handle, serial, piece, child),
    /// in no fixed order. Inlined always: each instantiation serves one query, and its call and frame
    /// cost as much as the scan of a few fixtures.
    template <typename Visit>
    [[gnu::always_inline]] inline void ForEachPiece(const b2AABB& box, LayerMask mask, Visit&& visit) const;
    template <typename Visit>
    void VisitPiece(ColliderHandle h, std::uint64_t serial, const b2Fixture& fixture, int child,
                    const b2AABB& box, Visit& visit) const;

    /// The colliders with a fixture, by layer: a query over a few layers scans their colliders rather
    /// than walking the whole tree, where big floors make every node overlap every point.
    static constexpr std::size_t kScanLimit = 48;
    /// The world-space piece of a one-piece fixture and its bounds, kept with the pose and radius it
    /// was made for: most fixtures a query meets have not moved since the last one met them.
    struct CachedPiece
    {
        b2Transform transform;
        float radius = 0.0f;
        bool valid = false;
        ConvexShape piece;
        b2AABB bounds;
    };
    /// A listed fixture is live and enabled, and on its list's layer.
    struct ListedFixture
    {
        /// id: the tree id of its first piece.
        ListedFixture(const b2Fixture* f, const b2FixtureProxy* p, ColliderHandle h, int n, std::int32_t id,
                      std::uint64_t s)
            : fixture(f),
              proxies(p),
              handle(h),
              pieces(n),
              fatOffset(static_cast<std::ptrdiff_t>(id) * static_cast<std::ptrdiff_t>(sizeof(b2TreeNode))),
              serial(s)
        {
        }

        const b2Fixture* fixture;
        /// The fixture's proxy records (one per piece), which hold the tree ids.
        const b2FixtureProxy* proxies;
        ColliderHandle handle;
        int pieces;
        /// Where the tree node of its first piece lies from the first node, in bytes, kept here for the
        /// scan: a fixture's proxies stay as long as it, and the nodes move when the tree grows while
        /// the offset stays.
        std::ptrdiff_t fatOffset;
        /// Its collider's serial, which the queries order by (a collider keeps it for life).
        std::uint64_t serial;
        /// A new fixture (or one moved to another layer) is listed afresh, so this starts empty.
        mutable CachedPiece cached{};
    };
    /// The piece of a one-piece listed fixture, made again only when its pose or radius changed.
    static const CachedPiece& PieceOf(const ListedFixture& f);
    using LayerList = std::pmr::vector<ListedFixture>;
    /// The layers' lists take their room from one block, side by side: a world pages in the entries it
    /// lists, not a page for each list's own heap block.
    std::pmr::monotonic_buffer_resource layerRoom;
    /// kLayerCount lists, one a layer.
    std::vector<LayerList> fixturesByLayer;
    void Listed(ColliderSlot& c, ColliderHandle h);
    void Unlisted(ColliderSlot& c);

    b2World world;
    LayerMatrix layers;
    SlotArray<BodySlot, BodyTag> bodies;
    /// The emptied collider lists of destroyed bodies, kept for the next bodies: a body made in play
    /// then adds its colliders without allocating.
    std::vector<std::vector<ColliderHandle>> spareColliderLists;
    SlotArray<ColliderSlot, ColliderTag> colliders;
    std::uint64_t nextSerial = 1;
    std::uint64_t steps = 0;
    std::set<SerialPair> ignored;
    /// Trigger pairs that no side could ever hear are not made contacts (see ShouldCollide).
    bool leaveOutUnheardPairs = true;

    /// A trigger pair that Box2D would make a contact of, with neither fixture a chain, is kept here
    /// instead and looked at before each Box2D step as Box2D's Collide would look at the contact: a
    /// trigger contact takes no part in Box2D's solve, islands, sleep or time of impact, so only its
    /// callbacks matter, and they are raised at the same steps. Box2D proposes the pair through
    /// ShouldCollide exactly when it would make the contact (and again each time one of its boxes
    /// moves, since no contact exists then).
    struct KeptPair
    {
        /// Box2D's fixture A and B of the contact (the lower proxy's first, then a polygon before a
        /// circle, as b2Contact::Create orders them): b2TestOverlap's rounding depends on it.
        std::array<b2Fixture*, 2> fixtures{};
        /// The fixtures' bodies (a fixture's body is its own for life): the look before a step skips a
        /// pair of two inactive bodies, most of them, without reading the fixtures.
        std::array<const b2Body*, 2> bodies{};
        std::array<ColliderHandle, 2> colliders{};
        /// Its colliders' key, for its events, and which of them has the lower serial.
        SerialPair key;
        std::uint8_t lower = 0;
        /// The neighbours in each side's list of kept pairs (ColliderSlot::keptPairs).
        std::array<std::uint32_t, 2> next{};
        std::array<std::uint32_t, 2> prev{};
        bool touching = false;
        /// Box2D's filter flag: a refiltered fixture's contacts are asked the filter again once.
        bool refilter = false;
        bool live = false;
        /// Not live, but a left-out pair remembered while both fixtures last: it stays left out, so its
        /// proposals are refused without judging it again.
        bool leftOut = false;
        /// Where a live pair is in livePairs, and where a kept one is in pairIndex.
        std::uint32_t liveAt = 0;
        std::uint32_t indexAt = 0;
    };
    static constexpr std::uint32_t kNoPair = ~std::uint32_t{0};
    /// A kept pair's colliders in serial order.
    static OrderedPair OrderOf(const KeptPair& p)
    {
        return {p.key, p.colliders[p.lower], p.colliders[1u - p.lower]};
    }
    bool keepTriggerPairs = true;
    /// The kept pairs' slots (the dead ones among them listed in freePairs).
    std::vector<KeptPair> keptPairs;
    std::vector<std::uint32_t> freePairs;
    /// The ids of the live pairs, in no order: the look before each step visits no other slot.
    std::vector<std::uint32_t> livePairs;
    /// Mirrors Box2D's private flag that has its Step look for new pairs first: set by CreateFixture
    /// and SetTransform (and a body enabled, which the world never does), cleared by its Step.
    bool newPairsPending = false;
    /// The kept pairs by their two fixtures (either order), by open addressing with linear probing:
    /// Box2D proposes a kept pair again whenever one of its boxes moves, and must then be told at once
    /// that it is known. The slots hold ids (kNoPair: empty); twice as many as there are pairs at least.
    std::vector<std::uint32_t> pairIndex;
    std::size_t indexedPairs = 0;
    /// The slot of the pair of a and b, or the empty one where it would go.
    /// Inlined always: a proposal's look-up costs little more than the call.
    [[gnu::always_inline]] inline std::size_t IndexSlot(const b2Fixture* a, const b2Fixture* b) const;
    [[gnu::always_inline]] inline std::size_t HomeSlot(const b2Fixture* a, const b2Fixture* b) const;
    /// Indexes the pair at slot, its IndexSlot (found before it was kept).
    void Index(std::uint32_t id, std::size_t slot);
    void Unindex(std::uint32_t id);
    /// Keeps the pair (not known yet, its IndexSlot slot), live or as a left-out one; ca and cb are
    /// the colliders of a and b.
    void Keep(b2Fixture* a, b2Fixture* b, bool live, std::size_t slot, ColliderSlot& ca, ColliderSlot& cb);
    /// Ends a kept pair (its exit if touching) and frees its slot.
    void Drop(std::uint32_t id);
    /// Box2D's Collide for the kept pairs, just before its Step.
    void CollideKeptPairs();
    /// Box2D's FindNewContacts, but for the pairs the index knows (see the definition).
    void FindNewPairs();
    PairScratch pairScratch;
    /// Visits the ids of the kept pairs of c: visit(id, side of c in the pair).
    template <typename Visit>
    void ForEachKeptPair(const ColliderSlot& c, Visit&& visit) const
    {
        for (std::uint32_t id = c.keptPairs; id != kNoPair;)
        {
            const KeptPair& p = keptPairs[id];
            const int side = p.colliders[0] == c.self ? 0 : 1;
            const std::uint32_t next = p.next[static_cast<std::size_t>(side)];
            visit(id, side);
            id = next;
        }
    }
    /// Test only (ObserveRaisedEvents).
    ContactListener* observer = nullptr;
    /// Touching trigger pairs and touching solid pairs, keyed by serials.
    struct TouchingPair
    {
        ColliderHandle first;
        ColliderHandle second;
        /// The step count when the pair began touching: no stay in that step.
        std::uint64_t since = 0;
        /// Its stay's last judgement and audienceChanges then: while that has not moved, the
        /// judgement stands (a touching pair's colliders are live; a collider removed or disabled
        /// ends its pairs at once).
        std::uint64_t judgedAt = ~std::uint64_t{0};
        bool listened = false;
        bool heard = false;
    };
    /// Touching pairs in key order: a sorted array of the keys, each with the slot of its pair. Each
    /// step walks the triggers in that order for their stays, and only a few pairs begin or end in a
    /// step, so moving the later keys along (one block copy of small plain records) costs less than a
    /// tree's nodes and rebalancing. Room is made with the world, and both arrays grow only when more
    /// pairs touch at once than ever before: a warm step allocates nothing.
    struct TouchingKey
    {
        SerialPair key;
        std::uint32_t slot = 0;
    };
    static_assert(std::is_trivially_copyable_v<TouchingKey> && std::is_trivially_copyable_v<PendingEvent>);
    struct TouchingSet
    {
        std::vector<TouchingKey> keys;
        std::vector<TouchingPair> pairs;
        std::vector<std::uint32_t> freeSlots;

        void Reserve(std::size_t count)
        {
            keys.reserve(count);
            pairs.reserve(count);
            freeSlots.reserve(count);
        }
        std::vector<TouchingKey>::iterator LowerBound(const SerialPair& key)
        {
            return std::lower_bound(keys.begin(), keys.end(), key,
                                    [](const TouchingKey& k, const SerialPair& of) { return k.key < of; });
        }
        /// Where the key of key is, or null.
        const TouchingKey* Find(const SerialPair& key)
        {
            const auto it = LowerBound(key);
            return it != keys.end() && it->key == key ? &*it : nullptr;
        }
        TouchingPair& PairAt(const TouchingKey& key) { return pairs[key.slot]; }
        void Put(const SerialPair& key, const TouchingPair& pair)
        {
            const auto it = LowerBound(key);
            if (it != keys.end() && it->key == key)
            {
                pairs[it->slot] = pair;
                return;
            }
            std::uint32_t slot = 0;
            if (freeSlots.empty())
            {
                slot = static_cast<std::uint32_t>(pairs.size());
                pairs.push_back(pair);
            }
            else
            {
                slot = freeSlots.back();
                freeSlots.pop_back();
                pairs[slot] = pair;
            }
            keys.insert(it, TouchingKey{key, slot});
        }
        void Erase(const TouchingKey& key)
        {
            freeSlots.push_back(key.slot);
            keys.erase(keys.begin() + (&key - keys.data()));
        }
    };
    TouchingSet touchingTriggers;
    TouchingSet touchingSolids;
    /// Raised since the last dispatch, and the batch being dispatched (both keep their capacity).
    std::vector<PendingEvent> events;
    std::vector<PendingEvent> batch;
    /// The stays of the batch, made in key order from the touching triggers: they are most of a
    /// batch, and need no sort; the rest of the batch is sorted and merged around them.
    std::vector<PendingEvent> stays;
    /// Whether a side of the pair has a listener (events without one are dropped), marking whether
    /// one that has hears it.
    /// Inlined always into its two callers, once per event.
    [[gnu::always_inline]] inline bool Judge(PendingEvent& e) const;
    void Raise(const PendingEvent& e);
    static void Deliver(ContactListener& listener, EventPhase phase, const ContactEvent& event);
    /// Counts the changes that could make an event heard that was not: a listener, a layer, a tag or a
    /// filter set. An event judged unheard before the dispatch is skipped only while this has not
    /// moved since (a callback before its turn may change any of them).
    std::uint64_t audienceChanges = 0;
    std::uint64_t audienceChangesWhenJudged = 0;
    /// nextSerial when the last Step began: a collider made since is in no touching pair and no event
    /// yet, so no judgement holds it, and a change to it is none of audienceChanges (a drop made in play
    /// sets its filters as it is made).
    std::uint64_t firstUnmetSerial = 0;
    /// Counts a change to c's listener, layer, tag or filters in audienceChanges, where a judgement may
    /// hold c.
    void AudienceChanged(const ColliderSlot& c)
    {
        if (c.serial < firstUnmetSerial)
        {
            ++audienceChanges;
        }
    }
    /// Bodies given a pose since the last sync (stale handles are skipped): each hero syncs after its
    /// move, and walking every body slot each time cost more than the moves.
    std::vector<BodyHandle> pendingBodies;
    void MarkPending(BodyHandle handle, BodySlot& slot, b2Vec2 position, float angle);
    /// Box2D's SetTransform would change nothing for this pending pose (see the definition).
    bool AlreadyPlaced(const BodySlot& slot) const;
    /// By body slot: where PlaceBody settled each body since the last Box2D step (see StepWorld). A
    /// change to a body's fixtures or shapes, or Box2D's own placement of it, forgets its entry.
    std::vector<PlacedPose> placedPoses;
    void Unsettle(b2Body& body)
    {
        const std::uintptr_t index = body.GetUserData().pointer;
        if (index < placedPoses.size())
        {
            placedPoses[index].step = PlacedPose{}.step;
        }
    }
    /// Wakes a body that was changed (a pose, a fixture, a filter, a size), so that its contacts are
    /// looked at again; a static body is never awake, so the bodies it touches or may touch are.
    void Wake(b2Body& body);
    bool dispatching = false;
    /// The bodies for which Box2D's time-of-impact pass could change something. Without them the pass
    /// only looks at solid pairs of a kinematic body (a Box2D dynamic one at rest) and a static one:
    /// it finds the time of impact on sweeps that do not move and, for a pair it stops at, makes
    /// the contact again on the very poses Collide used this step (the same touching, no callback),
    /// PreSolve disables it, and the sweeps and poses are put back. The poses are the same bit for bit
    /// while no body was given a negative zero and no kinematic body has its mass centre off its
    /// origin; a dynamic body with a solid collider can really be stopped, and its new contacts in
    /// Solve wake kinematic bodies that Collide did not look at.
    std::size_t plainBlockers = 0;
    /// Test only (SetPlainStepsCut): whether a plain step skips the pass and the rest below.
    bool cutPlainSteps = true;
    /// Whether the last Box2D step was plain, and how many Box2D has taken (a Step of no time takes none).
    bool lastStepPlain = false;
    std::uint64_t worldSteps = 0;
    /// The kinematic bodies the world woke since the last Box2D step, and those it woke before it.
    /// A plain step follows a plain one: Box2D itself woke none of them after its Collide (no solid pair
    /// was made in Solve, no time of impact stopped a body, no island joins two), so a body the world
    /// has not woken since is at rest, and every contact of it was updated by a Collide since it last
    /// changed. Such a body is put to sleep before the step: Collide would find what it found (what
    /// could change a contact wakes a body of it), and Solve would put it back on the same pose, bit for
    /// bit, with no proxy moved. Box2D only puts it to sleep some steps later.
    std::vector<BodyHandle> wokenNow;
    std::vector<BodyHandle> wokenBefore;
    /// Wakes a body and notes a kinematic one in wokenNow.
    void WakeBody(b2Body& body);
    /// Puts to sleep the kinematic bodies of wokenBefore the world has not woken since.
    void SleepAtRest();
    /// Counts the body in plainBlockers or not, after a change to its fixtures or its zeros.
    void Replain(BodySlot& slot);
    /// Scratch of the queries, reused so that they allocate nothing once warm.
    mutable std::vector<std::pair<b2Fixture*, int>> candidates;
    mutable std::vector<std::pair<std::uint64_t, ColliderHandle>> found;
    struct CastRecord
    {
        float distance;
        std::uint64_t serial;
        ColliderHandle collider;
        b2Vec2 normal;
        int child;
    };
    mutable std::vector<CastRecord> castRecords;
};

template <typename Visit>
bool PhysicsWorld::Impl::ForEachOwnPiece(ColliderHandle h, Visit&& visit) const
{
    const ColliderSlot* c = Collider(h);
    if (c == nullptr || c->fixture == nullptr)
    {
        return false;
    }
    const b2Shape& shape = *c->fixture->GetShape();
    const b2Transform& xf = c->fixture->GetBody()->GetTransform();
    for (int child = 0; child < shape.GetChildCount(); ++child)
    {
        visit(ConvexShape::FromShape(shape, child, xf));
    }
    return true;
}

inline const PhysicsWorld::Impl::CachedPiece& PhysicsWorld::Impl::PieceOf(const ListedFixture& f)
{
    CachedPiece& cached = f.cached;
    const b2Shape& shape = *f.fixture->GetShape();
    const b2Transform& xf = f.fixture->GetBody()->GetTransform();
    // Compared bit for bit: a pose that differs only in the sign of a zero makes another piece. Two
    // floats at once, as the bits of a pair.
    const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    const auto pairBits = [](const auto& v) { return std::bit_cast<std::uint64_t>(v); };
    static_assert(sizeof(b2Vec2) == sizeof(std::uint64_t) && sizeof(b2Rot) == sizeof(std::uint64_t));
    const bool same = cached.valid && bits(cached.radius) == bits(shape.m_radius) &&
                      pairBits(cached.transform.p) == pairBits(xf.p) &&
                      pairBits(cached.transform.q) == pairBits(xf.q);
    if (!same)
    {
        cached.piece = ConvexShape::FromShape(shape, 0, xf);
        cached.bounds = cached.piece.Bounds();
        cached.transform = xf;
        cached.radius = shape.m_radius;
        cached.valid = true;
    }
    return cached;
}

template <typename Visit>
void PhysicsWorld::Impl::VisitPiece(ColliderHandle h, std::uint64_t serial, const b2Fixture& fixture,
                                    int child, const b2AABB& box, Visit& visit) const
{
    const ConvexShape piece =
        ConvexShape::FromShape(*fixture.GetShape(), child, fixture.GetBody()->GetTransform());
    if (!BoxesTouch(piece.Bounds(), box))
    {
        return;
    }
    visit(h, serial, piece, child);
}

template <typename Visit>
void PhysicsWorld::Impl::ForEachPiece(const b2AABB& query, LayerMask mask, Visit&& visit) const
{
    // A copy the loops can hold in registers: the caller's could alias what they write.
    const b2AABB box = query;
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    // The tree's nodes (its bounds are a node's first member, and the tree always has room for some).
    static_assert(offsetof(b2TreeNode, aabb) == 0);
    const auto* nodes = reinterpret_cast<const char*>(&broadPhase.GetFatAABB(0));
    // The same pieces as the tree walk below: those whose fat bounds in the tree touch the box. The
    // fixtures are picked first, in a loop that calls nothing, and visited after.
    std::array<const ListedFixture*, kScanLimit> picked;
    std::size_t count = 0;
    // Counted in bytes, which spares a division by the record's size per list.
    constexpr std::size_t kScanBytes = kScanLimit * sizeof(ListedFixture);
    std::size_t listed = 0;
    for (LayerMask bits = mask; bits != 0; bits &= bits - 1)
    {
        const LayerList& list = fixturesByLayer[static_cast<std::size_t>(std::countr_zero(bits))];
        const ListedFixture* const first = list.data();
        const ListedFixture* const last = first + list.size();
        listed += static_cast<std::size_t>(reinterpret_cast<const char*>(last) -
                                           reinterpret_cast<const char*>(first));
        if (listed > kScanBytes)
        {
            break;
        }
        for (const ListedFixture* it = first; it != last; ++it)
        {
            const ListedFixture& f = *it;
            // A chain's pieces are each tested below.
            if (f.pieces != 1 || BoxesTouch(*reinterpret_cast<const b2AABB*>(nodes + f.fatOffset), box))
            {
                picked[count++] = &f;
            }
        }
    }
    if (listed <= kScanBytes)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            const ListedFixture& f = *picked[i];
            if (f.pieces == 1)
            {
                const CachedPiece& cached = PieceOf(f);
                if (BoxesTouch(cached.bounds, box))
                {
                    visit(f.handle, f.serial, cached.piece, 0);
                }
                continue;
            }
            for (int child = 0; child < f.pieces; ++child)
            {
                if (BoxesTouch(broadPhase.GetFatAABB(f.proxies[child].proxyId), box))
                {
                    VisitPiece(f.handle, f.serial, *f.fixture, child, box, visit);
                }
            }
        }
        return;
    }
    candidates.clear();
    // The tree reports proxies (one per chain edge), so walk them directly.
    struct ProxyCollector
    {
        const b2BroadPhase* broadPhase;
        std::vector<std::pair<b2Fixture*, int>>* out;
        bool QueryCallback(int32 proxyId)
        {
            auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
            out->emplace_back(proxy->fixture, proxy->childIndex);
            return true;
        }
    };
    ProxyCollector collector{&broadPhase, &candidates};
    broadPhase.Query(&collector, box);
    for (const auto& [fixture, child] : candidates)
    {
        const ColliderHandle h = HandleOf(fixture);
        const ColliderSlot* c = Collider(h);
        if (c == nullptr || !Selectable(*c, mask))
        {
            continue;
        }
        VisitPiece(h, c->serial, *fixture, child, box, visit);
    }
}

}  // namespace dm::engine::physics
