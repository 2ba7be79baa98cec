/*
 * Reorders the cached lists of ILCfgMgr in place; ClearTableCaches drops the order along with the
 * records, so the sorts must run again after it.
 */
#include "lobby/base/tables/ILListOrder.h"

#include "generated/lobby/tables/ILCfgMgr.h"

void ILListOrder::SortChapterList()
{
    ILCfgMgr::_ILChapterCfgCache().SortList([](const ILChapterCfg* a, const ILChapterCfg* b)
                                            { return a->sort < b->sort; });
}

void ILListOrder::SortChallengeChapterList()
{
    ILCfgMgr::_ILChallengeChapterCfgCache().SortList(
        [](const ILChallengeChapterCfg* a, const ILChallengeChapterCfg* b) { return a->ID < b->ID; });
}

void ILListOrder::SortGuideList()
{
    // serialNumber counts only within a group: (1, 9) comes before (2, 1).
    ILCfgMgr::_ILGuideCfgCache().SortList(
        [](const ILGuideCfg* a, const ILGuideCfg* b)
        { return a->groupId != b->groupId ? a->groupId < b->groupId : a->serialNumber < b->serialNumber; });
}
