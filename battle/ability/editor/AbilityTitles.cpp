/*
 * Chooses label texts by language and looks up the titles of the ability's fields in a fixed
 * table. TitleOf finds the entry, and its title method then picks the text through Choose, which
 * headers share.
 */
#include "battle/ability/editor/AbilityTitles.h"

#include "battle/ability/Ability.h"

#include <array>
#include <utility>

namespace AbilitySystem
{

namespace
{

std::string_view Choose(bool isChinese, std::string_view byDefault, std::string_view cn, std::string_view en)
{
    // The order is Chinese, English, default for a Chinese system and English, default for others.
    // The table below fills only the default text, so {"图标", {}, {}} gives "图标" in either case.
    if (isChinese && !cn.empty())
    {
        return cn;
    }
    return !en.empty() ? en : byDefault;
}

}  // namespace

std::string_view AbilityTitleAttribute::title(bool isChinese) const
{
    return Choose(isChinese, title_default, title_cn, title_en);
}

std::string_view AbilityHeaderAttribute::header(bool isChinese) const
{
    return Choose(isChinese, header_default, header_cn, header_en);
}

bool IsChineseLanguage(std::string_view systemLanguage)
{
    return systemLanguage == "Chinese" || systemLanguage == "ChineseSimplified" ||
           systemLanguage == "ChineseTraditional";
}

const AbilityTitleAttribute* TitleOf(const ClassInfo& declaring, std::string_view field)
{
    // Static storage keeps the returned pointers valid after the call; the texts are views of
    // string literals.
    static const std::array<std::pair<std::string_view, AbilityTitleAttribute>, 14> kAbility = {{
        {"image", {"图标", {}, {}}},
        {"priority", {"优先级", {}, {}}},
        {"behavior", {"技能类型", {}, {}}},
        {"damageType", {"伤害类型", {}, {}}},
        {"targetTeamType", {"目标队伍类型", {}, {}}},
        {"targetUnitType", {"目标单位类型", {}, {}}},
        {"castPoint", {"前摇时长", {}, {}}},
        {"baskswing", {"后摇时长", {}, {}}},
        {"castRange", {"施法距离", {}, {}}},
        {"duration", {"施法硬直", {}, {}}},
        {"cooldown", {"冷却时间", {}, {}}},
        {"channelTime", {"持续施法时长", {}, {}}},
        {"spCost", {"能量消耗", {}, {}}},
        {"attachType", {"技能附加类型", {}, {}}},
    }};
    // Classes are compared by address, so a field named "duration" that another class declares
    // gets no title.
    if (&declaring != &Ability::StaticClass())
    {
        return nullptr;
    }
    for (const auto& [name, title] : kAbility)
    {
        if (name == field)
        {
            return &title;
        }
    }
    return nullptr;
}

const AbilityHeaderAttribute* HeaderOf(const ClassInfo&, std::string_view)
{
    return nullptr;
}

}  // namespace AbilitySystem
