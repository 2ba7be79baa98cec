#pragma once

#include "engine/text/SafeJson.h"

#include "tables/json/Cell.h"
#include "tables/json/RecordFields.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dm::tables
{

/// A type a cell's type name resolves to: a built-in scalar or vector, an array of arrays, an array, a
/// dictionary or tuple of built-in types, or a registered type with a text parser.
struct CellType
{
    enum class Kind
    {
        String,
        Int,
        Long,
        Short,
        Char,
        Bool,
        Float,
        Double,
        Timestamp,
        Vector2,
        Vector3,
        Vector4,
        RangeInt,
        Array,
        Dictionary,
        Tuple,
        Registered,
    };
    Kind kind = Kind::String;
    std::string name;
    std::vector<CellType> args;  // the element type of an array, the generic arguments otherwise
};

/// Text tables: a JSON array of string maps, element 0 the types row (column to type name), each later
/// element one row (column to cell text) keyed by its "ID" cell. Cells parse by a small type-name grammar.
/// Nothing is looked up by a type name unless it is built in or was registered: outside text never picks
/// an arbitrary type. Main thread only.
class TableManager
{
public:
    /// Where a table's text comes from, by asset name ("Table/" and the record type name); empty when
    /// missing.
    using TextLoader = std::function<std::string(const std::string& name)>;
    /// A registered type's text parser; throws std::invalid_argument for text it does not accept.
    using TextParser = std::function<Cell(std::string_view text)>;

    static constexpr std::string_view root = "Table/";

    static void SetLoader(TextLoader loader);
    /// Makes `name` a type name cells may use, parsed by `parser`.
    static void RegisterType(std::string name, TextParser parser);

    /// The cell `rawData` parsed as the type `stype`. A type name that names no known type, or a registered
    /// type without a parser, throws std::invalid_argument with the system's texts; a malformed scalar
    /// gives none and is logged.
    static Cell ParseData(std::string_view rawData, std::string_view stype,
                          std::vector<std::string>* errors = nullptr);
    static CellType GetDataType(std::string_view stype);
    static std::vector<std::string> GetGenericTypes(std::string_view stype);
    /// Every comma inside parentheses becomes an underscore.
    static std::string TempCollectionText(std::string_view rawText);

    /// The rows of a table text, by key. A row that fails (a column without a type, a cell that does not fit
    /// its member, a duplicate or missing key) is left out with the line "T type:{0},i:{1},info:{2}" in
    /// `errors`. Text that is not a non-empty JSON array of string maps throws std::invalid_argument.
    template <class ID, class T>
    static std::map<ID, T> Deserialize(std::string_view json, std::vector<std::string>* errors = nullptr);

    /// The table of T, loaded through the loader on first use and kept.
    template <class ID, class T>
    static const std::map<ID, T>& GetDict(std::vector<std::string>* errors = nullptr);
    template <class ID, class T>
    static const T* Get(const ID& id)
    {
        const auto& dict = GetDict<ID, T>();
        const auto it = dict.find(id);
        return it == dict.end() ? nullptr : &it->second;
    }
    template <class ID, class T>
    static std::vector<const T*> GetAll()
    {
        std::vector<const T*> all;
        for (const auto& [id, record] : GetDict<ID, T>())
        {
            all.push_back(&record);
        }
        return all;
    }

    /// Logs one failure at error level and, when `errors` is given, keeps its text there too.
    static void Report(std::vector<std::string>* errors, std::string line);

    /// The JSON text of rows of string maps.
    static std::string Serialize(const std::vector<std::map<std::string, std::string>>& rows);

private:
    static std::string LoadText(const std::string& name);
};

template <class ID, class T>
std::map<ID, T> TableManager::Deserialize(std::string_view json, std::vector<std::string>* errors)
{
    dm::engine::text::JsonError error;
    const auto parsed = dm::engine::text::ParseOrderedJson(json, error);
    if (!parsed)
    {
        throw std::invalid_argument("a text table is a JSON array whose element 0 is the types row: " +
                                    error.message);
    }
    const nlohmann::ordered_json& rows = *parsed;
    if (!rows.is_array() || rows.empty() || !rows[0].is_object())
    {
        throw std::invalid_argument("a text table is a JSON array whose element 0 is the types row");
    }
    std::map<std::string, std::string> types;
    for (const auto& [column, type] : rows[0].items())
    {
        types[column] = type.is_string() ? type.template get<std::string>() : std::string();
    }
    std::map<ID, T> table;
    for (std::size_t i = 1; i < rows.size(); ++i)
    {
        try
        {
            const auto& row = rows[i];
            if (!row.is_object())
            {
                throw std::invalid_argument("row is not an object");
            }
            auto typeOf = [&](const std::string& column) -> const std::string&
            {
                const auto it = types.find(column);
                if (it == types.end())
                {
                    throw std::invalid_argument("column " + column + " has no type");
                }
                return it->second;
            };
            auto text = [](const nlohmann::ordered_json& cell)
            { return cell.is_string() ? cell.template get<std::string>() : cell.dump(); };
            T record{};
            for (const auto& [column, cell] : row.items())
            {
                if (HasField<T>(column))
                {
                    SetField(record, column, ParseData(text(cell), typeOf(column), errors));
                }
            }
            if (!row.contains("ID"))
            {
                throw std::invalid_argument("row has no ID");
            }
            ID key{};
            if (!CellTo(ParseData(text(row["ID"]), typeOf("ID"), errors), key))
            {
                throw std::invalid_argument("ID of the wrong type");
            }
            if (!table.emplace(key, std::move(record)).second)
            {
                throw std::invalid_argument("duplicate key " + text(row["ID"]));
            }
        }
        catch (const std::exception& e)
        {
            Report(errors,
                   "T type:" + std::string(T::kTypeName) + ",i:" + std::to_string(i) + ",info:" + e.what());
        }
    }
    return table;
}

template <class ID, class T>
const std::map<ID, T>& TableManager::GetDict(std::vector<std::string>* errors)
{
    static const std::map<ID, T> table =
        Deserialize<ID, T>(LoadText(std::string(root) + std::string(T::kTypeName)), errors);
    return table;
}

/// A typed facade over TableManager for one record type.
template <class ID, class T>
class BaseTable
{
public:
    static const T* Get(const ID& id) { return TableManager::Get<ID, T>(id); }
    static std::vector<const T*> GetAll(const std::function<bool(const T&)>& match = {})
    {
        std::vector<const T*> out;
        for (const T* record : TableManager::GetAll<ID, T>())
        {
            if (!match || match(*record))
            {
                out.push_back(record);
            }
        }
        return out;
    }
};

}  // namespace dm::tables
