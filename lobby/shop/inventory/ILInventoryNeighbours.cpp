#include "lobby/shop/inventory/ILInventoryNeighbours.h"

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

}  // namespace Quillmere::UI
