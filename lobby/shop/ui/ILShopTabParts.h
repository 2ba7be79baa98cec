#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"
#include "core/util/ExtensionUtil.h"

#include "ui/text/GraphicsUtil.h"

#include "lobby/shop/store/ILShopData.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quillmere::UI::ShopTabParts
{

/// What a commodity gives, (item id, count) in table order; a missing count counts as 1.
std::vector<std::pair<std::int32_t, std::int32_t>> Contents(const CommodityInfo& info);
/// The commodity's name term, translated; empty without a table row.
std::string TxtKey(const CommodityInfo& info);
/// A button normal and clickable, or gray and not, with its label coloured to match.
void ButtonLook(dm::engine::ui::Button* button, dm::engine::ui::Text* label, Quillmere::Tool::BtnType type,
                bool on);
/// Whether "ReciveChannelPayResult" reports a completed payment (code "0").
bool Paid(const Quillmere::Core::EventData& data);

}  // namespace Quillmere::UI::ShopTabParts
