/*
 * Small stateless helpers for the shop's tabs that read a commodity's table row, style a button
 * with its label, and check a payment result. Each copes with a null row, button or label.
 */
#include "lobby/shop/ui/ILShopTabParts.h"

#include "core/util/UtilText.h"

#include "platform/core/PlatformTypes.h"
#include "ui/text/TextOutline.h"
#include "ui/text/TextRe.h"

#include "generated/lobby/tables/ILRecords.h"

#include <any>

namespace Quillmere::UI::ShopTabParts
{

std::vector<std::pair<std::int32_t, std::int32_t>> Contents(const CommodityInfo& info)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> items;
    if (info.cfg == nullptr || !info.cfg->itemIds)
    {
        return items;
    }
    const auto& ids = *info.cfg->itemIds;
    const auto nums = info.cfg->itemNums.value_or(std::vector<std::int32_t>{});
    // The id list sets the length: ids {7, 8, 9} with counts {5} give (7, 5), (8, 1), (9, 1), and
    // surplus counts are ignored.
    for (std::size_t k = 0; k < ids.size(); ++k)
    {
        items.emplace_back(ids[k], k < nums.size() ? nums[k] : 1);
    }
    return items;
}

std::string TxtKey(const CommodityInfo& info)
{
    return info.cfg != nullptr ? Util::FormatLocalizationWord(info.cfg->txtKey) : std::string();
}

void ButtonLook(dm::engine::ui::Button* button, dm::engine::ui::Text* label, Quillmere::Tool::BtnType type,
                bool on)
{
    if (button != nullptr)
    {
        // The helper takes the gray state, hence the negation.
        Quillmere::Tool::GraphicsUtil::SetButtonState(!on, &button->GetGameObject());
        button->interactable = on;
    }
    if (label != nullptr)
    {
        Quillmere::Tool::GraphicsUtil::SetBtnTextColor(type, !on, dynamic_cast<TextRe*>(label),
                                                       label->GetGameObject().GetComponent<TextOutline>());
    }
}

bool Paid(const Quillmere::Core::EventData& data)
{
    // The pointer form of any_cast returns null for another payload type instead of throwing, so
    // such an event reads as not paid.
    const auto* result = std::any_cast<Quillmere::Platform::PaymentResultMsg>(&data.data);
    return result != nullptr && result->code == "0";
}

}  // namespace Quillmere::UI::ShopTabParts
