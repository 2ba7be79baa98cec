#pragma once

#include "tables/blob/TableValue.h"

#include <nlohmann/json.hpp>

namespace dm::tables
{

/// Cells as JSON, the editable form of the sample content and of dumps: numbers, texts and booleans as
/// themselves, arrays as JSON arrays (null for "no array"), vectors as [x, y, ...], time stamps as text.
class JsonCells
{
public:
    /// The cell of type `code` that `json` spells; null gives the type's empty value. A value of the wrong
    /// shape or out of its type's range throws std::invalid_argument saying what was expected.
    static TableValue FromJson(const nlohmann::json& json, int code);
    static nlohmann::ordered_json ToJson(const TableValue& value);
};

}  // namespace dm::tables
