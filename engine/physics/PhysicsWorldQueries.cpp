/*
 * Answers geometric queries against the Box2D world: which colliders a shape touches, what a
 * moving circle meets first, and how far apart two colliders are. The public queries for overlaps
 * and casts turn their input into a convex probe or a swept circle and hand it to the two Impl
 * routines, which walk the matching pieces and then put the results in a repeatable order. Those
 * routines collect into scratch vectors that outlive the call, so a query must not start from
 * inside another's visitor. The second half serves repeated probes of one area: a gather copies
 * the pieces there, later probes read the copies while they stay inside the gathered box, and kept
 * gathers can be compared bit by bit to see whether anything changed.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace dm::engine::physics
{

namespace
{

b2AABB Union(const b2AABB& a, const b2AABB& b)
{
    b2AABB u;
    u.Combine(a, b);
    return u;
}

}  // namespace

// Gathers a (serial, handle) pair for each touching piece, so a collider made of several pieces
// may appear more than once until the sort and erase below. Pieces with serials 7, 3 and 7 end as
// colliders 3 and 7, and the result is 2. The return value is the number written, not the number
// found: with room for one handle the same query writes collider 3 and returns 1.
int PhysicsWorld::Impl::Overlap(const ConvexShape& probe, LayerMask mask, std::span<ColliderHandle> out) const
{
    found.clear();
    ForEachPiece(probe.Bounds(), mask,
                 [&](ColliderHandle h, std::uint64_t serial, const ConvexShape& piece, int)
                 {
                     if (Overlaps(probe, piece, true))
                     {
                         found.emplace_back(serial, h);
                     }
                 });
    // Most queries find one collider or none: nothing to order then.
    if (found.size() > 1)
    {
        std::sort(found.begin(), found.end());
        // unique drops only equal neighbours, so it depends on the sort just before it.
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }
    // When out is too short, the lowest serials are the ones kept.
    const std::size_t n = std::min(found.size(), out.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        out[i] = found[i].second;
    }
    return static_cast<int>(n);
}

int PhysicsWorld::Impl::Cast(FloatVector2 origin, float radius, FloatVector2 direction, float distance,
                             LayerMask mask, std::span<CastHit> out) const
{
    // The test for a positive distance also protects the division that makes the hit's fraction
    // below.
    if (out.empty() || !Finite(origin) || !Finite(direction) || !Finite(radius) || !Finite(distance) ||
        radius < 0.0f || distance <= 0.0f)
    {
        return 0;
    }
    b2Vec2 unit = ToB2(direction);
    // Normalize returns the old length, so a direction of any length will do and distance is
    // measured in world units along it. A direction too short to normalise has no heading and hits
    // nothing.
    if (unit.Normalize() < b2_epsilon)
    {
        return 0;
    }
    const b2Vec2 start = ToB2(origin);
    const ConvexShape startShape = ConvexShape::Circle(start, radius);
    // The bounds of the circle at both ends, as their shapes' Bounds would make them.
    const b2Vec2 end = start + distance * unit;
    const b2Vec2 reach(radius, radius);
    b2AABB box;
    // The box covers the whole sweep. From (0, 0) with radius 1, heading (1, 0) for a distance of
    // 10, it runs from (-1, -1) to (11, 1).
    box.lowerBound = b2Min(start - reach, end - reach);
    box.upperBound = b2Max(start + reach, end + reach);
    castRecords.clear();
    ForEachPiece(box, mask,
                 [&](ColliderHandle h, std::uint64_t serial, const ConvexShape& piece, int child)
                 {
                     // Only this piece is skipped. Another piece of the same collider that is
                     // clear of the start can still give a hit.
                     if (Overlaps(startShape, piece, false))
                     {
                         return;  // already overlapping at the start
                     }
                     SweepHit hit;
                     if (SweepCircle(piece, start, radius, unit, distance, hit))
                     {
                         castRecords.push_back({hit.distance, serial, h, hit.normal, child});
                     }
                 });
    // Pieces are visited in no fixed order: the piece breaks the last tie.
    std::sort(castRecords.begin(), castRecords.end(),
              [](const CastRecord& a, const CastRecord& b)
              {
                  if (a.distance != b.distance)
                  {
                      return a.distance < b.distance;
                  }
                  // Serial and then child make the order independent of how the tree was walked,
                  // so equal distances give the same result on each run.
                  return a.serial != b.serial ? a.serial < b.serial : a.child < b.child;
              });
    // One hit per collider: its nearest piece.
    std::size_t n = 0;
    // The records run from near to far, so stopping when out is full leaves the nearest colliders
    // in it.
    for (std::size_t i = 0; i < castRecords.size() && n < out.size(); ++i)
    {
        const CastRecord& r = castRecords[i];
        // Looks back over the earlier records for the same collider; since they are sorted, the
        // first one met is its nearest. Records at distance 2 (serial 5), 3 (serial 5) and 4
        // (serial 8) give two hits, at 2 and 4.
        const bool seen =
            std::any_of(castRecords.begin(), castRecords.begin() + static_cast<std::ptrdiff_t>(i),
                        [&r](const CastRecord& e) { return e.serial == r.serial; });
        if (seen)
        {
            continue;
        }
        const b2Vec2 centroid = start + r.distance * unit;
        CastHit& hit = out[n++];
        hit.collider = r.collider;
        hit.centroid = FromB2(centroid);
        hit.normal = FromB2(r.normal);
        // Steps back from the circle's centre to its rim, against the normal. With radius zero the
        // point and the centroid coincide.
        hit.point = FromB2(centroid - radius * r.normal);
        hit.distance = r.distance;
        // Runs over the cast's length: a hit at 2.5 in a cast of 10 has the fraction 0.25.
        hit.fraction = r.distance / distance;
    }
    return static_cast<int>(n);
}

int PhysicsWorld::OverlapCircle(FloatVector2 centre, float radius, LayerMask mask,
                                std::span<ColliderHandle> out) const
{
    if (out.empty() || !Finite(centre) || !Finite(radius) || radius < 0.0f)
    {
        return 0;
    }
    return impl_->Overlap(ConvexShape::Circle(ToB2(centre), radius), mask, out);
}

namespace
{

// OverlapBox and AnyBox both ask this, so they refuse the same input. A circle's radius may be
// zero, but both sides of a box must be greater than zero.
bool BoxProbeValid(FloatVector2 centre, FloatVector2 size, float angleDegrees)
{
    return Finite(centre) && Finite(size) && Finite(angleDegrees) && size.x > 0.0f && size.y > 0.0f;
}

// The probe of OverlapBox, made in one place so that a gathered area's test reads the very same corners.
ConvexShape BoxProbe(FloatVector2 centre, FloatVector2 size, float angleDegrees)
{
    const b2Rot rotation(angleDegrees * kDegreesToRadians);
    const b2Vec2 c = ToB2(centre);
    const float hx = size.x * 0.5f;
    const float hy = size.y * 0.5f;
    // The corners go round in order, counter-clockwise with y up. A box of size (4, 2) at (10, 5)
    // without rotation gives (8, 4), (12, 4), (12, 6) and (8, 6).
    const std::array<b2Vec2, 4> corners{
        c + b2Mul(rotation, b2Vec2(-hx, -hy)), c + b2Mul(rotation, b2Vec2(hx, -hy)),
        c + b2Mul(rotation, b2Vec2(hx, hy)), c + b2Mul(rotation, b2Vec2(-hx, hy))};
    return ConvexShape::Polygon(corners.data(), 4);
}

}  // namespace

int PhysicsWorld::OverlapBox(FloatVector2 centre, FloatVector2 size, float angleDegrees, LayerMask mask,
                             std::span<ColliderHandle> out) const
{
    if (out.empty() || !BoxProbeValid(centre, size, angleDegrees))
    {
        return 0;
    }
    return impl_->Overlap(BoxProbe(centre, size, angleDegrees), mask, out);
}

int PhysicsWorld::OverlapPoint(FloatVector2 point, LayerMask mask, std::span<ColliderHandle> out) const
{
    if (out.empty() || !Finite(point))
    {
        return 0;
    }
    // A point is a circle of radius zero, so it takes the same path as the other overlaps.
    return impl_->Overlap(ConvexShape::Circle(ToB2(point), 0.0f), mask, out);
}

std::optional<CastHit> PhysicsWorld::Raycast(FloatVector2 origin, FloatVector2 direction, float distance,
                                             LayerMask mask) const
{
    return CircleCast(origin, 0.0f, direction, distance, mask);
}

int PhysicsWorld::RaycastAll(FloatVector2 origin, FloatVector2 direction, float distance, LayerMask mask,
                             std::span<CastHit> out) const
{
    return impl_->Cast(origin, 0.0f, direction, distance, mask, out);
}

std::optional<CastHit> PhysicsWorld::Linecast(FloatVector2 start, FloatVector2 end, LayerMask mask) const
{
    // The difference serves as direction and its length as distance. From (1, 1) to (4, 5) it is
    // (3, 4) with length 5, so a hit's fraction runs along the segment. Ends that coincide give
    // distance zero, which Cast answers with no hit.
    const FloatVector2 d{end.x - start.x, end.y - start.y};
    return Raycast(start, d, SquareRoot(d.x * d.x + d.y * d.y), mask);
}

int PhysicsWorld::LinecastAll(FloatVector2 start, FloatVector2 end, LayerMask mask,
                              std::span<CastHit> out) const
{
    const FloatVector2 d{end.x - start.x, end.y - start.y};
    return RaycastAll(start, d, SquareRoot(d.x * d.x + d.y * d.y), mask, out);
}

std::optional<CastHit> PhysicsWorld::CircleCast(FloatVector2 origin, float radius, FloatVector2 direction,
                                                float distance, LayerMask mask) const
{
    // One slot is enough: Cast fills out from the nearest collider on, so this holds the first
    // hit.
    std::array<CastHit, 1> hit{};
    if (impl_->Cast(origin, radius, direction, distance, mask, hit) == 0)
    {
        return std::nullopt;
    }
    return hit[0];
}

int PhysicsWorld::CircleCastAll(FloatVector2 origin, float radius, FloatVector2 direction, float distance,
                                LayerMask mask, std::span<CastHit> out) const
{
    return impl_->Cast(origin, radius, direction, distance, mask, out);
}

// Measures each piece of a against each piece of b and keeps the smallest signed distance. Pairs
// at 0.5, -0.1 and -0.3 give -0.3, the deepest overlap. On a tie the pair met first stays.
Separation PhysicsWorld::Distance(ColliderHandle a, ColliderHandle b) const
{
    Separation result;
    ShapeSeparation best;
    best.distance = std::numeric_limits<float>::max();
    bool any = false;
    const bool validA = impl_->ForEachOwnPiece(a,
                                               [&](const ConvexShape& pa)
                                               {
                                                   impl_->ForEachOwnPiece(b,
                                                                          [&](const ConvexShape& pb)
                                                                          {
                                                                              const ShapeSeparation s =
                                                                                  Separate(pa, pb);
                                                                              if (s.distance < best.distance)
                                                                              {
                                                                                  best = s;
                                                                                  any = true;
                                                                              }
                                                                          });
                                               });
    // The inner visit's own result is not needed: if b yields no piece, no pair is measured and
    // any stays false.
    if (!validA || !any)
    {
        return result;
    }
    result.valid = true;
    result.normal = FromB2(best.normal);
    result.distance = best.distance;
    // Shapes that just touch, at distance zero, do not count as overlapped here, though
    // ContainsPoint takes zero as inside.
    result.overlapped = best.distance < 0.0f;
    result.pointA = FromB2(best.pointA);
    result.pointB = FromB2(best.pointB);
    return result;
}

std::optional<Bounds> PhysicsWorld::BoundsOf(ColliderHandle collider) const
{
    // Starts empty rather than as a zero box, which would pull the origin into the union. A
    // collider that yields no piece leaves it empty and gives nullopt.
    std::optional<b2AABB> box;
    impl_->ForEachOwnPiece(collider, [&](const ConvexShape& piece)
                           { box = box ? Union(*box, piece.Bounds()) : piece.Bounds(); });
    if (!box)
    {
        return std::nullopt;
    }
    return Bounds{FromB2(box->lowerBound), FromB2(box->upperBound)};
}

bool PhysicsWorld::ContainsPoint(ColliderHandle collider, FloatVector2 point) const
{
    if (!Finite(point))
    {
        return false;
    }
    const ConvexShape probe = ConvexShape::Circle(ToB2(point), 0.0f);
    bool inside = false;
    // Once one piece holds the point, the || skips the separation test for the rest, though the
    // visit itself goes on. A point exactly on the edge is inside.
    impl_->ForEachOwnPiece(collider, [&](const ConvexShape& piece)
                           { inside = inside || Separate(probe, piece).distance <= 0.0f; });
    return inside;
}

namespace
{

// Stricter than comparing floats: 0.0 and -0.0 differ here.
bool SameBits(const b2AABB& a, const b2AABB& b)
{
    return std::memcmp(&a, &b, sizeof(b2AABB)) == 0;
}

// Edges may coincide, so a box holds itself.
bool Holds(const b2AABB& outer, const b2AABB& inner)
{
    return outer.lowerBound.x <= inner.lowerBound.x && outer.lowerBound.y <= inner.lowerBound.y &&
           outer.upperBound.x >= inner.upperBound.x && outer.upperBound.y >= inner.upperBound.y;
}

// Puts x in the low half and y in the high half: (1, 2) becomes 0x400000003F800000.
std::uint64_t Bits(b2Vec2 v)
{
    return std::bit_cast<std::uint32_t>(v.x) | std::uint64_t{std::bit_cast<std::uint32_t>(v.y)} << 32;
}

// The digest only picks what to compare in full.
void Mix(std::uint64_t& h, std::uint64_t word)
{
    // The multiplier is odd and the product wraps, so this step and the shift below can both be
    // undone: from the same state, two different words never give the same result.
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
}

}  // namespace

struct PhysicsWorld::AreaOverlaps::Piece
{
    ConvexShape shape;
    b2AABB bounds;
    /// Its fat bounds in the tree, which the world's own query looks at first.
    b2AABB fat;

    /// Whether every bit a test reads of the two is the same. Fat bounds that hold the bounds are
    /// never what refuses a probe: one touching the bounds touches them too.
    bool SameAs(const Piece& o) const
    {
        // Only the first count entries are compared; what lies in the slots after them does not
        // matter. The counts are checked before memcmp runs, so n holds for both shapes by then.
        const auto n = static_cast<std::size_t>(shape.count);
        return shape.count == o.shape.count &&
               std::bit_cast<std::uint32_t>(shape.radius) == std::bit_cast<std::uint32_t>(o.shape.radius) &&
               std::memcmp(shape.vertices.data(), o.shape.vertices.data(), n * sizeof(b2Vec2)) == 0 &&
               std::memcmp(shape.normals.data(), o.shape.normals.data(), n * sizeof(b2Vec2)) == 0 &&
               SameBits(bounds, o.bounds) &&
               ((Holds(fat, bounds) && Holds(o.fat, o.bounds)) || SameBits(fat, o.fat));
    }
};

PhysicsWorld::AreaOverlaps::AreaOverlaps()
{
    // A rescanned rectangle meets a few pieces: room made once, so that a gather in play does not grow it.
    pieces_.reserve(kReservedPieces);
}
// Defaulted here, where Piece is complete: a vector of pieces cannot destroy its elements without
// the full type. The same goes for the members of Kept below.
PhysicsWorld::AreaOverlaps::~AreaOverlaps() = default;

PhysicsWorld::AreaOverlaps::Kept::Kept() = default;
PhysicsWorld::AreaOverlaps::Kept::~Kept() = default;
PhysicsWorld::AreaOverlaps::Kept::Kept(Kept&&) noexcept = default;
PhysicsWorld::AreaOverlaps::Kept& PhysicsWorld::AreaOverlaps::Kept::operator=(Kept&&) noexcept = default;

void PhysicsWorld::AreaOverlaps::Gather(const PhysicsWorld& world, Bounds box, LayerMask mask)
{
    // Only a pointer is kept, and Any may follow it later, so the world must outlive the use of
    // this gather.
    world_ = &world;
    mask_ = mask;
    box_ = box;
    pieces_.clear();
    askedWorld_ = false;
    // A digest worked out for the previous gather no longer fits the new box and pieces.
    digested_ = false;
    // With a box that is not finite nothing is gathered. Any then asks the world for each probe,
    // and AnswerFor always says Mixed.
    gathered_ = Finite(box.min) && Finite(box.max);
    if (!gathered_)
    {
        return;
    }
    const Impl& impl = *world.impl_;
    const b2BroadPhase& broadPhase = impl.world.GetContactManager().m_broadPhase;
    b2AABB area;
    area.lowerBound = ToB2(box.min);
    area.upperBound = ToB2(box.max);
    impl.ForEachPiece(
        area, mask,
        [&](ColliderHandle h, std::uint64_t, const ConvexShape& piece, int child)
        {
            // The child index picks the proxy that belongs to this piece, since a fixture has one
            // proxy per child of its shape.
            const b2FixtureProxy* proxies = ProxiesOf(*impl.Collider(h)->fixture);
            pieces_.push_back({piece, piece.Bounds(), broadPhase.GetFatAABB(proxies[child].proxyId)});
        });
}

// Worked out on the first call after a gather and then remembered. Radii, normals and bounds are
// left out, so equal digests do not prove equal gathers; Same settles that.
std::uint64_t PhysicsWorld::AreaOverlaps::Digest() const
{
    if (!digested_)
    {
        // Of the box, mask and corners: what tells most gathers apart.
        digest_ = mask_;
        Mix(digest_, Bits(ToB2(box_.min)));
        Mix(digest_, Bits(ToB2(box_.max)));
        for (const Piece& p : pieces_)
        {
            // Mixing in the count marks where a piece ends, so the same points split into pieces
            // of 3 and 4 corners differ from a split into 4 and 3.
            Mix(digest_, static_cast<std::uint64_t>(p.shape.count));
            for (int i = 0; i < p.shape.count; ++i)
            {
                Mix(digest_, Bits(p.shape.vertices[static_cast<std::size_t>(i)]));
            }
        }
        digested_ = true;
    }
    return digest_;
}

void PhysicsWorld::AreaOverlaps::Kept::Reserve()
{
    pieces_.reserve(kReservedPieces);
}

// Tells whether KeepInto can copy the pieces without allocating. Call Reserve on a new Kept first,
// or only an empty gather will fit.
bool PhysicsWorld::AreaOverlaps::FitsIn(const Kept& kept) const
{
    return pieces_.size() <= kept.pieces_.capacity();
}

void PhysicsWorld::AreaOverlaps::KeepInto(Kept& kept) const
{
    if (kept.pieces_.capacity() < kReservedPieces)
    {
        kept.pieces_.reserve(kReservedPieces);
    }
    // The digest may not have been worked out yet. Its flag travels with it, so that Same knows
    // whether the number means anything.
    kept.digested_ = digested_;
    kept.digest_ = digest_;
    kept.mask_ = mask_;
    kept.box_ = box_;
    kept.gathered_ = gathered_;
    // assign reuses the room already there and allocates only when there are more pieces than fit.
    kept.pieces_.assign(pieces_.begin(), pieces_.end());
}

bool PhysicsWorld::AreaOverlaps::Same(const Kept& kept) const
{
    // Differing digests rule out equality at once, but only when both sides have one. Equal
    // digests are no proof, so the checks go on down to the pieces.
    if ((digested_ && kept.digested_ && digest_ != kept.digest_) || kept.mask_ != mask_ ||
        kept.gathered_ != gathered_ || Bits(ToB2(kept.box_.min)) != Bits(ToB2(box_.min)) ||
        Bits(ToB2(kept.box_.max)) != Bits(ToB2(box_.max)) || kept.pieces_.size() != pieces_.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < pieces_.size(); ++i)
    {
        // Pieces are compared by position. The same pieces gathered in another order count as
        // different.
        if (!pieces_[i].SameAs(kept.pieces_[i]))
        {
            return false;
        }
    }
    return true;
}

// Judges all circles of one radius whose centres lie in a rectangle at once. Yes means each of
// them hits, No means none does, and Mixed means that the caller has to test them one by one with
// AnyCircle. Input it cannot judge gives Mixed too, never a definite answer.
PhysicsWorld::AreaOverlaps::Answer PhysicsWorld::AreaOverlaps::AnswerFor(Bounds centres, float radius) const
{
    if (!gathered_ || !Finite(centres.min) || !Finite(centres.max) || !Finite(radius) || radius < 0.0f ||
        centres.min.x > centres.max.x || centres.min.y > centres.max.y)
    {
        return Answer::Mixed;
    }
    // Every probe's bounds lie within those of the corners' probes (their rounding is monotonic): inside
    // the box, as AnyCircle asks, and touching a piece only where that union does.
    const b2AABB box{ToB2(centres.min), ToB2(centres.max)};
    const b2Vec2 r(radius, radius);
    // Centres from (2, 2) to (4, 3) with radius 0.5 reach from (1.5, 1.5) to (4.5, 3.5).
    const b2AABB reach{box.lowerBound - r, box.upperBound + r};
    // Beyond the gathered box there may be pieces that were not copied, so No could not be
    // trusted. A radius so large that the sums overflow to infinity fails here as well.
    if (!(reach.lowerBound.x >= box_.min.x && reach.lowerBound.y >= box_.min.y &&
          reach.upperBound.x <= box_.max.x && reach.upperBound.y <= box_.max.y))
    {
        return Answer::Mixed;
    }
    bool touched = false;
    for (const Piece& p : pieces_)
    {
        if (!BoxesTouch(p.fat, reach) || !BoxesTouch(p.bounds, reach))
        {
            continue;
        }
        // Bounds that hold every centre are touched by every probe.
        if (Holds(p.fat, box) && Holds(p.bounds, box) && BoxDeepInside(box, p.shape))
        {
            return Answer::Yes;
        }
        // Touching bounds do not prove that the shapes touch, so this only rules out No. A later
        // piece can still turn the answer into Yes.
        touched = true;
    }
    return touched ? Answer::Mixed : Answer::No;
}

bool PhysicsWorld::AreaOverlaps::AnyCircle(FloatVector2 centre, float radius) const
{
    if (!Finite(centre) || !Finite(radius) || radius < 0.0f)
    {
        return false;
    }
    // The probe circle's bounds, as its shape's Bounds makes them: most tests of a scan meet no piece's
    // bounds, and then need no probe at all.
    const ConvexShape probe = ConvexShape::Circle(ToB2(centre), radius);
    // The fat bounds stay empty because Any reads only the probe's shape and bounds.
    return Any({probe, probe.Bounds(), {}});
}

bool PhysicsWorld::AreaOverlaps::AnyBox(FloatVector2 centre, FloatVector2 size) const
{
    if (!BoxProbeValid(centre, size, 0.0f))
    {
        return false;
    }
    // Built by the same function as OverlapBox's probe, with angle zero, so both test identical
    // corners.
    const ConvexShape probe = BoxProbe(centre, size, 0.0f);
    return Any({probe, probe.Bounds(), {}});
}

// Answers from the copied pieces when the probe's bounds lie inside the gathered box, and from the
// world otherwise. With a box from (0, 0) to (10, 10), a circle at (9.5, 5) with radius 1 reaches
// x = 10.5 and goes to the world.
bool PhysicsWorld::AreaOverlaps::Any(const Piece& probe) const
{
    const b2AABB& reach = probe.bounds;
    // The world visits the pieces whose fat bounds and bounds touch the probe's; inside the box each of
    // them touches the box as well, so it was gathered.
    const bool inside = gathered_ && reach.lowerBound.x >= box_.min.x && reach.lowerBound.y >= box_.min.y &&
                        reach.upperBound.x <= box_.max.x && reach.upperBound.y <= box_.max.y;
    if (!inside)
    {
        // Notes that the answer drew on the world as it is now, beyond the gathered pieces, so an
        // equal gather later does not by itself imply an equal answer.
        askedWorld_ = true;
        // One slot is enough, as only the presence of a hit matters.
        std::array<ColliderHandle, 1> hit{};
        return world_ != nullptr && world_->impl_->Overlap(probe.shape, mask_, hit) > 0;
    }
    for (const Piece& p : pieces_)
    {
        // The bounds are compared first because that is far cheaper than the shape test. Overlaps
        // gets the same last argument as in Impl::Overlap, which keeps both paths in agreement.
        if (BoxesTouch(p.fat, reach) && BoxesTouch(p.bounds, reach) && Overlaps(probe.shape, p.shape, true))
        {
            return true;
        }
    }
    return false;
}

}  // namespace dm::engine::physics
