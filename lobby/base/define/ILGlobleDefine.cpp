/*
 * Loads the module table into a name-to-id map once and answers lookups from it;
 * FindUIModleIDByName does not load anything itself, so before Init it finds no name.
 */
#include "lobby/base/define/ILGlobleDefine.h"

#include "generated/lobby/tables/ILCfgMgr.h"

namespace Quillmere::Define
{

void ILGlobleDefine::Init()
{
    if (isInit)
    {
        return;
    }
    isInit = true;
    for (const auto* row : ILCfgMgr::GetILModuleDefinitionCfgList())
    {
        if (row == nullptr || row->modleName.empty() || row->modleName == "null" || row->modleName == "NULL")
        {
            continue;
        }
        uiModleIDs.insert_or_assign(row->modleName, row->ID);
    }
}

int ILGlobleDefine::FindUIModleIDByName(std::string_view name)
{
    auto it = uiModleIDs.find(name);
    return it == uiModleIDs.end() ? 0 : it->second;
}

void ILGlobleDefine::Reset()
{
    // Cleared together with the map, so the next Init reads the table again.
    isInit = false;
    uiModleIDs.clear();
}

}  // namespace Quillmere::Define
