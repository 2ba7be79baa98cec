/*
 * Supplies a body for the pure virtual RaiseTreasure, which concrete classes must still override
 * and may call explicitly.
 */
#include "lobby/shop/inventory/ILInventoryNeighbours.h"

#include "generated/protocol/session.dm.h"

namespace Quillmere::UI
{

void ILInventoryNeighbours::RaiseTreasure(
    const Com::Quillmere::Drakmoor2::Protocol::Msg::SubTreasureInfo& treasure)
{
    TreasureUpStartUpdate(treasure.TreasureModelID());
}

}  // namespace Quillmere::UI
