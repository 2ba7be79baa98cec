/*
 * Answers a rescan of a graph rectangle from an earlier one when key, obstacles and, where they
 * were read, floors all match. Find hashes the request to one set of entries and either returns a
 * kept result or leaves a slot in pending_ with its key in pendingKey_. Keep then fills that slot,
 * so it must follow the Find of the same rectangle, with no other Find between.
 */
#include "engine/nav/RescanMemo.h"

#include <bit>

namespace dm::engine::nav
{

bool RescanMemo::Key::operator==(const Key& other) const
{
    // The radius is compared by its bits: a NaN matches itself, while 0.0 and -0.0 differ.
    return graph == other.graph && xMin == other.xMin && zMin == other.zMin && xMax == other.xMax &&
           zMax == other.zMax && originMm.x == other.originMm.x && originMm.y == other.originMm.y &&
           nodeMm == other.nodeMm &&
           std::bit_cast<std::uint32_t>(radius) == std::bit_cast<std::uint32_t>(other.radius) &&
           obstacleMask == other.obstacleMask && floorMask == other.floorMask;
}

const RescanMemo::Cells* RescanMemo::Find(const GridGraph& g, int graph, int xMin, int zMin, int xMax,
                                          int zMax, GridGraph::ScanArea& area)
{
    // Cleared first, so that a Keep after a hit or an oversized rectangle stores nothing.
    pending_ = nullptr;
    // Both bounds are inclusive: 16 by 16 cells just fit the 256 bits, 17 by 16 do not.
    if ((xMax - xMin + 1) * (zMax - zMin + 1) > kMaxCells)
    {
        return nullptr;
    }
    if (entries_[0] == nullptr)
    {
        for (std::unique_ptr<Entry>& e : entries_)
        {
            e = std::make_unique<Entry>();
            e->obstacles.Reserve();
            e->floors.Reserve();
        }
    }
    const GridGraphDef& def = g.Def();
    pendingKey_ = {graph,
                   xMin,
                   zMin,
                   xMax,
                   zMax,
                   g.OriginMm(),
                   g.NodeSizeMm(),
                   g.ScanRadius(),
                   def.scan.obstacleMask,
                   def.scan.floorMask};
    // The digest only helps to choose the set; Same still compares the pieces, so a collision
    // costs a slot and never gives a wrong answer.
    std::uint64_t h = area.obstacles.Digest();
    for (const std::int64_t v : {std::int64_t{graph}, std::int64_t{xMin}, std::int64_t{zMin},
                                 std::int64_t{xMax}, std::int64_t{zMax}})
    {
        h = (h ^ static_cast<std::uint64_t>(v)) * 0x9E3779B97F4A7C15ull;
    }
    static_assert(kSets <= 64);
    // The top six bits choose the set: a value of 5 gives entries 20 to 23. More than 64 sets
    // would leave some unreachable.
    std::unique_ptr<Entry>* const set = &entries_[(h >> 58) % kSets * kWays];
    std::unique_ptr<Entry>* victim = set;
    auto used = [](const std::unique_ptr<Entry>& e) { return e->used; };
    for (std::unique_ptr<Entry>* slot = set; slot != set + kWays; ++slot)
    {
        Entry* const e = slot->get();
        if (e->used != 0 && e->key == pendingKey_ && area.obstacles.Same(e->obstacles))
        {
            // If the floors differ, this slot is the one rewritten, so the set does not fill with
            // copies of one key and obstacles.
            victim = slot;
            // The floors gathered now, as a cell of this rescan would; the same as kept, or kept anew.
            if (!e->floorsRead || g.Floors(area).Same(e->floors))
            {
                e->used = ++clock_;
                return &e->cells;
            }
            break;
        }
        // Entries never filled have used 0 and so go first.
        if (used(*slot) < used(*victim))
        {
            victim = slot;
        }
    }
    pending_ = victim;
    return nullptr;
}

void RescanMemo::Keep(const GridGraph::ScanArea& area, const Cells& cells)
{
    std::unique_ptr<Entry>* const slot = pending_;
    pending_ = nullptr;
    if (slot == nullptr || area.obstacles.AskedWorld() || (area.floorsGathered && area.floors.AskedWorld()))
    {
        return;
    }
    Entry* const e = slot->get();
    // Both fits are tested before the first write, so a refusal leaves the old entry whole.
    if (!area.obstacles.FitsIn(e->obstacles) || (area.floorsGathered && !area.floors.FitsIn(e->floors)))
    {
        return;
    }
    e->key = pendingKey_;
    e->used = ++clock_;
    area.obstacles.KeepInto(e->obstacles);
    // When false, older floors stay in the entry, but Find does not look at them.
    e->floorsRead = area.floorsGathered;
    if (e->floorsRead)
    {
        area.floors.KeepInto(e->floors);
    }
    e->cells = cells;
}

}  // namespace dm::engine::nav
