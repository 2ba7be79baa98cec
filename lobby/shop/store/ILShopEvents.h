#pragma once

#include <string_view>

namespace Quillmere::UI::ShopEvents
{

/// int: the shop type, or −1 after every shop was re-read.
inline constexpr std::string_view ShopUpdate = "ShopUpdate";
/// int: the commodity id.
inline constexpr std::string_view BuyCommodityComplete = "BuyCommodityComplete";
inline constexpr std::string_view WatchFilmRewardGet = "WatchFilmRewardGet";
/// The watch-film tab was shown.
inline constexpr std::string_view WatchFilmOpen = "WatchFilmOpen";

}  // namespace Quillmere::UI::ShopEvents
