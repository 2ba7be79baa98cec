#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Quillmere::Define
{

/// The lobby's shared definitions: window module names to module ids, the diamond item and time
/// constants. Main thread.
class ILGlobleDefine
{
public:
    static constexpr float NUMBER_SCALE_RATE = 0.0001f;
    static constexpr double SECOND_TO_MILLISECOND = 1000.0;
    static constexpr double MINUTE_TO_MILLISECOND = 60000.0;
    static constexpr int DIAMOND_ITEM_ID = 86;

    /// Once: every "ModuleDefinition" row in table order maps its window module name to its id (a later
    /// row of the same name wins); an empty name and "null" / "NULL" are skipped.
    static void Init();
    /// 0 when the name is not known.
    static int FindUIModleIDByName(std::string_view name);
    static bool IsDiamondItem(int itemId) { return itemId == DIAMOND_ITEM_ID; }
    /// Forgets the table (tests, a full restart).
    static void Reset();

private:
    static inline bool isInit = false;
    static inline std::map<std::string, int, std::less<>> uiModleIDs;
};

}  // namespace Quillmere::Define
