/*
 * Draws a league rank from one table row: a badge sprite, and over it a number image whose tint
 * and offset depend on the row's category. Init looks up the components once, after which SetIcon
 * can be called repeatedly with new rows. Cleanup drops the references, so IsBound reports false
 * until the next Init.
 */
#include "lobby/base/widgets/ILRankIconView.h"

#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"

#include "generated/lobby/tables/ILRecords.h"

#include <array>

namespace Quillmere::UI
{

namespace
{

struct NumberStyle
{
    dm::engine::scene::Color top;
    dm::engine::scene::Color bottom;
    float x;
    float y;
};

// Maps channels of 0 to 255 onto the engine's 0 to 1 floats, so 51 becomes 0.2; without a fourth
// argument the colour is opaque.
constexpr dm::engine::scene::Color Rgb(int r, int g, int b, int a = 255)
{
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

// By the dan's category; positions in units of a 350 by 350 badge.
constexpr std::array<NumberStyle, 6> kNumberStyles{{
    {Rgb(255, 255, 255), Rgb(250, 166, 166), 0.0f, -55.9f},
    {Rgb(254, 236, 218), Rgb(252, 172, 255, 125), 0.0f, -50.8f},
    {Rgb(231, 242, 248), Rgb(148, 181, 212), 0.0f, -59.4f},
    {Rgb(251, 242, 211), Rgb(237, 189, 73), 0.0f, -71.2f},
    {Rgb(248, 248, 254), Rgb(208, 208, 239), 0.0f, -72.3f},
    {Rgb(249, 249, 215), Rgb(216, 211, 206), 0.0f, -71.8f},
}};

}  // namespace

void ILRankIconView::Init(dm::engine::scene::GameObject& rootObject)
{
    root = rootObject.GetComponent<dm::engine::ui::RectTransform>();
    icon = rootObject.GetComponent<dm::engine::ui::Image>();
    num = ExtensionUtil::GetComponent<dm::engine::ui::Image>(rootObject.GetTransform(), "num");
}

void ILRankIconView::SetIcon(const ILLeagueLevelCfg& row)
{
    if (icon)
    {
        KernoExt::SetSprite(*icon, row.icon);
    }
    // A row can lack a number in two ways, an empty cell or the literal text "null"; both hide the
    // number image below.
    const bool numbered = !row.icon1.empty() && row.icon1 != "null";
    if (numbered && num)
    {
        KernoExt::SetSprite(*num, row.icon1);
        // The gradient's top colour stands for the number's tint.
        if (row.category >= 0 && static_cast<std::size_t>(row.category) < kNumberStyles.size())
        {
            // A category outside 0 to 5 never gets here: its number still shows, with the tint and
            // place it already had.
            const NumberStyle& style = kNumberStyles[static_cast<std::size_t>(row.category)];
            num->color = style.top;
            if (auto* rect = num->GetGameObject().GetComponent<dm::engine::ui::RectTransform>(); rect && root)
            {
                const auto size = root->GetRect();
                // Scales the offset to the badge's real size: category 0 on a 175 by 175 badge
                // gets y = 175 / 350 * -55.9 = -27.95.
                rect->anchoredPosition = {size.width / 350.0f * style.x, size.height / 350.0f * style.y};
            }
        }
    }
    MonoUtils::SetActive(num.Get(), numbered);
}

void ILRankIconView::Cleanup()
{
    root = {};
    icon = {};
    num = {};
}

}  // namespace Quillmere::UI
