#include "lobby/shop/inventory/ILInventoryNeighbours.h"

#include "generated/protocol/session.dm.h"

namespace Quillmere::UI
{

namespace
{

ILInventoryNeighbours g_defaults;
ILInventoryNeighbours* g_bound = nullptr;

}  // namespace

ILInventoryNeighbours& ILInventoryNeighbours::Get()
{
    return g_bound != nullptr ? *g_bound : g_defaults;
}

void ILInventoryNeighbours::Bind(ILInventoryNeighbours* neighbours)
{
    g_bound = neighbours;
}

void ILInventoryNeighbours::RaiseTreasure(
    const Com::Quillmere::Drakmoor2::Protocol::Msg::SubTreasureInfo& treasure)
{
    TreasureUpStartUpdate(treasure.TreasureModelID());
}

}  // namespace Quillmere::UI
