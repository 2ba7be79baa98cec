/*
 * Decides which modules are open from the unlock rows and keeps the answers in a cache. Init
 * collects the ordinary rows and subscribes to progress events; the pre-data event fills the
 * cache, and later events recheck what is still locked and announce what opens. IsUnlock evaluates
 * the conditions afresh and returns the reason for a lock, while IsUnlockCache reads the stored
 * result.
 */
#include "lobby/base/unlock/ModuleUnlockMgr.h"

#include "core/events/EventsManager.h"
#include "core/util/UtilText.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILEventHooks.h"
#include "lobby/base/unlock/ConditionMgr.h"

#include "generated/lobby/tables/ILCfgMgr.h"

namespace Quillmere::Core
{

using Quillmere::Define::ILEventDefine;

void ModuleUnlockMgr::Init()
{
    ILModuleSystem::Init();
    // The base's Init runs on each call; the guard keeps the rows from being listed and the events
    // from being hooked a second time.
    if (isinited)
    {
        return;
    }
    isinited = true;
    for (const ILUnlockCfg* row : ILCfgMgr::GetILUnlockCfgList())
    {
        // Rows of another type are left out of the map, so IsUnlock finds no row for them and
        // reports them open.
        if (row == nullptr || row->unlock_type != ORDINARY)
        {
            continue;
        }
        unlockcfgs[row->function_id] = row;
        unlockfunclist.push_back(row);
    }
    Subscribe(true);
}

// One list serves both directions, so what is unhooked matches what was hooked. The handlers are
// bound to this object and have to be off before it goes away.
void ModuleUnlockMgr::Subscribe(bool on)
{
    using H = EventsManager::EventHandler;
    const std::pair<std::string_view, H> handlers[] = {
        {ILEventDefine::RECIVE_ALL_PREDATA, H::Bind<&ModuleUnlockMgr::ReciveAllPreDataHandle>(this)},
        {ILEventDefine::UPDATE_BREAKTHROUGH_LEVEL,
         H::Bind<&ModuleUnlockMgr::UpdateBreakthroughLevelChangeHandler>(this)},
        {ILEventDefine::UPDATE_LEAGUE_DATA, H::Bind<&ModuleUnlockMgr::HandlerLeagueBattleResultEvent>(this)},
    };
    Quillmere::UI::HookEvents(handlers, on);
}

void ModuleUnlockMgr::Destroy()
{
    Subscribe(false);
    unlockcfgs.clear();
    unlockfunclist.clear();
    unlockstatus.clear();
    isinited = false;
    isreciveddatas = false;
    ILModuleSystem::Destroy();
}

void ModuleUnlockMgr::InternalRelease()
{
    Subscribe(false);
    isinited = false;
}

// No value means unlocked; a text is the reason for the lock. If the first group holds A and B and
// the second holds C, the module opens with A and B together or with C alone.
std::optional<std::string> ModuleUnlockMgr::IsUnlock(int moduleId)
{
    const ILUnlockCfg* row = GetUnlockCfg(moduleId);
    if (row == nullptr || (!row->condition1 && !row->condition2))
    {
        return std::nullopt;
    }
    auto& conditions = *ConditionMgr::Instance();
    auto text = [&](const dm::tables::Int2Array& group) -> std::optional<std::string>
    {
        if (!group)
        {
            return std::nullopt;
        }
        auto failed = conditions.ParseConditions(group);
        // An empty text counts as no failure, since callers take an empty reason as open.
        return failed && failed->empty() ? std::nullopt : failed;
    };
    const auto first = text(row->condition1);
    const auto second = text(row->condition2);
    // The groups are alternatives: one present group that is met unlocks the module.
    if ((row->condition1 && !first) || (row->condition2 && !second))
    {
        return std::nullopt;
    }
    // Both groups exist and both failed, so the player is shown the two ways to open the module in
    // one text.
    if (first && second)
    {
        return Util::FormatLocalizationWord(
            "OR_CONDTION_LINK", std::map<std::string, std::string>{{"COND_1", *first}, {"COND_2", *second}});
    }
    return first ? first : second;
}

// Until the pre-data arrives this answers locked for every module, even one without a row, because
// progress is not known yet. After that, a module with a row but no stored status is locked too.
bool ModuleUnlockMgr::IsUnlockCache(int moduleId) const
{
    if (!isreciveddatas)
    {
        return false;
    }
    // A module without an unlock row has nothing to wait for: it is open.
    const auto found = unlockstatus.find(moduleId);
    return found == unlockstatus.end() ? !unlockcfgs.contains(moduleId) : found->second;
}

const ILUnlockCfg* ModuleUnlockMgr::GetUnlockCfg(int moduleId) const
{
    const auto found = unlockcfgs.find(moduleId);
    return found == unlockcfgs.end() ? nullptr : found->second;
}

std::string ModuleUnlockMgr::ConditionSuccessTip(int moduleId)
{
    const ILUnlockCfg* row = GetUnlockCfg(moduleId);
    if (row == nullptr || !row->condition1)
    {
        return {};
    }
    std::string built;
    bool first = true;
    for (const dm::tables::IntArray& entry : *row->condition1)
    {
        if (!first)
        {
            built += "\r\n";
        }
        first = false;
        // An entry without a text adds an empty string but keeps its line break, so line positions
        // still match the entries.
        built += ConditionMgr::Instance()->GetConditionSuccessTip(entry).value_or(std::string());
    }
    return built;
}

// Fills the cache without publishing, so modules that are already open are not announced as newly
// unlocked.
void ModuleUnlockMgr::ReciveAllPreDataHandle(EventData&)
{
    isreciveddatas = true;
    for (auto it = unlockfunclist.rbegin(); it != unlockfunclist.rend(); ++it)
    {
        const ILUnlockCfg* row = *it;
        unlockstatus[row->function_id] = !IsUnlock(row->function_id).has_value();
    }
}

void ModuleUnlockMgr::UpdateBreakthroughLevelChangeHandler(EventData&)
{
    if (isreciveddatas)
    {
        CheckModuleUnlockStatus();
    }
}

void ModuleUnlockMgr::HandlerLeagueBattleResultEvent(EventData&)
{
    if (isreciveddatas)
    {
        CheckModuleUnlockStatus();
    }
}

// Moves modules from locked to unlocked and not back: an open one is skipped without evaluating
// its conditions. A status not stored yet starts as false.
void ModuleUnlockMgr::CheckModuleUnlockStatus()
{
    for (auto it = unlockfunclist.rbegin(); it != unlockfunclist.rend(); ++it)
    {
        const ILUnlockCfg* row = *it;
        bool& unlocked = unlockstatus[row->function_id];
        if (!unlocked && !IsUnlock(row->function_id).has_value())
        {
            // Stored before the event goes out, so a listener that asks IsUnlockCache already
            // finds the module open. The event is published once per module opened.
            unlocked = true;
            EventsManager::Publish(ILEventDefine::MODULE_TO_UNLOCK);
        }
    }
}

}  // namespace Quillmere::Core
