#pragma once

#include <string_view>

namespace Quillmere::UI::InventoryEvents
{

// Published by whoever applies a reward, after the whole record is applied; no payload.
inline constexpr std::string_view ItemResourceDataChange = "ItemResourceDataChange";
inline constexpr std::string_view ItemDataChange = "ItemDataChange";
inline constexpr std::string_view TreasureDataAdd = "TreasureDataAdd";
/// A drawing-piece exchange was granted.
inline constexpr std::string_view ExchangeDrawingPieceSucceed = "ExchangeDrawingPieceSucceed";

}  // namespace Quillmere::UI::InventoryEvents
