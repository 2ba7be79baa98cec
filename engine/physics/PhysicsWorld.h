#pragma once

#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace dm::engine::physics
{

/// The 2D physics world: bodies with colliders, stepped by hand, with the queries the battle asks.
///
/// Poses reach the physics only through SetTransform followed by Step or SyncTransforms: a query in
/// between still sees the old pose. Queries work in single precision on the exact shapes (no skin).
///
/// Order. Colliders are numbered in creation order (their serial). Overlap results are in ascending
/// serial; cast-all results are nearest first, ties in ascending serial. Step raises its callbacks
/// after the simulation, in four phases: trigger exits, trigger enters, trigger stays, collision
/// enters; within a phase, pairs in ascending (lower serial, higher serial); each pair calls the lower
/// serial's body listener first. A collider removed or disabled raises exits for its touching trigger
/// pairs in the next Step; events of a collider that is gone by its turn are skipped. A collider's
/// trigger filters (FilterTriggers) hold back the callbacks it does not hear, judged when each is
/// raised.
///
/// Casts never report a collider piece that already overlaps the cast's starting shape, and a cast of
/// zero length or direction reports nothing. A negative radius or distance, a non-finite number or an
/// empty buffer gives an empty result. Touching counts as overlapping for the overlap queries.
///
/// Contacts: trigger callbacks for every pair with a trigger; collision enters for solid pairs. Two
/// static bodies never make contacts. Kinematic bodies are neither pushed nor push. A trigger pair of
/// two colliders both sealed (SealTriggers), each with filters that refuse the other in every phase
/// by its tag, and by its layer only where that is sealed too, is never made a contact at all: none
/// of its callbacks could ever be raised, and TouchingPairs leaves it out.
class PhysicsWorld
{
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const LayerMatrix& Layers() const;
    bool SetLayerName(int layer, std::string name);
    /// Room for `colliders` enabled colliders on the layer at once, so that a crowd of them made in play
    /// (a kill's drops) is listed without growing the layer's list. A layer out of range is ignored.
    void ReserveLayer(int layer, std::size_t colliders);
    /// Changes the collision matrix; pairs that stop colliding end at the next Step.
    void SetLayerCollision(int a, int b, bool collides);
    void SetGravity(FloatVector2 gravity);

    BodyHandle CreateBody(const BodyDef& def);
    /// Removes the body and its colliders. False for a null or stale handle.
    bool DestroyBody(BodyHandle body);
    bool IsValid(BodyHandle body) const;
    /// Queues a new pose, applied by the next Step or SyncTransforms. False (nothing queued) for a
    /// stale handle or a non-finite pose.
    bool SetTransform(BodyHandle body, FloatVector2 position, float angleDegrees);
    /// The pose the physics holds (not a queued one); zero for a stale handle.
    FloatVector2 Position(BodyHandle body) const;
    float AngleDegrees(BodyHandle body) const;
    bool SetLinearVelocity(BodyHandle body, FloatVector2 velocity);
    FloatVector2 LinearVelocity(BodyHandle body) const;
    /// The listener is not owned; clear it (nullptr) before destroying it.
    bool SetListener(BodyHandle body, ContactListener* listener);
    bool SetUserData(BodyHandle body, std::uint64_t userData);
    std::uint64_t UserData(BodyHandle body) const;
    std::optional<BodyType> TypeOf(BodyHandle body) const;
    /// The body's live colliders, in creation order.
    std::vector<ColliderHandle> CollidersOf(BodyHandle body) const;

    /// Null, with the reason in error when given, for a stale body or a bad definition (a layer outside
    /// 0..31, a non-positive or non-finite size, a polygon whose hull has fewer than 3 corners or more
    /// than 8 points, a chain with fewer than 2 vertices or two nearly equal neighbours).
    ColliderHandle AddCollider(BodyHandle body, const ColliderDef& def, std::string* error = nullptr);
    bool RemoveCollider(ColliderHandle collider);
    bool IsValid(ColliderHandle collider) const;
    BodyHandle BodyOf(ColliderHandle collider) const;
    /// A disabled collider is skipped by queries at once and loses its contacts at the next Step.
    bool SetEnabled(ColliderHandle collider, bool enabled);
    bool IsEnabled(ColliderHandle collider) const;
    /// False for a stale handle, a layer out of range, or a collider whose layer is sealed.
    bool SetLayer(ColliderHandle collider, int layer);
    /// -1 for a stale handle.
    int LayerOf(ColliderHandle collider) const;
    /// False for a stale handle, or a sealed collider given another tag.
    bool SetTag(ColliderHandle collider, std::string tag);
    /// Empty for a stale handle.
    std::string TagOf(ColliderHandle collider) const;
    bool CompareTag(ColliderHandle collider, std::string_view tag) const;
    /// The same test with a tag's number (InternTag): no string is compared.
    bool CompareTag(ColliderHandle collider, TagId tag) const;
    /// At most this many tags in a trigger filter.
    static constexpr std::size_t kFilterTags = 6;
    /// Narrows the trigger callbacks of one phase raised on this collider's side to those whose other
    /// collider is on one of layers or carries one of tags (an empty tag matches nothing); an event
    /// neither side hears is not raised at all. For a listener that provably does nothing with the
    /// others, a collider gone among them. Every event is heard until this is called. False for a
    /// stale handle, more than kFilterTags tags, or a sealed collider's filter that would hear a layer
    /// or a tag its filter of that phase did not hear when it was sealed.
    bool FilterTriggers(ColliderHandle collider, TriggerPhase phase, LayerMask layers,
                        std::initializer_list<std::string_view> tags = {});
    /// Makes the collider's tag final and its trigger filters the most it will ever hear: SetTag (to
    /// another tag) refuses it from now on, FilterTriggers a filter that hears more than the sealed one,
    /// and with layerToo SetLayer (to another layer) as well. Its owner's promise, which lets the world
    /// leave out the pairs that neither side could ever hear (see Contacts above). False for a stale
    /// handle.
    bool SealTriggers(ColliderHandle collider, bool layerToo = false);
    bool SetTrigger(ColliderHandle collider, bool isTrigger);
    bool IsTrigger(ColliderHandle collider) const;
    /// Changes a circle's radius (false for other shapes or a non-positive radius).
    bool SetRadius(ColliderHandle collider, float radius);
    std::uint64_t UserData(ColliderHandle collider) const;
    std::optional<ShapeKind> ShapeOf(ColliderHandle collider) const;
    /// The creation number that orders results and callbacks; 0 for a stale handle.
    std::uint64_t SerialOf(ColliderHandle collider) const;
    /// Stops (or restarts) contacts between two colliders; queries are not affected.
    bool IgnoreCollision(ColliderHandle a, ColliderHandle b, bool ignore = true);
    bool IsIgnored(ColliderHandle a, ColliderHandle b) const;

    /// Applies every queued pose without stepping.
    void SyncTransforms();
    /// Applies queued poses, advances the simulation by dt seconds and raises the callbacks.
    void Step(float dt);
    std::uint64_t StepCount() const;

    int OverlapCircle(FloatVector2 centre, float radius, LayerMask mask, std::span<ColliderHandle> out) const;
    /// A box of full size, rotated by angleDegrees about its centre (0: axis-aligned).
    int OverlapBox(FloatVector2 centre, FloatVector2 size, float angleDegrees, LayerMask mask,
                   std::span<ColliderHandle> out) const;
    int OverlapPoint(FloatVector2 point, LayerMask mask, std::span<ColliderHandle> out) const;

    /// The nearest hit along direction (normalised here) within distance.
    std::optional<CastHit> Raycast(FloatVector2 origin, FloatVector2 direction, float distance,
                                   LayerMask mask) const;
    int RaycastAll(FloatVector2 origin, FloatVector2 direction, float distance, LayerMask mask,
                   std::span<CastHit> out) const;
    std::optional<CastHit> Linecast(FloatVector2 start, FloatVector2 end, LayerMask mask) const;
    int LinecastAll(FloatVector2 start, FloatVector2 end, LayerMask mask, std::span<CastHit> out) const;
    std::optional<CastHit> CircleCast(FloatVector2 origin, float radius, FloatVector2 direction,
                                      float distance, LayerMask mask) const;
    int CircleCastAll(FloatVector2 origin, float radius, FloatVector2 direction, float distance,
                      LayerMask mask, std::span<CastHit> out) const;

    /// Minimum separation of a against b (over every piece of a chain).
    Separation Distance(ColliderHandle a, ColliderHandle b) const;
    std::optional<Bounds> BoundsOf(ColliderHandle collider) const;
    /// Whether the point lies in (or on) the collider; false for a stale or disabled collider.
    bool ContainsPoint(ColliderHandle collider, FloatVector2 point) const;

    /// Every live collider in creation order.
    std::vector<ColliderHandle> Colliders() const;
    /// The touching pairs (triggers and solids) as the last Step left them, in (lower, higher) serial order.
    std::vector<std::pair<ColliderHandle, ColliderHandle>> TouchingPairs() const;

    /// Many overlap tests inside one box (the cells of a grid being rescanned): the pieces of the mask's
    /// colliders that touch the box are gathered once, and each test then tells whether OverlapCircle
    /// or OverlapPoint would find any collider by looking at those alone (a probe that reaches out of
    /// the box asks the world). Good until the world next changes.
    class AreaOverlaps
    {
        struct Piece;

    public:
        AreaOverlaps();
        ~AreaOverlaps();
        AreaOverlaps(const AreaOverlaps&) = delete;
        AreaOverlaps& operator=(const AreaOverlaps&) = delete;

        void Gather(const PhysicsWorld& world, Bounds box, LayerMask mask);
        bool AnyCircle(FloatVector2 centre, float radius) const;
        bool AnyPoint(FloatVector2 point) const { return AnyCircle(point, 0.0f); }
        /// What OverlapBox of an unturned box (angle 0) would answer, by the same rule as AnyCircle.
        bool AnyBox(FloatVector2 centre, FloatVector2 size) const;
        /// What AnyCircle answers for every centre in centres with this radius, where that can be told
        /// at once (and without asking the world): no, when no gathered piece's bounds touch any of
        /// the probes; yes, when a gathered polygon holds every centre well inside its edges. The same
        /// for AnyBox of squares of side 2 x radius, whose bounds are the circles'.
        enum class Answer
        {
            No,
            Yes,
            Mixed,
        };
        Answer AnswerFor(Bounds centres, float radius) const;

        /// A copy of a gather's box, mask and pieces, bit for bit.
        class Kept
        {
        public:
            Kept();
            ~Kept();
            Kept(Kept&&) noexcept;
            Kept& operator=(Kept&&) noexcept;
            /// Makes room for kReservedPieces, so that KeepInto of a gather that fits allocates nothing.
            void Reserve();

        private:
            friend class AreaOverlaps;
            bool digested_ = false;
            std::uint64_t digest_ = 0;
            LayerMask mask_ = 0;
            Bounds box_{};
            bool gathered_ = false;
            std::vector<Piece> pieces_;
        };
        /// Of the gather's box, mask and pieces: equal for the same gather. Made when first asked.
        std::uint64_t Digest() const;
        /// Copies the gather (and its digest, if made) into kept. A copy makes room for kReservedPieces
        /// on its first use, and grows later only for a gather that grew this list too.
        void KeepInto(Kept& kept) const;
        /// Whether KeepInto(kept) would find room for this gather's pieces without allocating.
        bool FitsIn(const Kept& kept) const;
        /// Whether this gather has the box, mask and pieces kept, bit for bit (told by the digests first
        /// where both were made): every test that does not ask the world then answers as it did for the
        /// kept one.
        bool Same(const Kept& kept) const;
        /// Whether a test since the gather asked the world (its probe reached out of the box, or the
        /// box was not finite): its answer then depends on more than the gather.
        bool AskedWorld() const { return askedWorld_; }

    private:
        /// A test of a probe (its shape and bounds) as the world's query makes it.
        bool Any(const Piece& probe) const;

        static constexpr std::size_t kReservedPieces = 16;
        const PhysicsWorld* world_ = nullptr;
        LayerMask mask_ = 0;
        Bounds box_{};
        bool gathered_ = false;
        mutable bool askedWorld_ = false;
        mutable bool digested_ = false;
        mutable std::uint64_t digest_ = 0;
        std::vector<Piece> pieces_;
    };

    struct Impl;

private:
    /// Test only: whether pairs no side could hear are left out (they are unless turned off here,
    /// before the first Step, where pairs are made), so that a test can compare the two.
    friend void SetUnheardPairsLeftOut(PhysicsWorld& world, bool leftOut);
    /// Test only: whether a plain step spares Box2D the work that can change nothing in it (its
    /// time-of-impact pass, the solve of kinematic bodies at rest); it does unless turned off here, so
    /// that a test can compare the two.
    friend void SetPlainStepsCut(PhysicsWorld& world, bool cut);
    /// Test only: whether the trigger pairs of one-piece colliders are kept by the world rather than
    /// made Box2D contacts (they are unless turned off here, before the first Step), so that a test can
    /// compare the two.
    friend void SetTriggerPairsKept(PhysicsWorld& world, bool kept);
    /// Test only: observer (null: none) is given each callback raised to a listener, just after it.
    friend void ObserveRaisedEvents(PhysicsWorld& world, ContactListener* observer);

    std::unique_ptr<Impl> impl_;
};

void SetUnheardPairsLeftOut(PhysicsWorld& world, bool leftOut);
void SetPlainStepsCut(PhysicsWorld& world, bool cut);
void SetTriggerPairsKept(PhysicsWorld& world, bool kept);
void ObserveRaisedEvents(PhysicsWorld& world, ContactListener* observer);

}  // namespace dm::engine::physics
