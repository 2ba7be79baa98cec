/*
 * Keeps each collider as a slot that holds its definition and, while it is enabled, a Box2D
 * fixture built from that definition. Adding a collider checks the definition, takes a serial,
 * stores the slot and then builds the fixture; later changes are written to the stored definition
 * and either patched into the fixture or made by destroying and rebuilding it. A disabled collider
 * has only its definition, so changes made meanwhile show when it is enabled again. Tags are
 * turned into process-wide numbers, which the trigger filters and seals compare instead of
 * strings. Calls given a stale handle change nothing and return a failure value.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>

namespace dm::engine::physics
{

namespace
{

// Returns false in every case, so that a check can report and leave in one statement. The error
// text is written only on failure; a successful call leaves the caller's string as it was.
bool Fail(std::string* error, const char* message)
{
    if (error != nullptr)
    {
        *error = message;
    }
    return false;
}

// Whether a filter hears nothing that outer does not: no layer and no tag outer leaves out.
bool Within(const TriggerFilter& filter, const TriggerFilter& outer)
{
    // An outer filter that hears everything contains any filter, even another that hears
    // everything.
    if (outer.all)
    {
        return true;
    }
    // A layer bit set in filter but not in outer refuses it: layers 0b0110 against 0b0010 leave
    // 0b0100, so the answer is false.
    if (filter.all || (filter.layers & ~outer.layers) != 0)
    {
        return false;
    }
    // Tag 0 stands for an empty tag or an unused place and matches nothing, so it never widens a
    // filter. The order of the tags does not matter.
    return std::all_of(
        filter.tags.begin(), filter.tags.end(),
        [&outer](TagId tag)
        { return tag == 0 || std::find(outer.tags.begin(), outer.tags.end(), tag) != outer.tags.end(); });
}

// A hull of a polygon's at most 8 points, held in place: enabling a collider again (a hero's strike
// turns its melee fan on and off) rebuilds its fixture, and must not allocate each time.
struct Hull
{
    // Gift wrapping may visit one point more than there are before it stops.
    std::array<b2Vec2, 2 * b2_maxPolygonVertices + 1> points{};
    std::size_t count = 0;

    bool empty() const { return count == 0; }
    // There is no bounds check here: ConvexHull stops at 8 welded points, and its wrapping loop
    // ends after at most one more than that, so 17 places are enough.
    void push_back(b2Vec2 v) { points[count++] = v; }
};

// Hull by gift wrapping with Box2D's welding distance, so that Box2D's own hull agrees and never asserts.
// The points are at most 8 (checked before).
Hull ConvexHull(const std::vector<FloatVector2>& points)
{
    Hull unique;
    for (FloatVector2 p : points)
    {
        const b2Vec2 v = ToB2(p);
        // A quarter of the squared slop is the square of half the slop, so points nearer than half
        // of b2_linearSlop count as one. The first of such a group is kept.
        const bool close = std::any_of(
            unique.points.begin(), unique.points.begin() + static_cast<std::ptrdiff_t>(unique.count),
            [&](b2Vec2 u) { return b2DistanceSquared(u, v) < 0.25f * b2_linearSlop * b2_linearSlop; });
        if (!close && unique.count < static_cast<std::size_t>(b2_maxPolygonVertices))
        {
            unique.push_back(v);
        }
    }
    // Welding can leave fewer than 3 points of a larger input; the empty hull is how the caller
    // learns that there is no polygon.
    if (unique.count < 3)
    {
        return {};
    }
    // The rightmost point, and the lowest of those that tie, is surely a corner of the hull, so
    // the wrapping can start there and knows it is done when it comes back.
    std::size_t start = 0;
    for (std::size_t i = 1; i < unique.count; ++i)
    {
        if (unique.points[i].x > unique.points[start].x ||
            (unique.points[i].x == unique.points[start].x && unique.points[i].y < unique.points[start].y))
        {
            start = i;
        }
    }
    Hull hull;
    std::size_t current = start;
    for (;;)
    {
        hull.push_back(unique.points[current]);
        // Any other point serves as the first guess. A negative cross product means that j lies to
        // the right of the line from current to next, so j replaces it; in the end no point lies
        // to the right and the hull runs counter-clockwise. On a tie the farther point wins, which
        // drops points in the middle of an edge. For the unit square the walk is (1,0), (1,1),
        // (0,1), (0,0).
        std::size_t next = (current + 1) % unique.count;
        for (std::size_t j = 0; j < unique.count; ++j)
        {
            const b2Vec2 r = unique.points[next] - unique.points[current];
            const b2Vec2 v = unique.points[j] - unique.points[current];
            const float c = b2Cross(r, v);
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared()))
            {
                next = j;
            }
        }
        current = next;
        // The second test ends the loop if rounding keeps the walk from returning to its start.
        if (current == start || hull.count > unique.count)
        {
            break;
        }
    }
    // Box2D wants a positive area and at most its polygon limit.
    float area = 0.0f;
    // The sum of the cross products is twice the area: the unit square gives 1 + 1 + 0 + 0 = 2.
    // The limit of 2e-6 below is therefore an area of 1e-6, the same as for a box.
    for (std::size_t i = 0; i < hull.count; ++i)
    {
        area += b2Cross(hull.points[i], hull.points[(i + 1) % hull.count]);
    }
    if (hull.count < 3 || area < 2e-6f || hull.count > static_cast<std::size_t>(b2_maxPolygonVertices))
    {
        return {};
    }
    return hull;
}

// Checks what BuildFixture will hand to Box2D, which asserts on bad shapes rather than reporting
// them. BuildFixture checks nothing again, so a new shape or field needs its test here. Only the
// size or points of the chosen shape are looked at.
bool ValidateCollider(const ColliderDef& def, std::string* error)
{
    if (def.layer < 0 || def.layer >= kLayerCount)
    {
        return Fail(error, "collider layer must be 0 to 31");
    }
    if (!Finite(def.offset) || !Finite(def.angleDegrees) || !Finite(def.density) || def.density < 0.0f)
    {
        return Fail(error, "collider offset, angle and density must be finite (density not negative)");
    }
    switch (def.shape)
    {
        case ShapeKind::Circle:
            // Finite is asked as well because NaN <= 0 is false and would pass the second test
            // alone.
            if (!Finite(def.radius) || def.radius <= 0.0f)
            {
                return Fail(error, "circle radius must be positive and finite");
            }
            return true;
        case ShapeKind::Box:
            // Each side is tested on its own, since two negative sides would give a positive area.
            if (!Finite(def.size) || def.size.x <= 0.0f || def.size.y <= 0.0f ||
                def.size.x * def.size.y < 1e-6f)
            {
                return Fail(error, "box size must be finite with an area of at least 1e-6");
            }
            return true;
        case ShapeKind::Polygon:
            // The count is taken before welding, so 9 points are refused even if two of them
            // coincide. ConvexHull relies on this, as it would silently drop points past the
            // eighth.
            if (def.points.size() < 3 ||
                def.points.size() > static_cast<std::size_t>(b2_maxPolygonVertices) ||
                !std::all_of(def.points.begin(), def.points.end(), [](FloatVector2 p) { return Finite(p); }))
            {
                return Fail(error, "polygon needs 3 to 8 finite points");
            }
            if (ConvexHull(def.points).empty())
            {
                return Fail(error, "polygon points have no area");
            }
            return true;
        case ShapeKind::EdgeChain:
        {
            const std::size_t least = def.loop ? 3 : 2;
            if (def.points.size() < least)
            {
                return Fail(error, def.loop ? "edge loop needs at least 3 points"
                                            : "edge chain needs at least 2 points");
            }
            for (std::size_t i = 0; i < def.points.size(); ++i)
            {
                if (!Finite(def.points[i]))
                {
                    return Fail(error, "edge chain points must be finite");
                }
                // The last point's neighbour is the first one, and that pair counts only for a
                // loop. With 4 points, the pairs 0-1, 1-2 and 2-3 are always tested, and 3-0 only
                // when loop is set.
                const std::size_t next = i + 1 < def.points.size() ? i + 1 : 0;
                if ((next != 0 || def.loop) &&
                    b2DistanceSquared(ToB2(def.points[i]), ToB2(def.points[next])) <=
                        b2_linearSlop * b2_linearSlop)
                {
                    return Fail(error, "edge chain has two neighbouring points closer than 0.005");
                }
            }
            return true;
        }
    }
    // Reached only by a shape value outside the enum.
    return Fail(error, "unknown collider shape");
}

}  // namespace

// Makes the Box2D fixture from the stored definition. The body must be live, the definition
// validated, and the slot without a fixture, because c.fixture is simply overwritten. AddCollider,
// SetEnabled and SetTrigger all come through here.
void PhysicsWorld::Impl::BuildFixture(ColliderSlot& c, ColliderHandle h)
{
    BodySlot* body = bodies.Get(c.body);
    const ColliderDef& def = c.def;
    b2FixtureDef fd;
    fd.isSensor = def.isTrigger;
    // Box2D leaves a dynamic body without density massless, and a massless body is not pushed.
    fd.density = body->type == BodyType::Dynamic && def.density <= 0.0f ? 1.0f : def.density;
    // Box2D's default mixing takes the root of the product of both frictions, so zero here makes
    // solid contacts slide freely.
    fd.friction = 0.0f;
    // Only the slot index is stored, without the rest of the handle. It stays right because
    // RemoveCollider destroys the fixture before it frees the slot.
    fd.userData.pointer = h.index;
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2ChainShape chain;
    switch (def.shape)
    {
        case ShapeKind::Circle:
            circle.m_p = ToB2(def.offset);
            circle.m_radius = def.radius;
            fd.shape = &circle;
            break;
        case ShapeKind::Box:
            // SetAsBox takes half extents: a size of 2 by 1 becomes 1 and 0.5.
            polygon.SetAsBox(def.size.x * 0.5f, def.size.y * 0.5f, ToB2(def.offset),
                             def.angleDegrees * kDegreesToRadians);
            polygon.m_radius = 0.0f;  // exact geometry: no skin
            fd.shape = &polygon;
            break;
        case ShapeKind::Polygon:
        {
            // This is the same hull that validation accepted, so it has at least 3 corners. The
            // points are taken as they stand in the body's space; offset is read only for circles
            // and boxes, and the angle only for boxes.
            const Hull hull = ConvexHull(def.points);
            polygon.Set(hull.points.data(), static_cast<int32>(hull.count));
            polygon.m_radius = 0.0f;
            fd.shape = &polygon;
            break;
        }
        case ShapeKind::EdgeChain:
        {
            std::vector<b2Vec2> points;
            points.reserve(def.points.size());
            for (FloatVector2 p : def.points)
            {
                points.push_back(ToB2(p));
            }
            if (def.loop)
            {
                chain.CreateLoop(points.data(), static_cast<int32>(points.size()));
            }
            else
            {
                // Box2D asks for a neighbour vertex beyond each end. An open chain has none, so
                // its own end points are given.
                chain.CreateChain(points.data(), static_cast<int32>(points.size()), points.front(),
                                  points.back());
            }
            chain.m_radius = 0.0f;
            fd.shape = &chain;
            break;
        }
    }
    Unsettle(*body->body);
    // CreateFixture clones the shape, so the shapes and the point list above may live on the stack
    // of this call.
    c.fixture = body->body->CreateFixture(&fd);
    // Box2D looks for the new fixture's contacts in a later step, not here.
    newPairsPending = true;
    Replain(*body);
    Wake(*body->body);
    // A layer's list holds enabled colliders only, so the collider joins it together with its
    // fixture.
    Listed(c, h);
}

// ---- colliders ---------------------------------------------------------------------------------------

TagId InternTag(std::string_view tag)
{
    // Zero is kept for the empty tag; real tags are numbered from 1, so 0 can also mark an
    // unfilled entry or filter place.
    if (tag.empty())
    {
        return 0;
    }
    // The same few tags are asked again and again (each drop made, each filter set): a small table per
    // thread answers them without the lock and the shared table's string compares. A number, once
    // made, never changes.
    struct Remembered
    {
        std::array<char, 24> text{};
        std::size_t size = 0;
        TagId number = 0;
    };
    thread_local std::array<Remembered, 32> remembered{};
    Remembered* entry = nullptr;
    // Longer tags have no entry and go through the lock each time.
    if (tag.size() <= Remembered{}.text.size())
    {
        std::uint32_t hash = 2166136261u;
        for (const char ch : tag)
        {
            // The cast keeps bytes above 127 from being sign-extended into the hash.
            hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
        }
        entry = &remembered[hash % remembered.size()];
        // Two tags may share an entry, so size and text are both compared; a clash costs only the
        // slower lookup, after which the newer tag takes the entry. The size also hides characters
        // left over from a longer tag.
        if (entry->number != 0 && entry->size == tag.size() &&
            std::equal(tag.begin(), tag.end(), entry->text.begin()))
        {
            return entry->number;
        }
    }
    // One table for the process, so that a number made once (a listener's constant) serves every world.
    static std::mutex mutex;
    // The transparent comparison lets find take a string_view without building a string.
    static std::map<std::string, TagId, std::less<>> numbers;
    TagId number = 0;
    {
        // The lock covers both the search and the insertion, otherwise two threads could give one
        // number to two new tags.
        const std::lock_guard lock(mutex);
        const auto it = numbers.find(tag);
        if (it != numbers.end())
        {
            number = it->second;
        }
        else
        {
            // Entries are never erased, so size + 1 is always unused: with two tags stored, the
            // next one gets 3.
            number = static_cast<TagId>(numbers.size() + 1);
            numbers.emplace(std::string(tag), number);
        }
    }
    // The entry belongs to this thread, so it is filled after the lock is released.
    if (entry != nullptr)
    {
        std::copy(tag.begin(), tag.end(), entry->text.begin());
        entry->size = tag.size();
        entry->number = number;
    }
    return number;
}

ColliderHandle PhysicsWorld::AddCollider(BodyHandle body, const ColliderDef& def, std::string* error)
{
    BodySlot* slot = impl_->bodies.Get(body);
    if (slot == nullptr)
    {
        Fail(error, "body handle is null or stale");
        return {};
    }
    if (!ValidateCollider(def, error))
    {
        return {};
    }
    ColliderSlot c;
    c.body = body;
    // Taken only after validation, so a refused definition uses up no serial.
    c.serial = impl_->nextSerial++;
    c.tagId = InternTag(def.tag);
    c.listener = slot->listener;
    c.def = def;
    // The slot is stored before the fixture is built, because the fixture carries the index from
    // the handle and the stored slot must receive the fixture pointer. The local c has been moved
    // from, so the slot is looked up again below.
    const ColliderHandle h = impl_->colliders.Add(std::move(c));
    if (def.enabled)
    {
        impl_->BuildFixture(*impl_->Collider(h), h);
    }
    slot->colliders.push_back(h);
    return h;
}

bool PhysicsWorld::RemoveCollider(ColliderHandle collider)
{
    ColliderSlot* c = impl_->Collider(collider);
    if (c == nullptr)
    {
        return false;
    }
    impl_->DestroyFixture(*c);
    // The flag spares colliders that were never in an ignored pair a scan of the whole set. It
    // stays set after IgnoreCollision is undone, so the scan may find nothing.
    if (c->everIgnored)
    {
        std::erase_if(impl_->ignored, [serial = c->serial](const SerialPair& p)
                      { return p.first == serial || p.second == serial; });
    }
    if (BodySlot* body = impl_->bodies.Get(c->body))
    {
        std::erase(body->colliders, collider);
    }
    impl_->colliders.Remove(collider);
    return true;
}

bool PhysicsWorld::IsValid(ColliderHandle collider) const
{
    return impl_->Collider(collider) != nullptr;
}

BodyHandle PhysicsWorld::BodyOf(ColliderHandle collider) const
{
    const ColliderSlot* c = impl_->Collider(collider);
    return c == nullptr ? BodyHandle{} : c->body;
}

bool PhysicsWorld::SetEnabled(ColliderHandle collider, bool enabled)
{
    ColliderSlot* c = impl_->Collider(collider);
    if (c == nullptr)
    {
        return false;
    }
    // Only a real change acts: enabling an enabled collider neither rebuilds its fixture nor
    // restarts its contacts, and still returns true.
    if (c->def.enabled != enabled)
    {
        // A disabled collider has no Box2D fixture: its contacts end now (exits at the next Step) and
        // a re-enabled one starts afresh (enters at the next Step).
        c->def.enabled = enabled;
        if (enabled)
        {
            impl_->BuildFixture(*c, collider);
        }
        else
        {
            impl_->DestroyFixture(*c);
        }
    }
    return true;
}

bool PhysicsWorld::IsEnabled(ColliderHandle collider) const
{
    const ColliderSlot* c = impl_->Collider(collider);
    return c != nullptr && c->def.enabled;
}

bool PhysicsWorld::SetLayer(ColliderHandle collider, int layer)
{
    ColliderSlot* c = impl_->Collider(collider);
    // Setting the layer it already has is accepted even when the layer is sealed.
    if (c == nullptr || layer < 0 || layer >= kLayerCount || (c->layerSealed && c->def.layer != layer))
    {
        return false;
    }
    if (c->def.layer != layer)
    {
        impl_->AudienceChanged(*c);
    }
    if (c->fixture != nullptr)
    {
        // The definition's layer changes between the two calls, so that the collider leaves the
        // list of the old layer and joins that of the new one. Without a fixture it is in no list.
        impl_->Unlisted(*c);
        c->def.layer = layer;
        impl_->Listed(*c, collider);
    }
    c->def.layer = layer;
    impl_->Refilter(*c);
    return true;
}

int PhysicsWorld::LayerOf(ColliderHandle collider) const
{
    const ColliderSlot* c = impl_->Collider(collider);
    return c == nullptr ? -1 : c->def.layer;
}

bool PhysicsWorld::SetTag(ColliderHandle collider, std::string tag)
{
    ColliderSlot* c = impl_->Collider(collider);
    if (c == nullptr)
    {
        return false;
    }
    // The number must be taken before the string is moved into the definition below. A sealed
    // collider accepts the tag it already has.
    const TagId number = InternTag(tag);
    if (c->sealed && c->tagId != number)
    {
        return false;
    }
    if (c->tagId != number)
    {
        impl_->AudienceChanged(*c);
    }
    c->def.tag = std::move(tag);
    c->tagId = number;
    return true;
}

std::string PhysicsWorld::TagOf(ColliderHandle collider) const
{
    const ColliderSlot* c = impl_->Collider(collider);
    return c == nullptr ? std::string{} : c->def.tag;
}

bool PhysicsWorld::CompareTag(ColliderHandle collider, std::string_view tag) const
{
    const ColliderSlot* c = impl_->Collider(collider);
    return c != nullptr && c->def.tag == tag;
}

bool PhysicsWorld::CompareTag(ColliderHandle collider, TagId tag) const
{
    // Tag 0 is equal to the number of an untagged collider here, whereas in a trigger filter it
    // matches nothing.
    const ColliderSlot* c = impl_->Collider(collider);
    return c != nullptr && c->tagId == tag;
}

bool PhysicsWorld::FilterTriggers(ColliderHandle collider, TriggerPhase phase, LayerMask layers,
                                  std::initializer_list<std::string_view> tags)
{
    ColliderSlot* c = impl_->Collider(collider);
    // The count is checked first because the loop below writes the tags without a bound of its
    // own.
    if (c == nullptr || tags.size() > kFilterTags)
    {
        return false;
    }
    // The new filter replaces the phase's earlier one rather than adding to it. Layers 0 with no
    // tags hears nothing in that phase.
    TriggerFilter filter;
    filter.all = false;
    filter.layers = layers;
    std::size_t i = 0;
    for (const std::string_view tag : tags)
    {
        filter.tags[i++] = InternTag(tag);
    }
    const EventPhase kind = phase == TriggerPhase::Enter  ? EventPhase::TriggerEnter
                            : phase == TriggerPhase::Stay ? EventPhase::TriggerStay
                                                          : EventPhase::TriggerExit;
    const auto slot = static_cast<std::size_t>(kind);
    // Pairs left out by the seal must stay unheard: a sealed collider only hears less.
    if (c->sealed && !Within(filter, c->sealedFilters[slot]))
    {
        return false;
    }
    c->filters[slot] = filter;
    impl_->AudienceChanged(*c);
    return true;
}

bool PhysicsWorld::SealTriggers(ColliderHandle collider, bool layerToo)
{
    ColliderSlot* c = impl_->Collider(collider);
    if (c == nullptr)
    {
        return false;
    }
    c->sealed = true;
    // Once sealed, the layer stays sealed: a later call without layerToo does not release it.
    c->layerSealed = c->layerSealed || layerToo;
    // One phase that still hears everything is enough to keep this false, as the lists gathered
    // below say nothing about such a filter.
    c->filtersFinal =
        std::none_of(c->filters.begin(), c->filters.end(), [](const TriggerFilter& f) { return f.all; });
    // FilterTriggers compares with this copy, not with the current filter. A collider sealed with
    // layers 3 and 5 may narrow to 3 and later return to both. Sealing again copies the current
    // filters, which lie within the earlier seal, so it can only tighten it.
    c->sealedFilters = c->filters;
    // Cleared first so that sealing again does not append to the old lists. They join all phases:
    // layer 3 heard on enter and layer 5 on exit give both bits. A tag named in two phases is
    // entered twice.
    c->sealedLayers = 0;
    c->sealedTagCount = 0;
    for (const TriggerFilter& filter : c->sealedFilters)
    {
        c->sealedLayers |= filter.layers;
        for (const TagId tag : filter.tags)
        {
            if (tag != 0)
            {
                c->sealedTags[c->sealedTagCount++] = tag;
            }
        }
    }
    return true;
}

bool PhysicsWorld::SetTrigger(ColliderHandle collider, bool isTrigger)
{
    ColliderSlot* c = impl_->Collider(collider);
    if (c == nullptr)
    {
        return false;
    }
    if (c->def.isTrigger != isTrigger)
    {
        // Rebuilt rather than flipped, so that touching pairs end and begin again under the new kind.
        impl_->DestroyFixture(*c);
        // Set between the two calls because BuildFixture reads it from the definition. A disabled
        // collider stops here and takes on the new kind when it is enabled.
        c->def.isTrigger = isTrigger;
        if (c->def.enabled)
        {
            impl_->BuildFixture(*c, collider);
        }
    }
    return true;
}

bool PhysicsWorld::IsTrigger(ColliderHandle collider) const
{
    const ColliderSlot* c = impl_->Collider(collider);
    return c != nullptr && c->def.isTrigger;
}

bool PhysicsWorld::SetRadius(ColliderHandle collider, float radius)
{
    ColliderSlot* c = impl_->Collider(collider);
    if (c == nullptr || c->def.shape != ShapeKind::Circle || !Finite(radius) || radius <= 0.0f)
    {
        return false;
    }
    // Stored even without a fixture, so that enabling the collider later builds the circle with
    // the new radius.
    c->def.radius = radius;
    if (c->fixture == nullptr)
    {
        return true;
    }
    // The broad-phase bounds follow at the next Step, as for a moved body.
    c->fixture->GetShape()->m_radius = radius;
    BodySlot* body = impl_->bodies.Get(c->body);
    impl_->Unsettle(*body->body);
    impl_->Wake(*body->body);
    // Queues the body's present pose, so that applying it refreshes the bounds. A pose already
    // queued does the same, and replacing it here would lose the caller's move.
    if (!body->pending)
    {
        impl_->MarkPending(c->body, *body, body->body->GetPosition(), body->body->GetAngle());
    }
    return true;
}

std::uint64_t PhysicsWorld::UserData(ColliderHandle collider) const
{
    const ColliderSlot* c = impl_->Collider(collider);
    return c == nullptr ? 0 : c->def.userData;
}

std::optional<ShapeKind> PhysicsWorld::ShapeOf(ColliderHandle collider) const
{
    const ColliderSlot* c = impl_->Collider(collider);
    return c == nullptr ? std::nullopt : std::optional<ShapeKind>(c->def.shape);
}

std::uint64_t PhysicsWorld::SerialOf(ColliderHandle collider) const
{
    const ColliderSlot* c = impl_->Collider(collider);
    return c == nullptr ? 0 : c->serial;
}

bool PhysicsWorld::IgnoreCollision(ColliderHandle a, ColliderHandle b, bool ignore)
{
    ColliderSlot* ca = impl_->Collider(a);
    ColliderSlot* cb = impl_->Collider(b);
    if (ca == nullptr || cb == nullptr || a == b)
    {
        return false;
    }
    // Keyed by serial, which a collider keeps when its fixture is rebuilt, so the rule survives
    // disabling and SetTrigger.
    const SerialPair key = KeyOf(ca->serial, cb->serial);
    if (ignore)
    {
        impl_->ignored.insert(key);
        ca->everIgnored = true;
        cb->everIgnored = true;
        // Fixtures of one body never touch each other in Box2D, so a pair within a body does not
        // count as ignoring others.
        if (ca->body != cb->body)
        {
            ca->ignoresOthers = true;
            cb->ignoresOthers = true;
        }
    }
    else
    {
        // The flags on both colliders stay set, since either may still be in another ignored pair;
        // they mean that a pair may exist, not that one does.
        impl_->ignored.erase(key);
    }
    impl_->Refilter(*ca);
    impl_->Refilter(*cb);
    return true;
}

bool PhysicsWorld::IsIgnored(ColliderHandle a, ColliderHandle b) const
{
    const ColliderSlot* ca = impl_->Collider(a);
    const ColliderSlot* cb = impl_->Collider(b);
    return ca != nullptr && cb != nullptr && impl_->ignored.count(KeyOf(ca->serial, cb->serial)) != 0;
}

}  // namespace dm::engine::physics
