#include "engine/nav/NavWorld.h"

#include "engine/nav/PathRequester.h"
#include "engine/nav/PathSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>

namespace dm::engine::nav
{

NavWorld::NavWorld() : search_(std::make_unique<PathSearch>())
{
    // Room for as many searches a step as a full match of agents asks, and for the portals' links the
    // region fill remembers: neither grows in play.
    pending_.reserve(kReservedRequests);
    answering_.reserve(kReservedRequests);
    floodLinks_.reserve(kReservedLinks);
    lagging_.reserve(kKeptLagging);
}

NavWorld::~NavWorld()
{
    // A requester may outlive its world (an agent whose level went first): it must then never reach
    // back, so its search is dropped here and its destructor has nothing to take out of the queue.
    for (PathRequester* requester : pending_)
    {
        if (requester != nullptr)
        {
            requester->pending_ = false;
        }
    }
}

int NavWorld::AddGridGraph(const GridGraphDef& def, std::string* error)
{
    std::string problem = ValidateGridGraphDef(def);
    if (problem.empty() && graphs_.size() >= kMaxGraphs)
    {
        problem = "already 32 graphs";
    }
    if (problem.empty() &&
        static_cast<std::int64_t>(total_) + std::int64_t{def.width} * def.depth > kMaxFileNodes)
    {
        problem = "more than 4194304 nodes over all graphs";
    }
    if (!problem.empty())
    {
        if (error != nullptr)
        {
            *error = std::move(problem);
        }
        return -1;
    }
    graphs_.emplace_back(def);
    graphs_.back().CalculateAllConnections();
    RebuildOffsets();
    regionsDirty_ = true;
    return static_cast<int>(graphs_.size()) - 1;
}

void NavWorld::ClearGraphs()
{
    graphs_.clear();
    links_.clear();
    queue_.clear();
    queueHead_ = 0;
    queuedUpdates_ = 0;
    regionsDirty_ = false;
    lagging_.clear();
    anyLagging_ = false;
    RebuildOffsets();
}

const GridGraph* NavWorld::Graph(int index) const
{
    return index >= 0 && index < GraphCount() ? &graphs_[static_cast<std::size_t>(index)] : nullptr;
}

GridGraph* NavWorld::MutableGraph(int index)
{
    // Whoever holds a graph may change what the regions are made from, or the regions themselves.
    regionsKnown_ = false;
    anyLagging_ = true;
    ChangedAnything();
    return index >= 0 && index < GraphCount() ? &graphs_[static_cast<std::size_t>(index)] : nullptr;
}

void NavWorld::RebuildOffsets()
{
    regionsKnown_ = false;
    ChangedAnything();
    offsets_.clear();
    total_ = 0;
    for (const GridGraph& g : graphs_)
    {
        offsets_.push_back(total_);
        total_ += static_cast<std::uint32_t>(g.NodeCount());
    }
    // The region fill's copy of its inputs is first taken when a region is read, which may be well into
    // play: its room is made with the graphs.
    floodFlags_.reserve(total_);
    floodConnections_.reserve(total_);
}

NodeRef NavWorld::Node(int graph, int x, int z) const
{
    const GridGraph* g = Graph(graph);
    if (g == nullptr || !g->InRange(x, z))
    {
        return {};
    }
    return NodeRef{offsets_[static_cast<std::size_t>(graph)] + static_cast<std::uint32_t>(g->IndexOf(x, z))};
}

int NavWorld::GraphOf(NodeRef node, int* localIndex) const
{
    if (!node.IsValid() || node.value >= total_)
    {
        return -1;
    }
    const int graph = static_cast<int>(GraphHolding(node.value));
    if (localIndex != nullptr)
    {
        *localIndex = static_cast<int>(node.value - offsets_[static_cast<std::size_t>(graph)]);
    }
    return graph;
}

const GridGraph* NavWorld::GraphAndIndex(NodeRef node, int& localIndex) const
{
    const int graph = GraphOf(node, &localIndex);
    return graph < 0 ? nullptr : &graphs_[static_cast<std::size_t>(graph)];
}

GridGraph* NavWorld::GraphAndIndex(NodeRef node, int& localIndex)
{
    const int graph = GraphOf(node, &localIndex);
    return graph < 0 ? nullptr : &graphs_[static_cast<std::size_t>(graph)];
}

FloatVector2 NavWorld::Position(NodeRef node) const
{
    return FromMm(PositionMm(node));
}

namespace
{

// One field of a node, or the fallback for an invalid or stale ref.
template <typename T, typename Read>
T ReadNode(const NavWorld& world, NodeRef node, T fallback, Read read)
{
    int i = 0;
    const int graph = world.GraphOf(node, &i);
    return graph < 0 ? fallback : read(*world.Graph(graph), i);
}

}  // namespace

Int2 NavWorld::PositionMm(NodeRef node) const
{
    return ReadNode(*this, node, Int2{}, [](const GridGraph& g, int i) { return g.PositionMm(i); });
}

bool NavWorld::IsWalkable(NodeRef node) const
{
    return ReadNode(*this, node, false, [](const GridGraph& g, int i) { return g.Walkable(i); });
}

bool NavWorld::AllWalkable(std::span<const NodeRef> nodes) const
{
    // Paths are checked every step while the graphs change: one pass without a call per node, the
    // graph looked up again only when a node leaves the last one's range.
    // One unsigned compare tells a node of the last graph (the invalid ref lies past every graph).
    const std::uint8_t* flags = nullptr;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    auto walkable = [&](NodeRef node)
    {
        std::uint32_t local = node.value - first;
        if (local >= count)
        {
            if (node.value >= total_)
            {
                return false;
            }
            const std::size_t g = GraphHolding(node.value);
            flags = graphs_[g].FlagBytes().data();
            first = offsets_[g];
            count = static_cast<std::uint32_t>(graphs_[g].NodeCount());
            local = node.value - first;
        }
        return (flags[local] & GridGraph::kWalkableFlag) != 0;
    };
    // Four at a time while they lie in the last graph: only whether all are walkable is asked, so
    // their flags are anded and tested once. A four leaving the graph goes on a node at a time; the
    // first node finds the graph most paths keep to.
    const NodeRef* next = nodes.data();
    const NodeRef* const end = next + nodes.size();
    if (next != end && !walkable(*next++))
    {
        return false;
    }
    while (end - next >= 4)
    {
        const std::uint32_t a = next[0].value - first;
        const std::uint32_t b = next[1].value - first;
        const std::uint32_t c = next[2].value - first;
        const std::uint32_t d = next[3].value - first;
        if (std::max(std::max(a, b), std::max(c, d)) < count)
        {
            if ((flags[a] & flags[b] & flags[c] & flags[d] & GridGraph::kWalkableFlag) == 0)
            {
                return false;
            }
            next += 4;
            continue;
        }
        if (!walkable(*next++))
        {
            return false;
        }
    }
    for (; next != end; ++next)
    {
        if (!walkable(*next))
        {
            return false;
        }
    }
    return true;
}

std::uint8_t NavWorld::Tag(NodeRef node) const
{
    return ReadNode(*this, node, std::uint8_t{0}, [](const GridGraph& g, int i) { return g.Tag(i); });
}

std::uint32_t NavWorld::Penalty(NodeRef node) const
{
    return ReadNode(*this, node, std::uint32_t{0}, [](const GridGraph& g, int i) { return g.Penalty(i); });
}

std::uint32_t NavWorld::Region(NodeRef node)
{
    RefreshRegions();
    return StoredRegion(node);
}

std::uint32_t NavWorld::StoredRegion(NodeRef node) const
{
    return ReadNode(*this, node, std::uint32_t{0}, [](const GridGraph& g, int i) { return g.Region(i); });
}

std::uint8_t NavWorld::Connections(NodeRef node) const
{
    return ReadNode(*this, node, std::uint8_t{0}, [](const GridGraph& g, int i) { return g.Connections(i); });
}

bool NavWorld::HasAllEightConnections(NodeRef node) const
{
    return ReadNode(*this, node, false,
                    [](const GridGraph& g, int i) { return g.HasAllEightConnections(i); });
}

void NavWorld::SetWalkable(NodeRef node, bool walkable)
{
    int i = 0;
    if (GridGraph* g = GraphAndIndex(node, i))
    {
        if (g->Walkable(i) != walkable)
        {
            Lagging(node);
        }
        g->SetWalkable(i, walkable);
        regionsDirty_ = true;
        ChangedCell(node, 0);
    }
}

void NavWorld::SetTag(NodeRef node, std::uint8_t tag)
{
    int i = 0;
    if (GridGraph* g = GraphAndIndex(node, i))
    {
        g->SetTag(i, tag);
        ChangedCell(node, 0);
    }
}

void NavWorld::SetPenalty(NodeRef node, std::uint32_t penalty)
{
    int i = 0;
    if (GridGraph* g = GraphAndIndex(node, i))
    {
        g->SetPenalty(i, penalty);
        ChangedCell(node, 0);
    }
}

void NavWorld::RecalculateCell(NodeRef node)
{
    int i = 0;
    if (GridGraph* g = GraphAndIndex(node, i))
    {
        const int x = g->XOf(i);
        const int z = g->ZOf(i);
        g->CalculateConnections(x - 1, z - 1, x + 1, z + 1);
        std::erase(lagging_, node);
        regionsDirty_ = true;
        ChangedCell(node, 1);
    }
}

void NavWorld::QueueGraphUpdate(GraphUpdate update)
{
    queue_.push_back(QueueEntry{std::move(update), {}});
    ++queuedUpdates_;
}

void NavWorld::QueueWorkItem(std::function<void(NavWorld&)> item)
{
    if (item)
    {
        queue_.push_back(QueueEntry{std::nullopt, std::move(item)});
    }
}

void NavWorld::FlushWork()
{
    while (queueHead_ < queue_.size())
    {
        QueueEntry& entry = queue_[queueHead_++];
        if (entry.update)
        {
            // Read in place: an update runs no caller's code, so nothing can queue meanwhile.
            --queuedUpdates_;
            regionsDirty_ |= ApplyUpdate(*entry.update);
        }
        else
        {
            // Moved out first: a work item may queue more, which can move the entries.
            const std::function<void(NavWorld&)> work = std::move(entry.work);
            work(*this);
            regionsDirty_ = true;
        }
    }
    queue_.clear();
    queueHead_ = 0;
}

void NavWorld::RefreshRegions()
{
    if (regionsDirty_)
    {
        FloodFill();
    }
}

void NavWorld::Update()
{
    FlushWork();
    answering_.swap(pending_);
    for (std::size_t i = 0; i < answering_.size(); ++i)
    {
        PathRequester* requester = answering_[i];
        if (requester != nullptr)
        {
            answering_[i] = nullptr;
            requester->Answer();
        }
    }
    answering_.clear();
}

void NavWorld::Enqueue(PathRequester* requester)
{
    pending_.push_back(requester);
}

void NavWorld::Dequeue(PathRequester* requester)
{
    std::replace(pending_.begin(), pending_.end(), requester, static_cast<PathRequester*>(nullptr));
    std::replace(answering_.begin(), answering_.end(), requester, static_cast<PathRequester*>(nullptr));
    std::erase(pending_, nullptr);
}

bool NavWorld::AddLink(NodeRef from, NodeRef to, std::uint32_t cost)
{
    int i = 0;
    GridGraph* g = GraphAndIndex(from, i);
    if (g == nullptr || GraphOf(to) < 0 || from == to)
    {
        return false;
    }
    std::vector<NodeLink>& links = links_[from.value];
    const auto it = std::find_if(links.begin(), links.end(), [to](const NodeLink& l) { return l.to == to; });
    if (it != links.end())
    {
        it->cost = cost;
    }
    else
    {
        links.push_back({to, cost});
    }
    g->SetHasLinks(i, true);
    regionsDirty_ = true;
    ChangedAnything();
    return true;
}

bool NavWorld::RemoveLink(NodeRef from, NodeRef to)
{
    const auto found = links_.find(from.value);
    if (found == links_.end())
    {
        return false;
    }
    const std::size_t removed = std::erase_if(found->second, [to](const NodeLink& l) { return l.to == to; });
    if (found->second.empty())
    {
        links_.erase(found);
        int i = 0;
        if (GridGraph* g = GraphAndIndex(from, i))
        {
            g->SetHasLinks(i, false);
        }
    }
    regionsDirty_ |= removed > 0;
    if (removed > 0)
    {
        ChangedAnything();
    }
    return removed > 0;
}

void NavWorld::RemoveAllLinks(NodeRef node)
{
    // In place, keeping emptied lists: portals are relinked every step, and a list kept is one not
    // allocated again (the lists are only ever read link by link).
    bool removed = false;
    for (auto& [from, links] : links_)
    {
        const std::size_t before = links.size();
        if (from == node.value)
        {
            links.clear();
        }
        else
        {
            std::erase_if(links, [node](const NodeLink& l) { return l.to == node; });
        }
        if (links.size() == before)
        {
            continue;
        }
        removed = true;
        int i = 0;
        if (GridGraph* g = links.empty() ? GraphAndIndex(NodeRef{from}, i) : nullptr)
        {
            g->SetHasLinks(i, false);
        }
    }
    regionsDirty_ |= removed;
    if (removed)
    {
        ChangedAnything();
    }
}

bool NavWorld::HasConnection(NodeRef from, NodeRef to) const
{
    int fi = 0;
    int ti = 0;
    const int fg = GraphOf(from, &fi);
    const int tg = GraphOf(to, &ti);
    if (fg < 0 || tg < 0)
    {
        return false;
    }
    if (fg == tg)
    {
        const GridGraph& g = graphs_[static_cast<std::size_t>(fg)];
        for (int d = 0; d < 8; ++d)
        {
            if ((g.Connections(fi) & (1u << d)) != 0 &&
                g.IndexOf(g.XOf(fi) + kNeighbourDx[d], g.ZOf(fi) + kNeighbourDz[d]) == ti)
            {
                return true;
            }
        }
    }
    const std::span<const NodeLink> links = LinksOf(from);
    return std::any_of(links.begin(), links.end(), [to](const NodeLink& l) { return l.to == to; });
}

std::span<const NodeLink> NavWorld::LinksOf(NodeRef node) const
{
    const auto it = links_.find(node.value);
    return it == links_.end() ? std::span<const NodeLink>{} : std::span<const NodeLink>(it->second);
}

std::size_t NavWorld::LinkCount() const
{
    std::size_t n = 0;
    for (const auto& [from, links] : links_)
    {
        n += links.size();
    }
    return n;
}

bool NavWorld::SameFloodInputs()
{
    bool same = regionsKnown_ && floodFlags_.size() == total_;
    floodFlags_.resize(total_);
    floodConnections_.resize(total_);
    for (std::size_t gi = 0; gi < graphs_.size(); ++gi)
    {
        const GridGraph& g = graphs_[gi];
        const std::size_t base = offsets_[gi];
        for (const auto& [now, kept] : {std::pair{g.FlagBytes(), floodFlags_.data() + base},
                                        std::pair{g.ConnectionBytes(), floodConnections_.data() + base}})
        {
            if (!same || std::memcmp(now.data(), kept, now.size()) != 0)
            {
                same = false;
                std::memcpy(kept, now.data(), now.size());
            }
        }
    }
    std::size_t n = 0;
    for (const auto& [from, links] : links_)
    {
        for (const NodeLink& l : links)
        {
            const std::pair<std::uint32_t, std::uint32_t> link{from, l.to.value};
            if (n < floodLinks_.size() && floodLinks_[n] == link)
            {
                ++n;
                continue;
            }
            same = false;
            floodLinks_.resize(n);
            floodLinks_.push_back(link);
            ++n;
        }
    }
    if (n != floodLinks_.size())
    {
        same = false;
        floodLinks_.resize(n);
    }
    return same;
}

void NavWorld::FloodFill()
{
    failedSinceFill_ = false;
    // The regions are a function of the flags, connections and links alone.
    if (SameFloodInputs())
    {
        regionsDirty_ = false;
        return;
    }
    // Union-find over every connection either way, then regions numbered by their lowest node.
    std::vector<std::uint32_t>& parent = unionScratch_;
    parent.resize(total_);
    std::iota(parent.begin(), parent.end(), std::uint32_t{0});
    auto find = [&parent](std::uint32_t v)
    {
        while (parent[v] != v)
        {
            parent[v] = parent[parent[v]];
            v = parent[v];
        }
        return v;
    };
    auto unite = [&](std::uint32_t a, std::uint32_t b)
    {
        a = find(a);
        b = find(b);
        if (a != b)
        {
            parent[std::max(a, b)] = std::min(a, b);
        }
    };
    for (std::size_t gi = 0; gi < graphs_.size(); ++gi)
    {
        const GridGraph& g = graphs_[gi];
        const std::uint32_t base = offsets_[gi];
        // A connection only points at a neighbour inside the grid: its index is one step away.
        std::array<int, 8> step{};
        for (std::size_t d = 0; d < step.size(); ++d)
        {
            step[d] = kNeighbourDx[d] + kNeighbourDz[d] * g.Width();
        }
        const int count = g.NodeCount();
        const int w = g.Width();
        for (int i = 0; i < count; ++i)
        {
            const std::uint8_t bits = g.Connections(i);
            if (bits == 0 || !g.Walkable(i))
            {
                continue;
            }
            unsigned rest = bits;
            // A diagonal up the grid joins no more than the step up and the step aside from there do
            // (each united on its own, that aside by whichever of its two ends comes first).
            if ((bits & 4u) != 0 && g.Walkable(i + w))
            {
                const std::uint8_t above = g.Connections(i + w);
                rest &= ~((above & 2u) != 0 ? 1u << 5 : 0u) & ~((above & 8u) != 0 ? 1u << 6 : 0u);
            }
            // The node's root, found once: each union leaves the lower root the root of both.
            std::uint32_t root = NodeRef::kInvalid;
            for (; rest != 0; rest &= rest - 1)
            {
                const int d = std::countr_zero(rest);
                const int n = i + step[static_cast<std::size_t>(d)];
                // An earlier node whose own connection points back has united the pair already.
                if (!g.Walkable(n) ||
                    (n < i &&
                     (g.Connections(n) & (1u << kOppositeDirection[static_cast<std::size_t>(d)])) != 0))
                {
                    continue;
                }
                if (root == NodeRef::kInvalid)
                {
                    root = find(base + static_cast<std::uint32_t>(i));
                }
                const std::uint32_t other = find(base + static_cast<std::uint32_t>(n));
                if (other != root)
                {
                    parent[std::max(root, other)] = std::min(root, other);
                    root = std::min(root, other);
                }
            }
        }
    }
    for (const auto& [from, links] : links_)
    {
        for (const NodeLink& l : links)
        {
            if (IsWalkable(NodeRef{from}) && IsWalkable(l.to))
            {
                unite(from, l.to.value);
            }
        }
    }
    // Every union links the higher root under the lower, so a set's root is its lowest node, met
    // first in node order, and each node's parent is below it: in node order, a parent's parent is
    // already the root.
    std::vector<std::uint32_t>& regionOfRoot = regionScratch_;
    regionOfRoot.resize(total_);
    std::uint32_t next = 1;
    for (std::size_t gi = 0; gi < graphs_.size(); ++gi)
    {
        GridGraph& g = graphs_[gi];
        const std::uint32_t base = offsets_[gi];
        const int count = g.NodeCount();
        for (int i = 0; i < count; ++i)
        {
            if (!g.Walkable(i))
            {
                g.SetRegion(i, 0);
                continue;
            }
            const std::uint32_t v = base + static_cast<std::uint32_t>(i);
            if (parent[v] == v)
            {
                regionOfRoot[v] = next++;
            }
            else
            {
                parent[v] = parent[parent[v]];
            }
            g.SetRegion(i, regionOfRoot[parent[v]]);
        }
    }
    regionsDirty_ = false;
    regionsKnown_ = true;
}

namespace
{

// Whether the constraint lets a node of the graph be returned (its distance aside).
bool Allowed(const GridGraph& g, int i, const NearestConstraint& c)
{
    return (!c.walkableOnly || g.Walkable(i)) && (c.tags & (TagMask{1} << g.Tag(i))) != 0;
}

// The nearest node of one graph around the point's (clamped) cell (cx, cz), itself not allowed: rings
// of cells outwards, until no closer node can lie further out. A node of ring r is at least (r - 1/2)
// node sizes away. Kept apart from the first cell's test, which answers most calls. The found node's
// centre goes to at.
[[gnu::noinline]] int NearestInRings(const GridGraph& g, Int2 p, const NearestConstraint& c,
                                     std::int64_t limitSq, std::int64_t& bestSq, int cx, int cz, Int2& at)
{
    const std::int64_t size = g.NodeSizeMm();
    const int maxRing = std::max(g.Width(), g.Depth());
    int best = -1;
    auto consider = [&](int x, int z)
    {
        if (!g.InRange(x, z))
        {
            return;
        }
        const int i = g.IndexOf(x, z);
        if (!Allowed(g, i, c))
        {
            return;
        }
        const Int2 centre = g.PositionMm(x, z);
        const std::int64_t d = DistanceSquared(p, centre);
        if (d <= limitSq && d < bestSq)
        {
            bestSq = d;
            best = i;
            at = centre;
        }
    };
    for (int r = 1; r <= maxRing; ++r)
    {
        const std::int64_t lower = r * size - size / 2;
        if (lower * lower > bestSq || lower * lower > limitSq)
        {
            break;
        }
        for (int x = cx - r; x <= cx + r; ++x)
        {
            consider(x, cz - r);
        }
        for (int z = cz - r + 1; z <= cz + r - 1; ++z)
        {
            consider(cx - r, z);
            consider(cx + r, z);
        }
        for (int x = cx - r; x <= cx + r; ++x)
        {
            consider(x, cz + r);
        }
    }
    return best;
}

// The nearest node of one graph, -1 when none is closer than bestSq within the limit, its centre in at
// (from the cell, where its index would be divided again). The clamped cell's centre is the graph's
// nearest (ties to it): when it may be returned at all, no other can do better.
int NearestInGraph(const GridGraph& g, Int2 p, const NearestConstraint& c, std::int64_t limitSq,
                   std::int64_t& bestSq, Int2& at)
{
    int cx = 0;
    int cz = 0;
    g.ClampedCellOf(p, cx, cz);
    const int i = g.IndexOf(cx, cz);
    if (!Allowed(g, i, c))
    {
        return NearestInRings(g, p, c, limitSq, bestSq, cx, cz, at);
    }
    const Int2 centre = g.PositionMm(cx, cz);
    const std::int64_t d = DistanceSquared(p, centre);
    if (d <= limitSq && d < bestSq)
    {
        bestSq = d;
        at = centre;
        return i;
    }
    return -1;
}

}  // namespace

NearestNode NavWorld::GetNearest(FloatVector2 point, const NearestConstraint& constraint) const
{
    NearestNode result;
    if (!IsUsablePoint(point) || !(constraint.maxDistance >= 0.0f))
    {
        return result;
    }
    // 3e6 units squared in mm still fits 64 bits; farther than any two usable points lie apart.
    const double limit =
        std::min(static_cast<double>(constraint.maxDistance), 3.0e6) * static_cast<double>(kMmPerUnit);
    const std::int64_t limitSq = static_cast<std::int64_t>(limit * limit);
    const Int2 p = ToMm(point);
    std::int64_t bestSq = std::numeric_limits<std::int64_t>::max();
    for (std::size_t gi = 0; gi < graphs_.size(); ++gi)
    {
        if ((constraint.graphMask & MaskOf(static_cast<int>(gi))) == 0)
        {
            continue;
        }
        Int2 at{};
        const int i = NearestInGraph(graphs_[gi], p, constraint, limitSq, bestSq, at);
        if (i >= 0)
        {
            result.node = NodeRef{offsets_[gi] + static_cast<std::uint32_t>(i)};
            result.position = FromMm(at);  // Position(i)
        }
    }
    if (result.node)
    {
        result.distanceSquaredMm = bestSq;
    }
    return result;
}

void NavWorld::Search(const PathQuery& query, Path& out)
{
    // A region joins every node a search could walk through, so regions only ever answer "cannot be
    // reached" sooner. While they are stale (a moving obstacle changes the graph every step, and a
    // fill costs about what a search across the arena does) the search finds that out by itself;
    // one that found nothing fills them for the searches after it. A failure told within a few
    // expansions is cheaper than the fill: only a second one with nothing changed since the first (as
    // a bot asking again for a walled-off end would make) fills them, as they may then stay.
    const bool regionsCurrent = !regionsDirty_;
    search_->Run(*this, query, out, regionsCurrent);
    if (!regionsCurrent && out.error == PathError::Unreachable)
    {
        if (search_->EndedSoon() && !(failedSinceFill_ && failedAt_ == changeSerial_))
        {
            failedSinceFill_ = true;
            failedAt_ = changeSerial_;
            return;
        }
        RefreshRegions();
    }
}

std::vector<std::uint8_t> NavWorld::SaveGraphs() const
{
    return EncodeNavGraphs(graphs_);
}

std::optional<NavFileError> NavWorld::LoadGraphs(std::span<const std::uint8_t> bytes)
{
    std::vector<GridGraph> loaded;
    if (auto error = DecodeNavGraphs(bytes, loaded))
    {
        return error;
    }
    graphs_ = std::move(loaded);
    links_.clear();
    lagging_.clear();
    anyLagging_ = false;  // the decoder calculates every graph's connections
    RebuildOffsets();
    FloodFill();
    return std::nullopt;
}

void NavWorld::Changed(int graph, int xMin, int zMin, int xMax, int zMax)
{
    ++changeSerial_;
    changes_[changeSerial_ % kKeptChanges] = {changeSerial_, graph, xMin, zMin, xMax, zMax};
}

void NavWorld::ChangedCell(NodeRef node, int reach)
{
    int i = 0;
    const int graph = GraphOf(node, &i);
    const GridGraph& g = graphs_[static_cast<std::size_t>(graph)];
    const int x = g.XOf(i);
    const int z = g.ZOf(i);
    Changed(graph, x - reach, z - reach, x + reach, z + reach);
}

bool NavWorld::ChangedSince(std::uint64_t serial, int graph, int xMin, int zMin, int xMax, int zMax) const
{
    if (serial >= changeSerial_)
    {
        return false;
    }
    if (changeSerial_ - serial > kKeptChanges)
    {
        return true;
    }
    for (std::uint64_t n = serial + 1; n <= changeSerial_; ++n)
    {
        const Change& c = changes_[n % kKeptChanges];
        if (c.graph < 0 ||
            (c.graph == graph && c.xMin <= xMax && xMin <= c.xMax && c.zMin <= zMax && zMin <= c.zMax))
        {
            return true;
        }
    }
    return false;
}

std::uint64_t NavWorld::StateHash() const
{
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (const GridGraph& g : graphs_)
    {
        mix(g.StateHash());
    }
    for (const auto& [from, links] : links_)
    {
        for (const NodeLink& l : links)
        {
            mix(from);
            mix(l.to.value);
            mix(l.cost);
        }
    }
    return h;
}

}  // namespace dm::engine::nav
