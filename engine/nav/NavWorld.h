#pragma once

#include "engine/nav/GridGraph.h"
#include "engine/nav/NavGraphFile.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/Path.h"
#include "engine/nav/RescanMemo.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dm::engine::physics
{
class PhysicsWorld;
}

namespace dm::engine::nav
{

class PathRequester;
class PathSearch;

/// A change to the nodes inside some bounds, queued and applied when the graphs may change.
struct GraphUpdate
{
    /// The nodes whose centres lie inside (edges included) are touched.
    NavBounds bounds{};
    /// A convex polygon: when given, its bounding box replaces bounds and the three settings below
    /// touch only the nodes inside it (the physics re-check still covers the whole box).
    std::vector<FloatVector2> shape;
    /// Re-reads walkability from the physics world (penalties back to 0, tags kept).
    bool updatePhysics = true;
    std::optional<bool> setWalkable;
    /// Tags above 31 are ignored.
    std::optional<std::uint8_t> setTag;
    /// Added to the node penalty, saturating.
    std::uint32_t addPenalty = 0;
    GraphMask graphMask = kAllGraphs;
};

/// Which nodes a nearest-node search may return.
struct NearestConstraint
{
    bool walkableOnly = true;
    GraphMask graphMask = kAllGraphs;
    TagMask tags = kAllTags;
    /// In units; nodes farther away are not returned.
    float maxDistance = std::numeric_limits<float>::infinity();
};

struct NearestNode
{
    NodeRef node;
    FloatVector2 position{};
    /// Squared distance from the query point, in square millimetres.
    std::int64_t distanceSquaredMm = 0;

    explicit operator bool() const { return node.IsValid(); }
};

/// A one-way custom connection.
struct NodeLink
{
    NodeRef to;
    std::uint32_t cost = 0;
};

/// One A* search: points in the graph plane of the graphs it may use.
struct PathQuery
{
    FloatVector2 start{};
    FloatVector2 end{};
    GraphMask graphMask = kAllGraphs;
    /// Nodes whose tag is not in the mask are never entered (nor chosen as start or end).
    TagMask traversableTags = kAllTags;
    /// Added to the cost of entering a node with that tag.
    std::array<std::uint32_t, kTagCount> tagPenalties{};
};

/// The path-finding service: grid graphs (the first is the main one; further graphs, such as one per
/// moving floor in that floor's own frame, follow), custom connections between nodes, connected
/// regions, a queue of graph updates and work items, nearest-node search and A* searches.
///
/// Main thread only. A PathRequester that outlives its world loses its unanswered search and may
/// then only be destroyed. Graph updates and work items run in the order they were queued, at
/// FlushWork or Update; the regions they may have changed are recomputed when next read (Region or a
/// search). Searches queued through PathRequester are answered at the next Update.
class NavWorld
{
public:
    NavWorld();
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    /// The index of the new graph (its mask is 1 << index), or -1 with the reason in error for a bad
    /// definition or when 32 graphs exist.
    int AddGridGraph(const GridGraphDef& def, std::string* error = nullptr);
    /// Drops every graph, link and queued work; searches still queued then fail.
    void ClearGraphs();
    int GraphCount() const { return static_cast<int>(graphs_.size()); }
    /// Null for an index out of range.
    const GridGraph* Graph(int index) const;
    GridGraph* MutableGraph(int index);
    static constexpr GraphMask MaskOf(int graphIndex) { return GraphMask{1} << graphIndex; }
    int TotalNodeCount() const { return static_cast<int>(total_); }

    /// The node of a cell, invalid out of range.
    NodeRef Node(int graph, int x, int z) const;
    /// The graph of a node and its index in that graph; -1 for an invalid or stale ref.
    int GraphOf(NodeRef node, int* localIndex = nullptr) const;
    FloatVector2 Position(NodeRef node) const;
    Int2 PositionMm(NodeRef node) const;
    bool IsWalkable(NodeRef node) const;
    /// Whether every node is walkable (an invalid or stale ref is not); true for none.
    bool AllWalkable(std::span<const NodeRef> nodes) const;
    std::uint8_t Tag(NodeRef node) const;
    std::uint32_t Penalty(NodeRef node) const;
    /// Recomputes the regions first when a change since the last fill may have moved them.
    std::uint32_t Region(NodeRef node);
    std::uint8_t Connections(NodeRef node) const;
    bool HasAllEightConnections(NodeRef node) const;
    /// Setters change one node and nothing else: recalculate its cell (RecalculateCell) afterwards.
    /// Stale refs are ignored.
    void SetWalkable(NodeRef node, bool walkable);
    void SetTag(NodeRef node, std::uint8_t tag);
    void SetPenalty(NodeRef node, std::uint32_t penalty);
    /// The grid connections of the node's cell and of its eight neighbours, anew.
    void RecalculateCell(NodeRef node);

    /// The physics world that graph updates re-check against; not owned, may be null (the re-check
    /// is then skipped).
    void SetPhysics(const physics::PhysicsWorld* physics) { physics_ = physics; }
    /// Every graph anew from the physics world by its scan settings; drops the custom links.
    void Scan(const physics::PhysicsWorld& physics);

    void QueueGraphUpdate(GraphUpdate update);
    void QueueWorkItem(std::function<void(NavWorld&)> item);
    bool IsAnyGraphUpdateQueued() const { return queuedUpdates_ > 0; }
    bool IsAnyWorkQueued() const { return queueHead_ < queue_.size(); }
    /// Runs the queued updates and work items now, in order (items queued meanwhile run too).
    void FlushWork();
    /// Once a frame: FlushWork, then answers the searches queued before this call, in the order
    /// they were queued. Searches queued by their callbacks wait for the next Update.
    void Update();

    /// Adds (or re-costs) a one-way connection; refused for stale refs or a node to itself.
    bool AddLink(NodeRef from, NodeRef to, std::uint32_t cost);
    bool RemoveLink(NodeRef from, NodeRef to);
    /// Every custom connection from or to the node.
    void RemoveAllLinks(NodeRef node);
    /// A grid or custom connection from one node to the other.
    bool HasConnection(NodeRef from, NodeRef to) const;
    /// The node's custom connections, in the order they were made.
    std::span<const NodeLink> LinksOf(NodeRef node) const;
    std::size_t LinkCount() const;

    /// Numbers the connected walkable areas (grid and custom connections, either direction) from 1;
    /// unwalkable nodes get 0. Needed only after changing a graph through MutableGraph.
    void FloodFill();

    /// The nearest node under the constraint over every allowed graph; ties keep the earlier graph.
    NearestNode GetNearest(FloatVector2 point, const NearestConstraint& constraint = {}) const;
    /// How far a search's start and end points may be from their nodes (units, default 100).
    void SetMaxNearestNodeDistance(float distance) { maxNearestNodeDistance_ = distance; }
    float MaxNearestNodeDistance() const { return maxNearestNodeDistance_; }

    /// One A* search now, into out (buffers reused). The waypoints are unmodified.
    void Search(const PathQuery& query, Path& out);

    /// Every graph (definitions and node fields, not the links) in the baked format.
    std::vector<std::uint8_t> SaveGraphs() const;
    /// Replaces every graph with those of a baked file and drops the links; on an error nothing
    /// changes.
    std::optional<NavFileError> LoadGraphs(std::span<const std::uint8_t> bytes);

    /// Changes with every graph, node field and link (regions excluded).
    std::uint64_t StateHash() const;

    /// Counts up with every change to a node field (regions excluded), a link or the graphs' layout,
    /// for a caller that remembers what it last read.
    std::uint64_t ChangeSerial() const { return changeSerial_; }
    /// Whether a change after the serial may have touched a cell of the graph inside the rectangle
    /// (ends included), any link or the layout. True as well when too many changes came since to tell.
    bool ChangedSince(std::uint64_t serial, int graph, int xMin, int zMin, int xMax, int zMax) const;

private:
    friend class PathRequester;
    friend class PathSearch;

    struct QueueEntry
    {
        std::optional<GraphUpdate> update;
        std::function<void(NavWorld&)> work;
    };

    // The last graph whose first node is at or before a node below total_ (the first starts at 0;
    // there are few).
    std::size_t GraphHolding(std::uint32_t node) const
    {
        std::size_t g = offsets_.size() - 1;
        while (offsets_[g] > node)
        {
            --g;
        }
        return g;
    }
    GridGraph* GraphAndIndex(NodeRef node, int& localIndex);
    const GridGraph* GraphAndIndex(NodeRef node, int& localIndex) const;
    void RebuildOffsets();
    bool ApplyUpdate(const GraphUpdate& update);
    // A physics re-check of a graph's cells that changes and records only what it finds different;
    // whether the regions may have changed.
    bool Rescan(int graph, int xMin, int zMin, int xMax, int zMax);
    void Enqueue(PathRequester* requester);
    // Moving obstacles change the graphs every step while searches come a few times a second: the
    // regions are filled when read (or after a search that found no way), not after each change.
    void RefreshRegions();
    std::uint32_t StoredRegion(NodeRef node) const;
    void Dequeue(PathRequester* requester);

    // The last changes, each a rectangle of one graph's cells (graph -1: links, layout or anything).
    struct Change
    {
        std::uint64_t serial = 0;
        int graph = -1;
        int xMin = 0;
        int zMin = 0;
        int xMax = 0;
        int zMax = 0;
    };
    void Changed(int graph, int xMin, int zMin, int xMax, int zMax);
    void ChangedAnything()
    {
        ++layoutSerial_;
        Changed(-1, 0, 0, 0, 0);
    }
    // Counts the changes to links, the graphs' layout or a graph handed out: a search keeps what it
    // reads of the links while it stays.
    std::uint64_t layoutSerial_ = 0;
    // A rescan that finds the cells as they were changes nothing, so needs no connections recalculated
    // and no change recorded, as long as every connection around it already follows the walkability:
    // not so near a cell a setter changed without recalculating it yet, nor after a graph was handed
    // out. Past kKeptLagging such cells every rescan recalculates, until a whole scan.
    void Lagging(NodeRef node);
    bool NodeIn(NodeRef node, int graph, int xMin, int zMin, int xMax, int zMax) const;
    // Drops the lagging cells of the rectangle: their own and their neighbours' connections were just
    // recalculated.
    void CaughtUp(int graph, int xMin, int zMin, int xMax, int zMax);
    bool LaggingNear(int graph, int xMin, int zMin, int xMax, int zMax) const;
    static constexpr std::size_t kKeptLagging = 16;
    std::vector<NodeRef> lagging_;
    bool anyLagging_ = false;
    // The cells within reach of a valid node.
    void ChangedCell(NodeRef node, int reach);
    static constexpr std::size_t kKeptChanges = 32;
    std::array<Change, kKeptChanges> changes_{};
    std::uint64_t changeSerial_ = 0;

    std::vector<GridGraph> graphs_;
    std::vector<std::uint32_t> offsets_;
    std::uint32_t total_ = 0;
    std::map<std::uint32_t, std::vector<NodeLink>> links_;
    // In order from queueHead_; emptied (its capacity kept) once all ran, so a step's few entries
    // allocate nothing.
    std::vector<QueueEntry> queue_;
    std::size_t queueHead_ = 0;
    int queuedUpdates_ = 0;
    bool regionsDirty_ = false;
    // A search failed soon with the regions stale since they were last filled, at that change serial.
    bool failedSinceFill_ = false;
    std::uint64_t failedAt_ = 0;
    const physics::PhysicsWorld* physics_ = nullptr;
    float maxNearestNodeDistance_ = 100.0f;
    std::unique_ptr<PathSearch> search_;
    static constexpr std::size_t kReservedRequests = 32;
    static constexpr std::size_t kReservedLinks = 64;
    std::vector<PathRequester*> pending_;
    std::vector<PathRequester*> answering_;
    // The colliders of the rectangle being re-checked, gathered once for its cells (its lists keep
    // their room).
    GridGraph::ScanArea scanArea_;
    // What the recent rescans found, for those that meet the very same pieces again.
    RescanMemo rescanMemo_;
    std::vector<std::uint32_t> unionScratch_;
    std::vector<std::uint32_t> regionScratch_;
    // What the last FloodFill read (node flags and connections, links by their ends): the moving
    // objects queue updates and portal relinks every step that mostly leave the regions as they were.
    bool SameFloodInputs();
    bool regionsKnown_ = false;
    std::vector<std::uint8_t> floodFlags_;
    std::vector<std::uint8_t> floodConnections_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> floodLinks_;
};

}  // namespace dm::engine::nav
