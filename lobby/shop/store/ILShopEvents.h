#pragma once

#include <string_view>

namespace Quillmere::UI::ShopEvents
{

/// int: the shop type, or −1 after every shop was re-read.
inline constexpr std::string_view ShopUpdate = "ShopUpdate";
/// int: the commodity id.
inline constexpr std::string_view BuyCommodityComplete = "BuyCommodityComplete";
inline constexpr std::string_view WatchFilmRewardGet = "WatchFilmRewardGet";

}  // namespace Quillmere::UI::ShopEvents
