#pragma once

#include "core/events/EventData.h"
#include "core/pools/ILModuleSystem.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct ILUnlockCfg;

namespace Quillmere::Core
{

/// Whether the lobby's modules are unlocked, by the "Unlock" table's function rows: each has two
/// alternative condition groups, and the module is unlocked when it has no row, no group, or one group
/// that is met. Keeps the unlock state of each module from the start-up data on, and announces a module
/// that unlocks later ("ModuleToUnlock", once per module). Main thread.
class ModuleUnlockMgr : public ILModuleSystem<ModuleUnlockMgr>
{
public:
    static constexpr int ORDINARY = 1;

    void Init() override;
    void Destroy() override;

    /// None when the module is unlocked now, else why it is locked.
    std::optional<std::string> IsUnlock(int moduleId);
    /// The kept state; false until the start-up data has arrived, then true for a module without a row.
    bool IsUnlockCache(int moduleId) const;
    const ILUnlockCfg* GetUnlockCfg(int moduleId) const;
    /// The success texts of the module's first group, one a line; empty without a row.
    std::string ConditionSuccessTip(int moduleId);

protected:
    /// A released instance takes its rows with it: the next one reads them again.
    void InternalRelease() override;

private:
    void ReciveAllPreDataHandle(EventData& ev);
    void UpdateBreakthroughLevelChangeHandler(EventData& ev);
    void HandlerLeagueBattleResultEvent(EventData& ev);
    void CheckModuleUnlockStatus();
    void Subscribe(bool on);

    static inline bool isinited = false;
    std::map<int, const ILUnlockCfg*> unlockcfgs;
    std::vector<const ILUnlockCfg*> unlockfunclist;
    std::map<int, bool> unlockstatus;
    bool isreciveddatas = false;
};

}  // namespace Quillmere::Core
