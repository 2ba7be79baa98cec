#pragma once

#include "battle/ability/Record.h"

#include <string_view>

namespace AbilitySystem
{

/// The label an authoring view shows for a field of a data class, in three languages; the Chinese and
/// English texts may be empty.
struct AbilityTitleAttribute
{
    std::string_view title_default;
    std::string_view title_cn;
    std::string_view title_en;

    /// The Chinese text in a Chinese system when it has one, else the English when it has one, else
    /// the default.
    std::string_view title(bool isChinese) const;
};

/// A section header over a field; chosen by language as titles are.
struct AbilityHeaderAttribute
{
    std::string_view header_default;
    std::string_view header_cn;
    std::string_view header_en;

    std::string_view header(bool isChinese) const;
};

/// Whether the system language ("English", "ChineseSimplified", ...) is one of the Chinese ones.
bool IsChineseLanguage(std::string_view systemLanguage);

/// The title of a field of a data class, or none (only the ability's own fields carry titles).
const AbilityTitleAttribute* TitleOf(const ClassInfo& declaring, std::string_view field);
/// The header of a field, or none (no field carries one).
const AbilityHeaderAttribute* HeaderOf(const ClassInfo& declaring, std::string_view field);

}  // namespace AbilitySystem
