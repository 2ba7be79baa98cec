/*
 * Fills the short-name tables from generated JSON and resolves names to project paths. Loading
 * parses the text asset, then tests each row against the folder and extension rule of its table
 * before storing it, so a stored path is known to fit its key. The getters share one lookup that
 * logs a miss and returns an empty string. The tables are static state that persists between
 * calls, and filling adds to what is there, so a reload needs Clear first.
 */
#include "assets/lookup/ILLookupTable.h"

#include "engine/text/SafeJson.h"

#include "core/log/BDebug.h"

#include "assets/lookup/PathDefine.h"
#include "assets/lookup/ResUtil.h"

#include <array>

namespace
{

using Quillmere::Define::PathDefine;

// The part after the last "/", or the whole path when it has none. The view points into the
// caller's text.
std::string_view FileName(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The folder (with its trailing "/") and the extensions each table's rows use.
struct Rule
{
    std::string_view table;
    std::string_view root;
    std::array<std::string_view, 2> extensions;
    bool keyKeepsFolder;  ///< the key is the path below the root, not the bare file name
};

// A table name has to appear here, in kTables and in Table(); without a rule here, its rows would
// be rejected. An empty second extension marks an unused slot.
constexpr std::array<Rule, 7> kRules{{
    {"prefab", PathDefine::pPrefabPath, {".prefab", ""}, false},
    {"panels", PathDefine::pUIPanelPath, {".prefab", ""}, true},
    {"anim", PathDefine::pAnimPath, {".anim", ""}, false},
    {"atlas", PathDefine::pUIAtlasPath, {".spriteatlas", ""}, false},
    {"sound", PathDefine::pAudioPath, {".ogg", ".mp3"}, false},
    {"textasset", PathDefine::pTextAssetPath, {".bytes", ""}, false},
    {"scene", PathDefine::pScenePath, {".kerno", ""}, false},
}};

}  // namespace

// Strips the extension and compares what is left with the key. Under the prefab root,
// "ui/hero.prefab" fits the key "hero", because folders below the root are ignored there. Under
// the panels root, "shop/main.prefab" needs the key "shop/main". Comparisons are case-sensitive,
// and an unknown table or empty key gives false.
bool ILLookupTable::FollowsRule(std::string_view table, std::string_view key, std::string_view path)
{
    for (const Rule& rule : kRules)
    {
        if (rule.table != table)
        {
            continue;
        }
        if (key.empty() || !path.starts_with(rule.root))
        {
            return false;
        }
        for (std::string_view ext : rule.extensions)
        {
            // Every path ends with an empty extension, so an unused slot has to be skipped;
            // otherwise a key such as "hero.prefab" would match with its extension left on.
            if (ext.empty() || !path.ends_with(ext))
            {
                continue;
            }
            const std::string_view stem = path.substr(0, path.size() - ext.size());
            // The stem is at least as long as the root: the root ends in "/" and no extension
            // contains one, so the two cannot overlap.
            const std::string_view below = stem.substr(rule.root.size());
            if (rule.keyKeepsFolder ? below == key : FileName(stem) == key)
            {
                // Atlases lie directly in their folder; other tables may use sub-folders.
                return table != "atlas" || below == key;
            }
        }
        return false;
    }
    return false;
}

ILLookupTable::Map* ILLookupTable::Table(std::string_view table)
{
    static const std::array<std::pair<std::string_view, Map*>, 7> tables{{{"prefab", &_PrefabDic},
                                                                          {"panels", &_PanelsDic},
                                                                          {"anim", &_AnimDic},
                                                                          {"atlas", &_AtlasDic},
                                                                          {"sound", &_SoundDic},
                                                                          {"textasset", &_TextAssetDic},
                                                                          {"scene", &_SceneDic}}};
    for (const auto& [name, map] : tables)
    {
        if (name == table)
        {
            return map;
        }
    }
    return nullptr;
}

// True means that the file was read as a JSON object. Rows or tables rejected while filling are
// logged but do not change the result.
bool ILLookupTable::Init()
{
    auto asset = ResUtil::Load<Resvault::TextAsset>(std::string(kFile));
    if (!asset)
    {
        BDebug::LogError("ILLookupTable: no " + std::string(kFile));
        return false;
    }
    dm::engine::text::JsonError error;
    const auto doc = dm::engine::text::ParseJson(asset->text(), error);
    if (!doc || !doc->is_object())
    {
        BDebug::LogError("ILLookupTable: " + std::string(kFile) + ": " +
                         (doc ? std::string("expected an object of tables") : error.message));
        return false;
    }
    Init(*doc);
    return true;
}

std::size_t ILLookupTable::Init(const nlohmann::json& tables)
{
    std::size_t taken = 0;
    for (const char* name : kTables)
    {
        // A table missing from the JSON is skipped without a log line and keeps the rows it had.
        const auto rows = tables.find(name);
        if (rows == tables.end())
        {
            continue;
        }
        // Dereferenced without a check because Table() knows each name in kTables.
        Map& map = *Table(name);
        if (!rows->is_object())
        {
            BDebug::LogError(std::string("ILLookupTable: ") + name + ": expected an object of rows");
            continue;
        }
        map.reserve(map.size() + rows->size());
        for (const auto& [key, value] : rows->items())
        {
            // The type test comes first, since get<std::string>() throws on a value that is not a
            // string.
            if (!value.is_string() || !FollowsRule(name, key, value.get<std::string>()))
            {
                BDebug::LogError(std::string("ILLookupTable: ") + name + ": row " + key +
                                 " breaks the table's rule");
                continue;
            }
            // emplace leaves an existing row untouched, so the first path wins. Keys are unique
            // within one JSON object, so a clash comes from rows kept from an earlier Init.
            if (!map.emplace(key, value.get<std::string>()).second)
            {
                BDebug::LogError(std::string("ILLookupTable: ") + name + ": second row of " + key);
                continue;
            }
            ++taken;
        }
    }
    return taken;
}

void ILLookupTable::Clear()
{
    for (const char* name : kTables)
    {
        Table(name)->clear();
    }
}

std::size_t ILLookupTable::RowCount(std::string_view table)
{
    const Map* map = Table(table);
    return map == nullptr ? 0 : map->size();
}

// The map has no heterogeneous lookup, so the view is copied into a string for the search. The
// path is returned by value and stays usable after Clear.
std::string ILLookupTable::Get(const Map& map, std::string_view name)
{
    if (const auto it = map.find(std::string(name)); it != map.end())
    {
        return it->second;
    }
    BDebug::LogError("资源未找到:" + std::string(name));
    return {};
}

std::string ILLookupTable::GetPrefabPath(std::string_view name)
{
    return Get(_PrefabDic, name);
}
std::string ILLookupTable::GetPanelsPath(std::string_view name)
{
    return Get(_PanelsDic, name);
}
std::string ILLookupTable::GetAnimPath(std::string_view name)
{
    return Get(_AnimDic, name);
}
std::string ILLookupTable::GetAtlasPath(std::string_view name)
{
    return Get(_AtlasDic, name);
}
std::string ILLookupTable::GetSoundPath(std::string_view name)
{
    return Get(_SoundDic, name);
}
std::string ILLookupTable::GetTextAssetPath(std::string_view name)
{
    return Get(_TextAssetDic, name);
}
std::string ILLookupTable::GetScenePath(std::string_view name)
{
    return Get(_SceneDic, name);
}
