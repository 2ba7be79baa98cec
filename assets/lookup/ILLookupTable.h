#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

/// The seven short-name tables of the content, generated from the content tree by `drakmoor content
/// pack` into the text asset "Cfgs/lookuptable" (JSON: {"prefab": {key: path}, "panels": ..., "anim":
/// ..., "atlas": ..., "sound": ..., "textasset": ..., "scene": ...}). Keys are exact and case-sensitive.
/// Main thread only.
class ILLookupTable
{
public:
    ILLookupTable() = delete;

    /// The tables' keys in the generated file, in the order Init fills them.
    static constexpr const char* kTables[] = {"prefab", "panels",    "anim", "atlas",
                                              "sound",  "textasset", "scene"};
    /// The short name of the generated file.
    static constexpr std::string_view kFile = "Cfgs/lookuptable";

    /// Loads the generated file through the resource facade and fills the tables; false (logged) when
    /// it is missing or does not read.
    static bool Init();
    /// Fills the tables from the generated JSON. A row that breaks its table's rule (the path is not
    /// the table's folder + key + its extension form) is logged and left out; so is a second row of a key.
    /// Returns the number of rows taken.
    static std::size_t Init(const nlohmann::json& tables);
    /// Forgets every row.
    static void Clear();

    /// The project path of the row, or "" with "资源未找到:" + name logged.
    static std::string GetPrefabPath(std::string_view name);
    static std::string GetPanelsPath(std::string_view name);
    static std::string GetAnimPath(std::string_view name);
    static std::string GetAtlasPath(std::string_view name);
    static std::string GetSoundPath(std::string_view name);
    static std::string GetTextAssetPath(std::string_view name);
    static std::string GetScenePath(std::string_view name);

    /// Whether `path` is a valid row of table `table` under `key`.
    static bool FollowsRule(std::string_view table, std::string_view key, std::string_view path);
    static std::size_t RowCount(std::string_view table);

private:
    using Map = std::unordered_map<std::string, std::string>;
    static Map* Table(std::string_view table);
    static std::string Get(const Map& map, std::string_view name);

    static inline Map _PrefabDic;
    static inline Map _PanelsDic;
    static inline Map _AnimDic;
    static inline Map _AtlasDic;
    static inline Map _SoundDic;
    static inline Map _TextAssetDic;
    static inline Map _SceneDic;
};
