/*
 * Searches the grid graphs and their custom links with A* on integer costs. Run is the way in: it
 * checks the query, snaps both points to nodes, calls Prepare and PrepareShortcuts, expands nodes
 * from an open list and follows the parents back to build the path. Links that cost less than
 * their length would make a plain distance estimate too high, so FindShortcuts collects them and
 * PrepareShortcuts turns them into legs towards the target. Node states, open list and shortcut
 * tables are members reused between searches, so one object runs one search at a time.
 */
#include "engine/nav/PathSearch.h"

#include "engine/nav/NavWorld.h"
#include "engine/nav/Path.h"

#include <algorithm>
#include <array>
#include <bit>

namespace dm::engine::nav
{

namespace
{

constexpr std::size_t kMaxShortcuts = 32;
constexpr std::uint64_t kInfinite = ~std::uint64_t{0};

// The nodes of one graph: [first, end) over all graphs.
struct GraphSpan
{
    const GridGraph* graph = nullptr;
    std::uint32_t first = 0;
    std::uint32_t end = 0;

    bool Holds(std::uint32_t node) const { return node >= first && node < end; }
    // For a valid node of the world.
    static GraphSpan Of(const NavWorld& world, std::uint32_t node)
    {
        int local = 0;
        const GridGraph* g = world.Graph(world.GraphOf(NodeRef{node}, &local));
        const std::uint32_t first = node - static_cast<std::uint32_t>(local);
        return {g, first, first + static_cast<std::uint32_t>(g->NodeCount())};
    }
};

}  // namespace

// Makes every node count as unvisited without writing to it: a state belongs to the current search
// only if its stamp equals currentStamp_.
void PathSearch::Prepare(std::uint32_t totalNodes)
{
    if (nodes_.size() != totalNodes)
    {
        nodes_.assign(totalNodes, NodeState{0, NodeRef::kInvalid, 0});
        currentStamp_ = 0;
        // A search's open list seldom holds more entries than there are nodes: a longer search than
        // any before does not grow it in play.
        heap_.reserve(totalNodes);
        shortcuts_.reserve(kMaxShortcuts);
        legs_.reserve(kMaxShortcuts + 1);
        shortcutToTarget_.reserve(2 * kMaxShortcuts);
        shortcutPaths_.reserve(4 * kMaxShortcuts * kMaxShortcuts);
        chain_.reserve(kReservedPathLength);
    }
    // When the stamp wraps round to 0, a state left from long ago could carry a number about to be
    // used again and pass for visited. All stamps are cleared and counting restarts at 1, as 0
    // stands for never reached.
    if (++currentStamp_ == 0)
    {
        for (NodeState& n : nodes_)
        {
            n.stamp = 0;
        }
        currentStamp_ = 1;
    }
    heap_.clear();
    topHeld_ = false;
}

// Floods backwards from the end over connections that lead in, to see whether a small pocket
// encloses it. True proves that the start cannot reach the end; false only means that this was not
// shown, as the flood gives up beyond kMaxWalledOff nodes. Walkability, tags and the graph mask
// are ignored, which can find too many ways in but never too few.
bool PathSearch::EndWalledOff(const NavWorld& world, std::uint32_t start, std::uint32_t end)
{
    if (start == end)
    {
        return false;
    }
    const GraphSpan span = GraphSpan::Of(world, end);
    const GridGraph& graph = *span.graph;
    const int width = graph.Width();
    // -1 matches no local index, so a start in another graph can only come in by a custom link.
    const int startLocal = span.Holds(start) ? static_cast<int>(start - span.first) : -1;
    const int endLocal = static_cast<int>(end - span.first);
    const int endZ = endLocal / width;
    const int endX = endLocal - endZ * width;
    // Only for cells off the border, as the neighbour indexes below are not range-checked.
    if (endX > 0 && endZ > 0 && endX < width - 1 && endZ < graph.Depth() - 1)
    {
        // Most ends lie in the open, where all eight neighbours step in: more than may be marked.
        unsigned incoming = 0;
        for (std::size_t d = 0; d < 8; ++d)
        {
            const int from = endLocal + kNeighbourDx[d] + kNeighbourDz[d] * width;
            incoming |= ((graph.Connections(from) >> kOppositeDirection[d]) & 1u) << d;
        }
        static_assert(kMaxWalledOff <= 8);
        // The end and its eight neighbours make nine nodes, more than the array holds, so the
        // flood would return false anyway.
        if (incoming == 0xFFu)
        {
            return false;
        }
    }
    // Local indexes; so few that a look through them costs less than marks in the node states.
    std::array<int, kMaxWalledOff> marked{};
    marked[0] = endLocal;
    std::size_t count = 1;
    auto isMarked = [&](int local)
    {
        return std::find(marked.begin(), marked.begin() + static_cast<std::ptrdiff_t>(count), local) !=
               marked.begin() + static_cast<std::ptrdiff_t>(count);
    };
    // The array is both queue and visited set: entries before next are done, those from next up to
    // count still wait.
    for (std::size_t next = 0; next < count; ++next)
    {
        const int local = marked[next];
        const int z = local / width;
        const int x = local - z * width;
        for (std::size_t d = 0; d < 8; ++d)
        {
            if (!graph.InRange(x + kNeighbourDx[d], z + kNeighbourDz[d]))
            {
                continue;
            }
            const int from = local + kNeighbourDx[d] + kNeighbourDz[d] * width;
            if ((graph.Connections(from) & (1u << kOppositeDirection[d])) == 0 || isMarked(from))
            {
                continue;
            }
            // Reaching the start shows a way in; a full array means the pocket is too big to
            // judge.
            if (from == startLocal || count == marked.size())
            {
                return false;
            }
            marked[count++] = from;
        }
    }
    // A custom connection may lead in from anywhere.
    for (const auto& [from, links] : world.links_)
    {
        for (const NodeLink& link : links)
        {
            // Even a link that starts inside the pocket counts, which errs towards searching on.
            if (span.Holds(link.to.value) && isMarked(static_cast<int>(link.to.value - span.first)))
            {
                return false;
            }
        }
    }
    return true;
}

// Works out the parts of the estimate that do not depend on the target, so they can be kept: the
// cost ratio, the links cheaper than the estimate between their ends, and the table of cheapest
// ways between those ends.
void PathSearch::FindShortcuts(const NavWorld& world, std::uint32_t mask)
{
    // The flattest diagonal-to-side ratio among the allowed graphs: no step of any of them is cheaper
    // than the octile distance at that ratio.
    std::uint64_t& side = estimate_.side;
    std::uint64_t& diagonal = estimate_.diagonal;
    side = 1;
    diagonal = 1;
    for (int gi = 0; gi < world.GraphCount(); ++gi)
    {
        const GridGraph& g = *world.Graph(gi);
        const auto s = static_cast<std::uint64_t>(g.SideCost());
        const auto d = static_cast<std::uint64_t>(g.DiagonalCost());
        // Compares d / s with diagonal / side without dividing: 2800 for a side of 2000 against
        // 1414 for 1000 gives 2,800,000 < 2,828,000, so the new pair wins. The test for equality
        // lets the first allowed graph replace the starting 1 and 1.
        if ((mask & NavWorld::MaskOf(gi)) != 0 && (diagonal == side || d * side < diagonal * s))
        {
            side = s;
            diagonal = d;
        }
    }
    shortcuts_.clear();
    estimate_.dijkstra = false;
    for (const auto& [from, links] : world.links_)
    {
        const int fromGraph = world.GraphOf(NodeRef{from});
        if (fromGraph < 0 || (mask & NavWorld::MaskOf(fromGraph)) == 0)
        {
            continue;
        }
        const Int2 a = world.PositionMm(NodeRef{from});
        for (const NodeLink& link : links)
        {
            const int toGraph = world.GraphOf(link.to);
            if (toGraph < 0 || (mask & NavWorld::MaskOf(toGraph)) == 0)
            {
                continue;
            }
            const Int2 b = world.PositionMm(link.to);
            // A link at least as dear as the estimate between its ends cannot make the estimate
            // too high, so it needs no entry.
            if (link.cost < estimate_.Distance(a, b))
            {
                if (shortcuts_.size() == kMaxShortcuts)
                {
                    // Past the limit only this flag counts: PrepareShortcuts returns on it before
                    // it reads shortcutPaths_, which is not filled on this way out.
                    estimate_.dijkstra = true;
                    shortcuts_.clear();
                    return;
                }
                shortcuts_.push_back({a, b, link.cost});
            }
        }
    }
    // Every end to every other over straight lines, or a shortcut from its start to its own end, then
    // the shortest ways through the other ends (each a lower bound of the grid way, as every edge is).
    const std::size_t n = shortcuts_.size() * 2;
    // Shortcut i owns point 2i, its start, and point 2i + 1, its end: point 5 is the end of
    // shortcut 2.
    auto pointOf = [this](std::size_t v)
    { return v % 2 == 0 ? shortcuts_[v / 2].from : shortcuts_[v / 2].to; };
    shortcutPaths_.assign(n * n, 0);
    for (std::size_t v = 0; v < n; ++v)
    {
        for (std::size_t u = 0; u < n; ++u)
        {
            std::uint64_t direct = u == v ? 0 : estimate_.Distance(pointOf(v), pointOf(u));
            // Links run one way, so the link's cost goes into the entry from start to end and not
            // into the opposite one.
            if (v % 2 == 0 && u == v + 1)
            {
                direct = std::min(direct, shortcuts_[v / 2].cost);
            }
            shortcutPaths_[v * n + u] = direct;
        }
    }
    // Floyd-Warshall: k must be the outermost loop, so that the entries already hold the best ways
    // through all earlier points when k is tried.
    for (std::size_t k = 0; k < n; ++k)
    {
        for (std::size_t v = 0; v < n; ++v)
        {
            for (std::size_t u = 0; u < n; ++u)
            {
                shortcutPaths_[v * n + u] = std::min(shortcutPaths_[v * n + u],
                                                     shortcutPaths_[v * n + k] + shortcutPaths_[k * n + u]);
            }
        }
    }
}

// Records the new serial and mask before the tables are rebuilt, so a false answer obliges the
// caller to run FindShortcuts at once. The target is no part of the key, as the tables do not
// depend on it.
bool PathSearch::ReuseShortcuts(const NavWorld& world, std::uint32_t mask)
{
    if (shortcutsKept_ && shortcutsSerial_ == world.layoutSerial_ && shortcutsMask_ == mask)
    {
        return true;
    }
    shortcutsKept_ = true;
    shortcutsSerial_ = world.layoutSerial_;
    shortcutsMask_ = mask;
    return false;
}

// Completes the estimate for one target. Apart from the end mark, each leg pairs a shortcut's
// start with a lower bound of the cost from there to the target, through any of the shortcuts.
void PathSearch::PrepareShortcuts(const NavWorld& world, std::uint32_t mask, Int2 target)
{
    estimate_.target = target;
    legs_.clear();
    if (!ReuseShortcuts(world, mask))
    {
        FindShortcuts(world, mask);
    }
    if (estimate_.dijkstra)
    {
        legs_.push_back(kEndLeg);
        estimate_.legs = legs_.data();
        return;
    }
    const std::size_t n = shortcuts_.size() * 2;
    shortcutToTarget_.resize(n);
    for (std::size_t u = 0; u < n; ++u)
    {
        shortcutToTarget_[u] =
            estimate_.Distance(u % 2 == 0 ? shortcuts_[u / 2].from : shortcuts_[u / 2].to, target);
    }
    for (std::size_t i = 0; i < shortcuts_.size(); ++i)
    {
        const Int2 from = shortcuts_[i].from;
        // The row of point 2i, the shortcut's start. Its entry for itself is 0, so the straight
        // distance to the target is among the candidates.
        const std::uint64_t* paths = shortcutPaths_.data() + 2 * i * n;
        std::uint64_t cost = kInfinite;
        for (std::size_t u = 0; u < n; ++u)
        {
            cost = std::min(cost, paths[u] + shortcutToTarget_[u]);
        }
        // Several links may start at one place; a single leg with the lowest cost stands for them
        // all.
        const auto same =
            std::find_if(legs_.begin(), legs_.end(), [from](const Leg& l) { return l.from == from; });
        if (same == legs_.end())
        {
            legs_.push_back({from, cost});
        }
        else
        {
            same->cost = std::min(same->cost, cost);
        }
    }
    std::sort(legs_.begin(), legs_.end(), [](const Leg& a, const Leg& b) { return a.cost < b.cost; });
    // A heuristic stops at the first leg that costs as much as it: the end mark stops every one, no
    // bound of the legs' count read for each node.
    legs_.push_back(kEndLeg);
    // Taken after the last push_back, which could move the buffer; legs_ must stay unchanged while
    // the search reads it.
    estimate_.legs = legs_.data();
}

// Takes a way to a node only if it is strictly cheaper than the one known in this search. Run
// calls it for the start node and custom links, and makes the same test inline for grid
// neighbours.
void PathSearch::Relax(std::uint32_t node, std::uint64_t g, std::uint32_t parent, Int2 position)
{
    NodeState& state = nodes_[node];
    if (state.stamp == currentStamp_ && state.g <= g)
    {
        return;
    }
    Push(estimate_, state, {g, parent, currentStamp_}, node, position);
}

// On an error, out keeps empty nodes and waypoints and a cost of 0. With regionsCurrent set, the
// stored regions decide reachability up front and the walled-off check is skipped.
void PathSearch::Run(const NavWorld& world, const PathQuery& query, Path& out, bool regionsCurrent)
{
    out.Clear();
    expanded_ = 0;
    if (!IsUsablePoint(query.start) || !IsUsablePoint(query.end))
    {
        out.error = PathError::BadPoint;
        return;
    }
    // Three graphs give (1 << 3) - 1 = 7. The full count is handled apart, as a shift by the mask
    // type's whole width would be undefined.
    const GraphMask existing =
        world.GraphCount() >= kMaxGraphs ? kAllGraphs : (GraphMask{1} << world.GraphCount()) - 1;
    const GraphMask mask = query.graphMask & existing;
    if (mask == 0)
    {
        out.error = PathError::EmptyGraphMask;
        return;
    }
    NearestConstraint constraint;
    constraint.graphMask = mask;
    constraint.tags = query.traversableTags;
    constraint.maxDistance = world.MaxNearestNodeDistance();
    const NearestNode start = world.GetNearest(query.start, constraint);
    if (!start)
    {
        out.error = PathError::NoStartNode;
        return;
    }
    const NearestNode end = world.GetNearest(query.end, constraint);
    if (!end)
    {
        out.error = PathError::NoEndNode;
        return;
    }
    if (regionsCurrent && world.StoredRegion(start.node) != world.StoredRegion(end.node))
    {
        out.error = PathError::Unreachable;
        return;
    }

    Prepare(world.total_);
    PrepareShortcuts(world, mask, world.PositionMm(end.node));
    const auto later = [](const HeapEntry& a, const HeapEntry& b) { return Later(a, b); };
    // The start has cost 0 and no parent. No way back to it can be cheaper than 0, so it never
    // gets one, and the walk along the parents at the end stops here.
    Relax(start.node.value, 0, NodeRef::kInvalid, world.PositionMm(start.node));
    // Widened to 64 bits before the addition, so large penalties cannot wrap at 32 bits.
    auto entryCost = [&query](const GridGraph& graph, int index)
    { return std::uint64_t{graph.Penalty(index)} + query.tagPenalties[graph.Tag(index)]; };
    auto traversable = [&query](const GridGraph& graph, int index)
    { return graph.Walkable(index) && (query.traversableTags & (TagMask{1} << graph.Tag(index))) != 0; };
    // The graph of the last expanded node, with its neighbours' index steps, costs and offsets: a search
    // mostly stays in one graph.
    GraphSpan span;
    struct Step
    {
        std::int64_t offset;
        std::uint64_t cost;
        Int2 shift;
    };
    std::array<Step, 8> steps;
    const std::uint8_t* flags = nullptr;
    // Read once: the open list's writes could otherwise be taken to change them.
    const Estimate estimate = estimate_;
    NodeState* const nodes = nodes_.data();
    const std::uint32_t stamp = currentStamp_;
    const TagMask traversableTags = query.traversableTags;
    bool found = false;
    std::size_t expanded = 0;
    while (true)
    {
        // The last node looked at leaves the open list here unless one of its pushes took its place.
        if (topHeld_)
        {
            std::pop_heap(heap_.begin(), heap_.end(), later);
            heap_.pop_back();
            topHeld_ = false;
        }
        if (heap_.empty())
        {
            break;
        }
        const HeapEntry top = heap_.front();
        topHeld_ = true;
        const std::uint32_t node = top.Node();
        // Taking the estimate off f gives back the cost the entry was pushed with: f = 5000 and H
        // = 2000 give 3000. If the node's g has since dropped to 2500, the entry is out of date.
        const std::uint64_t topG = top.f - top.H();
        if (topG != nodes[node].g)
        {
            continue;  // superseded by a cheaper entry
        }
        // Tested when the node comes off the list, not when it is first reached, because a cheaper
        // way to it may turn up until then.
        if (node == end.node.value)
        {
            found = true;
            break;
        }
        // Most searches end long before; one that goes on may be walking towards an end it cannot reach.
        if (++expanded == kExpandedBeforeWalledOff && !regionsCurrent &&
            EndWalledOff(world, start.node.value, end.node.value))
        {
            // Leaves found false, so the result is Unreachable, just as from an exhausted list.
            break;
        }
        if (!span.Holds(node))
        {
            span = GraphSpan::Of(world, node);
            const int w = span.graph->Width();
            const std::int64_t size = span.graph->NodeSizeMm();
            for (std::size_t d = 0; d < 8; ++d)
            {
                // Directions 0 to 3 are priced as sides, 4 to 7 as diagonals. With a width of 100,
                // dx = 1 and dz = -1 give the index offset 1 - 100 = -99.
                steps[d] = {
                    kNeighbourDx[d] + kNeighbourDz[d] * w,
                    static_cast<std::uint64_t>(d < 4 ? span.graph->SideCost() : span.graph->DiagonalCost()),
                    {kNeighbourDx[d] * size, kNeighbourDz[d] * size}};
            }
            flags = span.graph->FlagBytes().data();
        }
        const GridGraph& graph = *span.graph;
        const int local = static_cast<int>(node - span.first);
        const int width = graph.Width();
        const int z = local / width;
        const int x = local - z * width;
        const std::int64_t size = graph.NodeSizeMm();
        // PositionMm of the node, from its cell.
        const Int2 here{graph.OriginMm().x + x * size + size / 2, graph.OriginMm().y + z * size + size / 2};
        NodeState* const around = nodes + span.first + local;
        // Each set bit is an open direction, and rest &= rest - 1 drops the lowest one: 0b1010
        // yields d = 1, then 3. No range check follows, so a set bit must mean a neighbour inside
        // this graph.
        for (unsigned rest = graph.Connections(local); rest != 0; rest &= rest - 1)
        {
            const auto d = static_cast<std::size_t>(std::countr_zero(rest));
            const Step& to = steps[d];
            const std::uint64_t step = topG + to.cost;
            NodeState& state = around[to.offset];
            // Most neighbours are already reached as cheaply as the step alone would cost: they are
            // passed over before their node is read (the entry cost only adds).
            const bool reached = state.stamp == stamp;
            // No node is closed for good: one already expanded is pushed again when a cheaper way
            // to it is found.
            if (reached && state.g <= step)
            {
                continue;
            }
            const int next = local + static_cast<int>(to.offset);
            // Walkable and of a traversable tag, in one test.
            if (((traversableTags >> graph.Tag(next)) & flags[next] & GridGraph::kWalkableFlag) == 0)
            {
                continue;
            }
            const std::uint64_t g = step + entryCost(graph, next);
            if (reached && state.g <= g)
            {
                continue;
            }
            Push(estimate, state, {g, node, stamp}, span.first + static_cast<std::uint32_t>(next),
                 {here.x + to.shift.x, here.y + to.shift.y});
        }
        if (!graph.HasLinks(local))
        {
            continue;
        }
        for (const NodeLink& link : world.LinksOf(NodeRef{node}))
        {
            int toLocal = 0;
            const GridGraph* toGraph = world.GraphAndIndex(link.to, toLocal);
            // A link may lead into another graph, so the mask is tested here; grid steps stay
            // inside a graph that has already passed it.
            if (toGraph == nullptr || (mask & NavWorld::MaskOf(world.GraphOf(link.to))) == 0 ||
                !traversable(*toGraph, toLocal))
            {
                continue;
            }
            Relax(link.to.value, topG + link.cost + entryCost(*toGraph, toLocal), node,
                  toGraph->PositionMm(toLocal));
        }
    }
    expanded_ = expanded;
    if (!found)
    {
        out.error = PathError::Unreachable;
        return;
    }

    chain_.clear();
    for (std::uint32_t n = end.node.value; n != NodeRef::kInvalid; n = nodes_[n].parent)
    {
        chain_.push_back(n);
    }
    out.cost = nodes_[end.node.value].g;
    out.nodes.reserve(chain_.size());
    out.waypoints.reserve(chain_.size() + 1);
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it)
    {
        // The span still holds the graph of the last expanded node and is looked up again only
        // when the path crosses into another.
        if (!span.Holds(*it))
        {
            span = GraphSpan::Of(world, *it);
        }
        out.nodes.push_back(NodeRef{*it});
        out.waypoints.push_back(span.graph->Position(static_cast<int>(*it - span.first)));
    }
    // Start and end in the same node give one waypoint. It is doubled, using the spare slot
    // reserved above, so that each query point can be clamped into the node separately.
    if (out.waypoints.size() == 1)
    {
        out.waypoints.push_back(out.waypoints.front());
    }
    int local = 0;
    const GridGraph* startGraph = world.GraphAndIndex(start.node, local);
    out.waypoints.front() = startGraph->ClampToNode(local, query.start);
    const GridGraph* endGraph = world.GraphAndIndex(end.node, local);
    out.waypoints.back() = endGraph->ClampToNode(local, query.end);
}

}  // namespace dm::engine::nav
