/*
 * Turns the server's progress into live guide steps, enters them on events, and finishes, skips or
 * hides them. Progress passes through UpdataGuideList to UpdateGuideList, which makes steps from
 * the table and files each under its trigger key; TriggerEvent picks one and EnterGuide makes it
 * the single current step. FinishGuide and CoerceSkip report a step and take it out through
 * RemoveGuide. Handlers can call back into the engine at many points, so raw step pointers stay
 * usable only under a Scope, and `removed` is tested after calls that publish. LoadTable has to
 * run before progress arrives, because steps are found through its group maps.
 */
#include "lobby/hall/ILGuideSystem.h"

#include "engine/module/ModuleDomain.h"

#include "core/events/GuideDefine.h"
#include "core/events/GuideTrigger.h"
#include "core/log/BDebug.h"
#include "core/util/MonoUtils.h"

#include "net/connection/ILGameNetwork.h"

#include "ui/widgets/UIClickPassHandler.h"
#include "ui/windows/WindowManager.h"

#include "app/config/Configuration.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/base/tables/ILListOrder.h"
#include "lobby/base/unlock/ModuleUnlockMgr.h"
#include "lobby/base/window/ILWindow.h"
#include "lobby/hall/ILGuideLog.h"
#include "lobby/hall/ILGuideMsg.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <algorithm>
#include <set>

namespace Quillmere::UI
{

namespace
{

using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;
using Quillmere::Define::GuideDefine;
using Quillmere::Define::GuideShowType;
using Quillmere::Define::GuideSkip;
using Quillmere::Define::GuideState;
using Quillmere::Define::GuideTrigger;
using Quillmere::Define::GuideTriggerEventType;
using Quillmere::Define::ILEventDefine;
using H = EventsManager::EventHandler;

// Limits idle objects only; a recycled step beyond this count is freed instead of kept.
constexpr std::size_t kPoolMax = 128;

template <class T>
bool Contains(const std::vector<T>& list, const T& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::string LastSegment(const std::string& path)
{
    // "Gudie/ILModuleUnlockUI" gives "ILModuleUnlockUI"; a name without a slash is returned whole.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// The window's name as the guide compares it: its root object's, the last segment of its path.
bool WindowName(const EventData& ev, std::string& name)
{
    // The pointer form of any_cast yields null for another payload type instead of throwing, so a
    // foreign event is merely refused.
    const auto* window = std::any_cast<BaseWindowPtr>(&ev.data);
    if (window == nullptr || *window == nullptr)
    {
        return false;
    }
    name = LastSegment((*window)->name);
    return true;
}

// The result points into the event's own data, so it may be used only while the event is being
// handled.
const std::string* PathOf(const EventData& ev)
{
    const auto* path = std::any_cast<std::string>(&ev.data);
    return path != nullptr && !path->empty() ? path : nullptr;
}

// The events a step's lists may name: the engine's own, the battle's and the triggers.
const std::set<std::string, std::less<>>& KnownCallbacks()
{
    // Built once, on first use. MissingOf checks the table against it, so an event name missing
    // both here and in the events manager makes a step that lists it count as bad.
    static const std::set<std::string, std::less<>> known = []
    {
        std::set<std::string, std::less<>> names{
            std::string(ILEventDefine::GUIDE_ENTER_EVENT),
            std::string(GuideDefine::JOIN_TUTORIAL_BATTLE_EVENT),
            std::string(GuideDefine::JOIN_LOOTEXP_TUTORIAL_EVENT),
            std::string(GuideDefine::LOOTEXP_TUTORIAL_START_EVENT),
            std::string(GuideDefine::ASSIGN_ABILITY_EVENT),
            std::string(GuideDefine::DISABLE_INPUT_EVENT),
            std::string(GuideDefine::SHOW_MOVE_BTN_EVENT),
            std::string(GuideDefine::SHOW_MELEE_BTN_EVENT),
            std::string(GuideDefine::SHOW_DASH_BTN_EVENT),
            std::string(GuideDefine::SHOW_THROW_BTN_EVENT),
            std::string(GuideDefine::SHOW_POWERUP_BTN_EVENT),
            std::string(GuideDefine::ENTER_IDLE_STATE_EVENT),
            std::string(GuideDefine::PLAYER_DASH_EVENT),
            std::string(GuideDefine::PLAYER_RECOVER_HP_EVENT),
            std::string(GuideDefine::PLAYER_RECOVER_USP_EVENT),
            std::string(GuideDefine::UNPAUSE_WORLD_EVENT),
            std::string(GuideDefine::PAUSE_WORLD_EVENT),
            std::string(GuideDefine::NozzleRobotShootEvent),
            std::string(GuideDefine::OPEN_DIALOG_UI_EVENT),
            std::string(GuideDefine::CLOSE_DIALOG_UI_EVENT),
            std::string(GuideDefine::OPEN_WINDOW_UI_EVENT),
            std::string(GuideDefine::CLOSE_WINDOW_UI_EVENT),
            std::string(GuideDefine::OPEN_HERO_TRIALDIALOG_UI_EVENT),
            std::string(GuideDefine::FOCUS_LOCAL_EVENT),
            std::string(GuideDefine::FOCUS_LOCAL_HUD_EVENT),
            std::string(GuideDefine::FOCUS_TEAMMATE_EVENT),
            std::string(GuideDefine::FOCUS_ENEMY_EVENT),
        };
        for (std::string_view trigger :
             {GuideTrigger::LOGIN_GAME_TRIGGER, GuideTrigger::JOIN_LOOT_EXP_BATTLE_TRIGGER,
              GuideTrigger::COMMODITY_EXHIBITION_COMPLETE, GuideTrigger::HALL_UI_FREEZE,
              GuideTrigger::HALL_UI_UNFREEZE, GuideTrigger::EQUIP_PART_SUCCEED_TRIGGER,
              GuideTrigger::BT_ROUND_START_TRIGGER, GuideTrigger::LET_ROUND_READY_TRIGGER,
              GuideTrigger::ENTER_MELEE_RANGE_TRIGGER, GuideTrigger::ENTER_THROW_RANGE_TRIGGER,
              GuideTrigger::ENTER_POWERUP_RANGE_TRIGGER, GuideTrigger::ON_DASH_END_TRIGGER,
              GuideTrigger::ENTER_DASH_RANGE_TRIGGER, GuideTrigger::TUTORIAL_UPGREADE_TRIGGER})
        {
            names.emplace(trigger);
        }
        return names;
    }();
    return known;
}

bool WindowKnown(std::string_view name)
{
    // The hook, when set, replaces the lobby's own lookup entirely.
    return ILGuideSystem::hooks.windowKnown ? ILGuideSystem::hooks.windowKnown(name)
                                            : ILGuideSystem::LobbyHasWindow(name);
}

/// What a row names that the lobby does not have; empty when it names nothing missing.
std::string MissingOf(const ILGuideCfg& row)
{
    // Checks run from trigger window to target window, unlock window and then both event lists.
    // The first missing name is returned, so a row with two gaps reports one.
    const auto type = static_cast<GuideTriggerEventType>(row.triggerEventType);
    if ((type == GuideTriggerEventType::OpenUI || type == GuideTriggerEventType::HideUI) &&
        !WindowKnown(row.triggerEvent))
    {
        return "trigger window \"" + row.triggerEvent + "\"";
    }
    if (ILGuideSystem::NeedTarget(row.showType))
    {
        // "Hall/Btn" asks for the window "Hall". An empty path gives an empty name, which is not
        // counted as missing.
        const std::string first = row.uiPath.substr(0, row.uiPath.find('/'));
        if (!first.empty() && !WindowKnown(first))
        {
            return "target window \"" + first + "\"";
        }
    }
    if (row.showType == static_cast<int>(GuideShowType::ModuleUnlock) &&
        !WindowKnown(LastSegment(std::string(ILGuide::MODULE_UNLOCK_UI))))
    {
        return "window \"" + std::string(ILGuide::MODULE_UNLOCK_UI) + "\"";
    }
    for (const auto* list : {&row.enterCallMethod, &row.finishCallMethod})
    {
        // The parameters must come from the same half of the row as the names, since the two are
        // matched by index below.
        const auto* params = list == &row.enterCallMethod ? &row.enterMethodParam : &row.finishMethodParam;
        if (!*list)
        {
            continue;
        }
        for (std::size_t i = 0; i < (*list)->size(); ++i)
        {
            const std::string& name = (**list)[i];
            // A name outside the known set still passes if the events manager has it, so the
            // answer can depend on what is registered when the table loads.
            if (!KnownCallbacks().contains(name) && !EventsManager::HasKey(name))
            {
                return "callback \"" + name + "\"";
            }
            // For these four events the parameter is a window path and is checked too; parameters
            // of other events are not looked at.
            const bool opensWindow =
                name == GuideDefine::OPEN_DIALOG_UI_EVENT || name == GuideDefine::OPEN_WINDOW_UI_EVENT ||
                name == GuideDefine::CLOSE_DIALOG_UI_EVENT || name == GuideDefine::CLOSE_WINDOW_UI_EVENT;
            if (opensWindow && *params && i < (*params)->size())
            {
                const std::string& path = (**params)[i];
                if (!path.empty() && path != "null" && !WindowKnown(LastSegment(path)))
                {
                    return "window \"" + path + "\"";
                }
            }
        }
    }
    return {};
}

/// A chain of ids through pre and post links that comes back to where it began, empty when none does.
std::vector<int> FindCycle(const std::vector<const ILGuideCfg*>& rows)
{
    std::map<int, std::vector<int>> after;  // id -> the ids that must come after it
    for (const ILGuideCfg* row : rows)
    {
        // Both kinds of link become edges from earlier to later: step 1 with post 2 gives 1 -> 2,
        // and step 3 with pre 2 gives 2 -> 3. Ids below 1 mean no link.
        if (row->postGuideID > 0)
        {
            after[row->ID].push_back(row->postGuideID);
        }
        if (row->preGuideID >= 1)
        {
            after[row->preGuideID].push_back(row->ID);
        }
    }
    std::map<int, int> mark;  // 1 on the path, 2 done
    std::vector<int> path;
    std::vector<int> cycle;
    // Depth-first search, held in a std::function because the lambda calls itself. It returns true
    // as soon as `cycle` is filled.
    std::function<bool(int)> visit = [&](int id)
    {
        mark[id] = 1;
        path.push_back(id);
        // This lookup inserts an empty entry for an id with no followers while the loop at the
        // bottom walks the same map. std::map keeps iterators and references valid on insertion; a
        // container that rehashes or moves its elements would break both loops.
        for (int next : after[id])
        {
            if (mark[next] == 1)
            {
                // With the path 1, 2, 3 and a link from 3 to 2, the cycle becomes 2, 3, 2: the
                // lead-in is cut and the start repeated at the end.
                cycle.assign(std::find(path.begin(), path.end(), next), path.end());
                cycle.push_back(next);
                return true;
            }
            if (mark[next] == 0 && visit(next))
            {
                return true;
            }
        }
        path.pop_back();
        // A finished id is not walked again, so ids shared by several chains cost one visit.
        mark[id] = 2;
        return false;
    };
    for (const auto& entry : after)
    {
        if (mark[entry.first] == 0 && visit(entry.first))
        {
            return cycle;
        }
    }
    return {};
}

}  // namespace

// Without a window manager or a module domain every name counts as present, so no step is marked
// bad for its windows then.
bool ILGuideSystem::LobbyHasWindow(std::string_view windowName)
{
    const auto* domain = WindowManager::IsInited() ? WindowManager::Services().moduleDomain : nullptr;
    return domain == nullptr || domain->FindClass(WindowClassName(windowName)) != nullptr;
}

// Holds recycling back until the outermost engine call returns.
class ILGuideSystem::Scope
{
public:
    // Scopes nest: an engine call made from a handler inside another call raises the depth to 2.
    explicit Scope(ILGuideSystem& system) : system_(system) { ++system_.depth_; }
    ~Scope()
    {
        // Only the drop back to 0 cleans steps up. Doing it sooner would wipe a step that an outer
        // call still holds by raw pointer.
        if (--system_.depth_ == 0)
        {
            system_.FlushRecycled();
        }
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    ILGuideSystem& system_;
};

// Waiting coroutines hold their own share of alive_, so they can read false after this object is
// gone and leave before touching a member.
ILGuideSystem::~ILGuideSystem()
{
    *alive_ = false;
    Subscribe(false);
    UnSubscribTriggerEvents();
}

void ILGuideSystem::Warn(const std::string& text)
{
    BDebug::LogWarning("GUIDE : " + text);
}

void ILGuideSystem::Init()
{
    ILModuleSystem::Init();
    // Unlike the reply to a report, this push also names a step to finish and says whether the
    // whole guide is complete.
    Quillmere::Protocol::ILGameNetwork::RegisterMsg(
        Quillmere::Protocol::ILMessageID::GCxNoviceGuideEvent,
        OnPush<Msg::GCxNoviceGuideEvent>(
            [](const Msg::GCxNoviceGuideEvent& push)
            {
                ILGuideSystem::Instance()->OnNoviceGuideEvent(
                    push.GuideId(), std::vector<int>(push.NextGuideIds().begin(), push.NextGuideIds().end()),
                    std::vector<int>(push.CompleteGroupIds().begin(), push.CompleteGroupIds().end()),
                    push.CompleteNoviceGuide());
            }));
    Subscribe(true);
    LoadTable();
    cur_guide_ = nullptr;
}

void ILGuideSystem::OnSubscribe(bool on)
{
    // One table serves both directions, so a handler added here is also removed. The handlers are
    // bound anew on each call, which relies on two binds of the same method and object comparing
    // equal.
    const std::pair<std::string_view, H> handlers[] = {
        {GuideDefine::JOIN_TUTORIAL_BATTLE_EVENT, H::Bind<&ILGuideSystem::OnJoinTutorialBattle>(this)},
        {GuideDefine::JOIN_LOOTEXP_TUTORIAL_EVENT, H::Bind<&ILGuideSystem::OnJoinLootExpTutorial>(this)},
        {GuideDefine::OPEN_DIALOG_UI_EVENT, H::Bind<&ILGuideSystem::OnOpenDialog>(this)},
        {GuideDefine::OPEN_HERO_TRIALDIALOG_UI_EVENT, H::Bind<&ILGuideSystem::OnOpenHeroTrialDialog>(this)},
        {GuideDefine::CLOSE_DIALOG_UI_EVENT, H::Bind<&ILGuideSystem::OnCloseDialog>(this)},
        {GuideDefine::OPEN_WINDOW_UI_EVENT, H::Bind<&ILGuideSystem::OnOpenWindow>(this)},
        {GuideDefine::CLOSE_WINDOW_UI_EVENT, H::Bind<&ILGuideSystem::OnCloseWindow>(this)},
        {ILEventDefine::HIDE_WINDOW_COMPLETE, H::Bind<&ILGuideSystem::OnHideWindow>(this)},
    };
    for (const auto& [name, handler] : handlers)
    {
        if (on)
        {
            EventsManager::Subscrib(name, handler);
        }
        else
        {
            EventsManager::UnSubscrib(name, handler);
        }
    }
    // The message is registered in Init, not in the branch above, so switching the subscription on
    // again does not by itself restore it.
    if (!on)
    {
        Quillmere::Protocol::ILGameNetwork::UnRegisterMsg(
            Quillmere::Protocol::ILMessageID::GCxNoviceGuideEvent);
    }
}

// Rebuilds the group maps from nothing. When the table is refused they stay empty, so
// UpdateGuideList finds no group for any id and makes no steps.
void ILGuideSystem::LoadTable()
{
    grouplistdic_.clear();
    guideParentGroupDic_.clear();
    loadError_.clear();
    badSteps_.clear();
    // The shared list in group and step order, for every later reader too.
    ILListOrder::SortGuideList();
    const std::vector<const ILGuideCfg*>& rows = ILCfgMgr::GetILGuideCfgList();
    // Steps in a circle of pre links would each wait for another, and post links would lead back
    // to their own start.
    if (const std::vector<int> cycle = FindCycle(rows); !cycle.empty())
    {
        std::string ids;
        for (int id : cycle)
        {
            ids += (ids.empty() ? "" : " -> ") + std::to_string(id);
        }
        loadError_ = "the guide's pre and post steps run in a circle: " + ids;
        BDebug::LogError("GUIDE : table refused, " + loadError_);
        return;
    }
    for (const ILGuideCfg* row : rows)
    {
        grouplistdic_[row->groupId].push_back(row);
        guideParentGroupDic_[row->ID] = row->groupId;
        if (const std::string missing = MissingOf(*row); !missing.empty())
        {
            // The step stays in the group maps, because CreatGuide has to meet it there to report
            // it as passed.
            badSteps_.push_back(row->ID);
            Warn("step " + std::to_string(row->ID) + " names the missing " + missing + "; it is skipped");
        }
    }
}

void ILGuideSystem::Destroy()
{
    if (cur_guide_ != nullptr)
    {
        // Remembered so that RestoreBreakGuide can enter the same step again after the next login.
        breakGuideID = cur_guide_->ID;
        cur_guide_ = nullptr;
    }
    if (WindowManager::IsInited())
    {
        WindowManager::CloseDialog(std::string(ILGuide::GUIDANCE_UI), true);
    }
    Subscribe(false);
    StopTemporaryShow();
    UnSubscribTriggerEvents();
    // RemoveGuide is not used here: these steps are unfinished and must not land in
    // completedGuides. Marking them removed stops code still running for them.
    for (auto it = unfinishedGuides_.rbegin(); it != unfinishedGuides_.rend(); ++it)
    {
        (*it)->removed = true;
        recycled_.push_back(*it);
    }
    unfinishedGuides_.clear();
    // Inside another engine call the flush is left to the outermost Scope.
    if (depth_ == 0)
    {
        FlushRecycled();
    }
    nextGuideIds.clear();
    completedGroupIds.clear();
    completedGuides.clear();
    unfinishedGroupDic_.clear();
    unfinishedSquadDic_.clear();
    grouplistdic_.clear();
    guideParentGroupDic_.clear();
    loginskipguides_.clear();
    eventHandler_.clear();
    clickNotTargetHideWeakGuide_ = nullptr;
    hasOpenUIOnHideGuide_ = false;
    // Pending waits of the old initialisation end with it.
    *alive_ = false;
    // A new flag is needed, since raising the old one again would revive the waits that still
    // share it.
    alive_ = std::make_shared<bool>(true);
    ILModuleSystem::Destroy();
}

void ILGuideSystem::FlushRecycled()
{
    std::vector<std::shared_ptr<ILGuide>> done;
    // The list is swapped out first, so anything recycled during the loop goes to a fresh list
    // instead of the one being walked.
    done.swap(recycled_);
    for (const auto& guide : done)
    {
        // Cleaned before pooling, which also drops the step's pointer to its table row.
        guide->Cleanup();
        if (pool_.size() < kPoolMax && !Contains(pool_, guide))
        {
            pool_.push_back(guide);
        }
    }
}

std::shared_ptr<ILGuide> ILGuideSystem::TakeFromPool()
{
    if (pool_.empty())
    {
        return std::make_shared<ILGuide>();
    }
    // The caller has to Init the object before filing it, as a pooled step has no row and ID 0.
    std::shared_ptr<ILGuide> guide = std::move(pool_.back());
    pool_.pop_back();
    return guide;
}

// ---- progress and live steps ----

void ILGuideSystem::RespondLogin(const Msg::GCxLoginRespond& answer)
{
    RespondLogin(
        answer.CompleteNoviceGuide(),
        std::vector<int>(answer.InProgressGuideIdList().begin(), answer.InProgressGuideIdList().end()),
        std::vector<int>(answer.CompleteGuideGroupIds().begin(), answer.CompleteGuideGroupIds().end()));
}

// The order matters: steps must exist before LoginSkip can drop the skippable ones, keys are
// subscribed only for those that remain, and the interrupted step is entered last, once the live
// lists are settled.
void ILGuideSystem::RespondLogin(bool complete, const std::vector<int>& inProgress,
                                 const std::vector<int>& completedGroups)
{
    Scope scope(*this);
    completeNoviceGuide = complete;
    UpdataGuideList(inProgress, completedGroups);
    UpdateGuideList();
    LoginSkip();
    SubscribTriggerEvents();
    RestoreBreakGuide();
}

void ILGuideSystem::ResponseNoviceGuide(const std::vector<int>& next, const std::vector<int>& completedGroups)
{
    Scope scope(*this);
    UpdataGuideList(next, completedGroups);
    // Steps are made and subscribed here but none is entered; that is left to a trigger or a post
    // link.
    RefreshCurrenttGuide();
}

void ILGuideSystem::OnNoviceGuideEvent(int guideId, const std::vector<int>& next,
                                       const std::vector<int>& completedGroups, bool complete)
{
    Scope scope(*this);
    // Kept so the hook below runs only on the change from incomplete to complete, not on each
    // later push.
    const bool was = completeNoviceGuide;
    completeNoviceGuide = complete;
    UpdataGuideList(next, completedGroups);
    RefreshCurrenttGuide();
    for (int id : next)
    {
        // A next step in group 5 means the server has passed the groups below it, so their live
        // steps are skipped. Ids the table does not have are ignored.
        if (const auto group = guideParentGroupDic_.find(id); group != guideParentGroupDic_.end())
        {
            SkipBeforGroup(group->second);
        }
    }
    ServerTrigger(guideId);
    if (!was && complete && hooks.requestDrawLottoData)
    {
        hooks.requestDrawLottoData();
    }
}

void ILGuideSystem::UpdataGuideList(const std::vector<int>& next, const std::vector<int>& completedGroups)
{
    nextGuideIds = next;
    completedGroupIds = completedGroups;
}

void ILGuideSystem::UpdateGuideList()
{
    // Walks a copy, so the loop stays valid should nextGuideIds be replaced while steps are being
    // made.
    for (int id : std::vector<int>(nextGuideIds))
    {
        const ILGuideCfg* row = ILCfgMgr::GetILGuideCfg(id);
        const auto group = guideParentGroupDic_.find(id);
        if (row == nullptr || group == guideParentGroupDic_.end())
        {
            continue;
        }
        for (const ILGuideCfg* step : grouplistdic_[group->second])
        {
            // The named step and those after it in its group are made: with serials 1 to 5 and the
            // server at 3, steps 3, 4 and 5. The completed check keeps a late reply from bringing
            // back a step already done here.
            if (step->serialNumber >= row->serialNumber && !Contains(completedGuides, step->ID))
            {
                CreatGuide(*step);
            }
        }
    }
}

void ILGuideSystem::CreatGuide(const ILGuideCfg& row)
{
    // Successive replies can name the same steps, so an id that is already live is left as it is.
    if (GetGuide(row.ID) != nullptr)
    {
        return;
    }
    if (Contains(badSteps_, row.ID))
    {
        // Logged at load; reported so the server's progress moves past it.
        completedGuides.push_back(row.ID);
        ILGuideMsg::SendNoviceGuideRequest(row.ID, {});
        return;
    }
    std::shared_ptr<ILGuide> guide = TakeFromPool();
    guide->Init(row);
    // This list owns the step; the group, squad and trigger lists hold raw pointers. RemoveGuide
    // has to clear each of them, so a new list added here needs a matching removal there.
    unfinishedGuides_.push_back(guide);
    unfinishedGroupDic_[row.groupId].push_back(guide.get());
    unfinishedSquadDic_[row.squad].push_back(guide.get());
    RegisterGuide(guide.get());
}

void ILGuideSystem::RegisterGuide(ILGuide* guide)
{
    const std::string key = guide->GetTriggerEventStr();
    // A step without a key gets no trigger and is entered by id instead, for example through
    // another step's post link.
    if (key.empty())
    {
        return;
    }
    // This files the step only. The events manager learns of a new key in SubscribTriggerEvents,
    // which has to run afterwards.
    auto& list = eventHandler_[key];
    if (!Contains(list, guide))
    {
        list.push_back(guide);
    }
}

void ILGuideSystem::RemoveGuide(ILGuide* guide)
{
    if (guide == nullptr || guide->removed)
    {
        return;
    }
    // Set before anything else, so a nested call for the same step returns at the top.
    guide->removed = true;
    if (!Contains(completedGuides, guide->ID))
    {
        completedGuides.push_back(guide->ID);
    }
    const auto owner = std::find_if(unfinishedGuides_.begin(), unfinishedGuides_.end(),
                                    [guide](const auto& live) { return live.get() == guide; });
    // Keeps the object alive after the owning entry is erased, since `guide` is still used below.
    std::shared_ptr<ILGuide> held;
    if (owner != unfinishedGuides_.end())
    {
        held = *owner;
        unfinishedGuides_.erase(owner);
    }
    auto drop = [guide](std::map<int, std::vector<ILGuide*>>& dic, int key)
    {
        if (auto it = dic.find(key); it != dic.end())
        {
            std::erase(it->second, guide);
        }
    };
    if (guide->cfg != nullptr)
    {
        drop(unfinishedGroupDic_, guide->cfg->groupId);
        drop(unfinishedSquadDic_, guide->cfg->squad);
    }
    const std::string key = guide->GetTriggerEventStr();
    if (auto it = eventHandler_.find(key); it != eventHandler_.end())
    {
        std::erase(it->second, guide);
        // When the last step of a key goes, its subscription goes with it. `key` is a separate
        // string, so it outlives the erased map entry.
        if (it->second.empty())
        {
            eventHandler_.erase(it);
            if (Contains(subscribedKeys_, key))
            {
                EventsManager::UnSubscrib(key, TriggerHandler());
                std::erase(subscribedKeys_, key);
            }
        }
    }
    if (cur_guide_ == guide)
    {
        cur_guide_ = nullptr;
    }
    if (clickNotTargetHideWeakGuide_ == guide)
    {
        clickNotTargetHideWeakGuide_ = nullptr;
    }
    if (held)
    {
        recycled_.push_back(std::move(held));
    }
    // Outside any engine call the step is wiped right here, so a caller that needs it afterwards
    // must hold a Scope.
    if (depth_ == 0)
    {
        FlushRecycled();
    }
}

void ILGuideSystem::SubscribTriggerEvents()
{
    for (const auto& entry : eventHandler_)
    {
        // Without this check a second pass would subscribe the same handler to a key twice.
        if (!Contains(subscribedKeys_, entry.first))
        {
            EventsManager::Subscrib(entry.first, TriggerHandler());
            subscribedKeys_.push_back(entry.first);
        }
    }
}

void ILGuideSystem::UnSubscribTriggerEvents()
{
    for (const std::string& key : subscribedKeys_)
    {
        EventsManager::UnSubscrib(key, TriggerHandler());
    }
    subscribedKeys_.clear();
}

void ILGuideSystem::RefreshCurrenttGuide()
{
    // Steps are made first, so that their keys are in eventHandler_ when the subscriptions are
    // renewed.
    UpdateGuideList();
    UnSubscribTriggerEvents();
    SubscribTriggerEvents();
}

void ILGuideSystem::LoginSkip()
{
    if (unfinishedGuides_.empty())
    {
        return;
    }
    for (const auto& entry : unfinishedGroupDic_)
    {
        for (ILGuide* guide : entry.second)
        {
            // Only the unbroken run at the head of a group is taken: with skip types Skip, Skip,
            // other, Skip, the first two steps go and the fourth stays.
            if (guide->cfg == nullptr || guide->cfg->skipType != static_cast<int>(GuideSkip::Skip))
            {
                break;
            }
            loginskipguides_.push_back(guide);
        }
    }
    // The steps are gathered before any is skipped, because CoerceSkip erases from the very lists
    // walked above.
    const std::vector<ILGuide*> skips = std::move(loginskipguides_);
    // A moved-from vector has an unspecified content, so it is emptied explicitly.
    loginskipguides_.clear();
    for (ILGuide* guide : skips)
    {
        CoerceSkip(guide);
    }
}

void ILGuideSystem::RestoreBreakGuide()
{
    if (breakGuideID > 0)
    {
        const int id = breakGuideID;
        // Cleared before the attempt, so the step is restored at most once. EnterGuide accepts the
        // null that comes back when the id is no longer live.
        breakGuideID = 0;
        EnterGuide(GetGuide(id));
    }
}

std::vector<ILGuide*> ILGuideSystem::Unfinished() const
{
    // The result is a copy of the list, so a caller may finish or skip steps while walking it.
    std::vector<ILGuide*> live;
    for (const auto& guide : unfinishedGuides_)
    {
        live.push_back(guide.get());
    }
    return live;
}

// A removed step is no longer found, even while its object still waits to be recycled.
ILGuide* ILGuideSystem::GetGuide(int id) const
{
    for (const auto& guide : unfinishedGuides_)
    {
        if (guide->ID == id)
        {
            return guide.get();
        }
    }
    return nullptr;
}

bool ILGuideSystem::IsCompleated(int id) const
{
    const ILGuideCfg* row = ILCfgMgr::GetILGuideCfg(id);
    if (row == nullptr)
    {
        ILGuideLog::Log("IsCompleated:, " + std::to_string(id) + " guide cfg is null");
        return false;
    }
    // The server's word on a whole group comes before the local lists.
    if (Contains(completedGroupIds, row->groupId))
    {
        return true;
    }
    const auto group = unfinishedGroupDic_.find(row->groupId);
    if (group == unfinishedGroupDic_.end() || group->second.empty())
    {
        return GetGuide(id) == nullptr;
    }
    // Relies on the group's live list being in serial order, so that its front is the earliest
    // open step. If that is serial 3, serial 2 counts as done while 3 and 4 do not.
    return row->serialNumber < group->second.front()->cfg->serialNumber;
}

// ---- triggers, entering and finishing ----

void ILGuideSystem::TriggerEvent(EventData& ev)
{
    Scope scope(*this);
    const auto list = eventHandler_.find(ev.type);
    if (list == eventHandler_.end() || list->second.empty())
    {
        return;
    }
    ILGuide* chosen = nullptr;
    // Many steps share these two events, so the window's name selects among them. Any other key
    // takes the step registered first.
    if (ev.type == ILEventDefine::SHOW_WINDOW_COMPLETE || ev.type == ILEventDefine::HIDE_WINDOW_COMPLETE)
    {
        std::string name;
        if (!WindowName(ev, name))
        {
            return;
        }
        for (ILGuide* guide : list->second)
        {
            // A step that is Playing is passed over, so showing its window again does not choose
            // it a second time.
            if (guide->cfg != nullptr && guide->cfg->triggerEvent == name &&
                (guide->state == GuideState::None || guide->state == GuideState::Hide))
            {
                chosen = guide;
                break;
            }
        }
    }
    else
    {
        chosen = list->second.front();
    }
    if (chosen == nullptr)
    {
        return;
    }
    // The event is not stored: a step refused here has to be triggered again once its pre step is
    // done.
    if (chosen->cfg->preGuideID >= 1 && !IsCompleated(chosen->cfg->preGuideID))
    {
        return;
    }
    if (cur_guide_ == nullptr)
    {
        EnterGuide(chosen);
        return;
    }
    // Only logged, not queued. The chosen step stays registered and needs another event after the
    // current one ends.
    if (chosen != cur_guide_ && ev.type != GuideTrigger::HALL_UI_UNFREEZE)
    {
        ILGuideLog::Log("Enter Wait:" + std::to_string(chosen->ID) +
                        ",cur_guide:" + std::to_string(cur_guide_->ID));
    }
}

void ILGuideSystem::EnterGuide(int id)
{
    EnterGuide(GetGuide(id));
}

// Does nothing when another step is current, so callers need not check first. Enter, the skips and
// the publication can each run foreign code, hence the repeated tests of `removed`.
void ILGuideSystem::EnterGuide(ILGuide* guide)
{
    if (SkipGudiance() || guide == nullptr || guide->removed || cur_guide_ != nullptr)
    {
        return;
    }
    Scope scope(*this);
    const bool entered = guide->Enter();
    if (guide->removed)
    {
        return;
    }
    if (cur_guide_ != nullptr && cur_guide_ != guide)
    {
        // Its enter list made another step current: this one waits for its next trigger.
        return;
    }
    if (entered)
    {
        // Entering a step passes the ones before it: first live steps of lower groups, then lower
        // serials of its own squad.
        SkipBeforGroup(guide->cfg->groupId);
        SkipBeforSquad(guide);
        if (guide->removed)
        {
            return;
        }
        // Made current before the event goes out, so a handler that tries to enter another step is
        // turned away.
        cur_guide_ = guide;
        guide->isReopen = false;
        EventsManager::Publish(ILEventDefine::GUIDE_ENTER_EVENT);
        if (guide->removed)
        {
            return;
        }
    }
    const int type = guide->ShowType();
    // A None step is done once its enter list has run, and a step whose needed target was not
    // found is finished so that its post step can still follow. A hidden target keeps mask_target
    // set and leaves the step waiting.
    if (type == static_cast<int>(GuideShowType::None) || (NeedTarget(type) && !guide->mask_target))
    {
        FinishGuide(guide);
    }
}

void ILGuideSystem::FinishGuide(ILGuide* guide)
{
    if (guide == nullptr || guide->removed)
    {
        return;
    }
    Scope scope(*this);
    // Cleared before the finish list is published; otherwise a step entered by that list would be
    // refused.
    NullCurGuide(guide);
    const int post = guide->cfg != nullptr ? guide->cfg->postGuideID : 0;
    guide->Finish();
    // Returns at once if the finish list has already skipped the step.
    RemoveGuide(guide);
    EventsManager::Publish(ILEventDefine::GUIDE_ENTER_EVENT);
    if (post > 0)
    {
        // The post step is entered only after this one has left the lists. If a handler has made
        // another step current by now, EnterGuide refuses and the post step waits for its own
        // trigger.
        EnterGuide(GetGuide(post));
    }
}

void ILGuideSystem::Next()
{
    // Does nothing without a current step, as FinishGuide accepts null.
    FinishGuide(cur_guide_);
}

void ILGuideSystem::ServerTrigger(int id)
{
    ILGuide* guide = GetGuide(id);
    // A step that is waiting or hidden is left alone; only one on show is finished by the server.
    if (guide != nullptr && guide->state == GuideState::Playing)
    {
        FinishGuide(guide);
    }
}

void ILGuideSystem::NullCurGuide(ILGuide* guide)
{
    if (cur_guide_ == guide)
    {
        cur_guide_ = nullptr;
    }
}

// ---- skips ----

void ILGuideSystem::CoerceSkip(ILGuide* guide)
{
    if (guide == nullptr || guide->removed)
    {
        return;
    }
    Scope scope(*this);
    // A skip reports and removes, but publishes no finish list, enters no post step and closes no
    // dialog. A caller that wants the dialog gone closes it itself, as SkipWeakGuide does.
    NullCurGuide(guide);
    ILGuideMsg::SendNoviceGuideRequest(guide->ID, {});
    RemoveGuide(guide);
}

void ILGuideSystem::SkipBeforGroup(int groupId)
{
    for (const ILGuideTriggerGroupCfg* group : ILCfgMgr::GetILGuideTriggerGroupCfgList())
    {
        // The bound is exclusive: for group 5 the groups below it are skipped and 5 itself stays.
        // The loop goes on instead of stopping, so the order of the group table does not matter.
        if (group->ID >= groupId)
        {
            continue;
        }
        const auto live = unfinishedGroupDic_.find(group->ID);
        if (live == unfinishedGroupDic_.end())
        {
            continue;
        }
        // A copy, because CoerceSkip erases from the group's live list. The steps then go from
        // last to first.
        const std::vector<ILGuide*> steps = live->second;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        {
            CoerceSkip(*it);
        }
    }
}

void ILGuideSystem::SkipBeforSquad(ILGuide* guide)
{
    const auto squad = unfinishedSquadDic_.find(guide->cfg->squad);
    if (squad == unfinishedSquadDic_.end())
    {
        return;
    }
    const int serial = guide->cfg->serialNumber;
    const std::vector<ILGuide*> steps = squad->second;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
    {
        // With serial 4 entering, steps 3, 2 and 1 of the squad go in that order. The cfg of the
        // copied pointers stays readable because EnterGuide's Scope holds recycling back.
        if (*it != guide && !(*it)->removed && (*it)->cfg->serialNumber < serial)
        {
            CoerceSkip(*it);
        }
    }
}

bool ILGuideSystem::TrySkipGuide(ILGuide* guide)
{
    // Only steps of the Skip type may go this way; for others the result is false and nothing has
    // changed.
    if (guide == nullptr || guide->removed || guide->cfg == nullptr ||
        !unfinishedGroupDic_.contains(guide->cfg->groupId) ||
        guide->cfg->skipType != static_cast<int>(GuideSkip::Skip))
    {
        return false;
    }
    CoerceSkip(guide);
    return true;
}

bool ILGuideSystem::SkipWeakGuide(ILGuide* guide)
{
    if (guide == nullptr)
    {
        return false;
    }
    Scope scope(*this);
    const std::string open = guide->OpenGuideUIName;
    const std::string target = guide->targetUI ? guide->targetUI->Name() : std::string();
    const int id = guide->ID;
    const bool skipped = TrySkipGuide(guide);
    ILGuideLog::Log("ID: " + std::to_string(id) + ", Target UI : " + target +
                    ", IS SKIP : " + (skipped ? "True" : "False"));
    // TrySkipGuide leaves the dialog open, so it is closed here by the name noted before the skip.
    if (skipped && !open.empty())
    {
        WindowManager::CloseDialog(open, true);
    }
    return skipped;
}

bool ILGuideSystem::HideWeakGuide(ILGuide* guide, const std::string& windowName)
{
    if (guide == nullptr || guide->removed)
    {
        return false;
    }
    Scope scope(*this);
    // A skippable step is dropped for good, not hidden, so the result is false. True means the
    // step is hidden and still live.
    if (SkipWeakGuide(guide))
    {
        return false;
    }
    NullCurGuide(guide);
    guide->Hide(windowName);
    return true;
}

void ILGuideSystem::ClickNotTargetHideWeakGuide(ILGuide* guide)
{
    // Held to the end, so the hidden guide is not recycled before it is kept below.
    Scope scope(*this);
    // The empty name marks that no window is known to cover the step yet; OnTemporaryShow may fill
    // it in.
    if (!HideWeakGuide(guide, std::string()))
    {
        return;
    }
    clickNotTargetHideWeakGuide_ = guide;
    hasOpenUIOnHideGuide_ = false;
    // A second click inside the waiting time finds the handler in place and must not add it again.
    if (!temporarySubscribed_)
    {
        EventsManager::Subscrib(ILEventDefine::SHOW_WINDOW_COMPLETE,
                                H::Bind<&ILGuideSystem::OnTemporaryShow>(this));
        temporarySubscribed_ = true;
    }
    StartTask(RecoverClickedAway());
}

void ILGuideSystem::StopTemporaryShow()
{
    if (temporarySubscribed_)
    {
        EventsManager::UnSubscrib(ILEventDefine::SHOW_WINDOW_COMPLETE,
                                  H::Bind<&ILGuideSystem::OnTemporaryShow>(this));
        temporarySubscribed_ = false;
    }
}

void ILGuideSystem::OnTemporaryShow(EventData& ev)
{
    // One shot: the first window shown ends the watch, whatever window it is.
    StopTemporaryShow();
    std::string name;
    // On a foreign payload the name stays empty, which the test below turns away.
    WindowName(ev, name);
    ILGuideLog::Log("TemporaryUIShow: " + ev.type + ",uiname: " + name);
    if (!name.empty() && !IsGuideUI(name) && clickNotTargetHideWeakGuide_ != nullptr)
    {
        // From now on the step waits for this window to hide, when Uncover enters it again.
        clickNotTargetHideWeakGuide_->BeHideUIName = name;
        hasOpenUIOnHideGuide_ = true;
    }
}

void ILGuideSystem::StartTask(dm::engine::loop::Routine routine)
{
    MonoUtils::StartMonoCoroutine(std::move(routine));
}

dm::engine::loop::Routine ILGuideSystem::RecoverClickedAway()
{
    // The frame keeps its own share of the flag, so it can be read after the waits even if the
    // system is gone.
    const std::shared_ptr<bool> alive = alive_;
    co_await dm::engine::loop::WaitSeconds(0.5);
    co_await dm::engine::loop::WaitSeconds(0.3);
    // Has to come before any member is touched, 0.8 seconds after the click.
    if (!*alive)
    {
        co_return;
    }
    StopTemporaryShow();
    ILGuide* guide = clickNotTargetHideWeakGuide_;
    if (guide == nullptr)
    {
        co_return;
    }
    // No window opened after the click, so the step is shown again. Otherwise it stays hidden
    // until the recorded window closes.
    if (!hasOpenUIOnHideGuide_ && guide->BeHideUIName.empty())
    {
        BDebug::Log("重新打开被关闭的弱引导：" + std::to_string(guide->ID));
        guide->isReopen = true;
        // Cleared before entering, as the step is no longer one that was clicked away.
        clickNotTargetHideWeakGuide_ = nullptr;
        hasOpenUIOnHideGuide_ = false;
        EnterGuide(guide);
    }
}

void ILGuideSystem::OnHideWindow(EventData& ev)
{
    std::string name;
    // The guide's own windows do not count, so closing its dialog does not bring a hidden step
    // back.
    if (!WindowName(ev, name) || IsGuideUI(name))
    {
        return;
    }
    StartTask(Uncover(name));
}

// The name is taken by value, because the coroutine resumes after the event and its data are gone.
dm::engine::loop::Routine ILGuideSystem::Uncover(std::string windowName)
{
    const std::shared_ptr<bool> alive = alive_;
    co_await dm::engine::loop::WaitSeconds(0.05);
    // A step that became current during the wait takes precedence, and the hidden one stays
    // hidden.
    if (!*alive || cur_guide_ != nullptr)
    {
        co_return;
    }
    for (const auto& guide : unfinishedGuides_)
    {
        if (guide->state == GuideState::Hide && guide->BeHideUIName == windowName)
        {
            EnterGuide(guide.get());
            // Leaves the loop at once: EnterGuide can remove steps from unfinishedGuides_, which
            // would invalidate the iteration.
            co_return;
        }
    }
}

bool ILGuideSystem::SkipGudiance()
{
    // This switch stops steps from being entered; progress is still recorded and steps are still
    // made.
    return Configuration::localConfig().skipGudiance;
}

bool ILGuideSystem::IsGuideUI(std::string_view windowName)
{
    // Compared exactly and without a folder, so pass the last segment of a window path.
    return windowName == "ILGuidanceUI" || windowName == "ILModuleUnlockUI" || windowName == "ILLoadingUI" ||
           windowName == "ILLoadingMaskUI" || windowName == "AlertUI";
}

bool ILGuideSystem::NeedTarget(int showType)
{
    const auto type = static_cast<GuideShowType>(showType);
    // Enter, EnterGuide and MissingOf all ask here, so a new kind that points at something on
    // screen has to be added to this list to be checked, looked up and finished alike.
    return type == GuideShowType::ForceClick || type == GuideShowType::ClickStory ||
           type == GuideShowType::WeakClick || type == GuideShowType::DelayWeakClick;
}

// ---- hooks ----

bool ILGuideSystem::EnterTutorial()
{
    if (completeNoviceGuide)
    {
        return false;
    }
    // The flag is lowered, the trigger published and the flag read back. It comes back true when a
    // step entered by the trigger lists the join event, because OnJoinTutorialBattle then runs
    // inside this publication.
    requestJoinBreakthroughBattle = false;
    EventsManager::Publish(GuideTrigger::LOGIN_GAME_TRIGGER);
    return requestJoinBreakthroughBattle;
}

bool ILGuideSystem::EnterLootExpTutorial()
{
    ILGuideLog::Log("Send JoinLootExpBattleTrigger");
    // The same exchange as in EnterTutorial, with OnJoinLootExpTutorial raising the flag, but
    // without the check for a completed guide.
    requestJoinLootExpBattle = false;
    EventsManager::Publish(GuideTrigger::JOIN_LOOT_EXP_BATTLE_TRIGGER);
    return requestJoinLootExpBattle;
}

void ILGuideSystem::CommodityExhibitionComplete()
{
    EventsManager::Publish(GuideTrigger::COMMODITY_EXHIBITION_COMPLETE);
    ILGuideLog::Log("Send Tirrger : CommodityExhibitionComplete");
}

bool ILGuideSystem::ShowHallFinger() const
{
    constexpr int kBreakthrough = 4;
    const std::string locked =
        hooks.breakthroughLockText
            ? hooks.breakthroughLockText()
            : Quillmere::Core::ModuleUnlockMgr::Instance()->IsUnlock(kBreakthrough).value_or("");
    // The text is the reason for the lock, so an empty one means the module is open.
    if (!locked.empty())
    {
        return false;
    }
    const int rookie = ILConstCfg::RookiePeriod() > 0 ? ILConstCfg::RookiePeriod() : ROOKIE_PERIOD_DEFAULT;
    // A rookie period of 5 asks about chapter 4, and the finger goes once that is passed. Without
    // the hook the finger is shown.
    return !(hooks.chapterPassed && hooks.chapterPassed(rookie - 1));
}

void ILGuideSystem::OnJoinTutorialBattle(EventData&)
{
    // Raised even without a hook, so EnterTutorial still learns that a step asked for the battle.
    requestJoinBreakthroughBattle = true;
    if (hooks.startTutorialBattle)
    {
        hooks.startTutorialBattle(TutorialChapterlID);
    }
}

void ILGuideSystem::OnJoinLootExpTutorial(EventData&)
{
    ILGuideLog::Log("Handler JoinLootExpTutorialEvent");
    // Only the flag is set; starting the battle is left to whoever called EnterLootExpTutorial.
    requestJoinLootExpBattle = true;
}

void ILGuideSystem::OnOpenDialog(EventData& ev)
{
    // An event without a path, or with an empty one, is ignored here and in the three handlers
    // below.
    if (const std::string* path = PathOf(ev))
    {
        WindowManager::OpenDialog(*path, {}, false, false);
    }
}

void ILGuideSystem::OnCloseDialog(EventData& ev)
{
    if (const std::string* path = PathOf(ev))
    {
        WindowManager::CloseDialog(*path, true);
    }
}

void ILGuideSystem::OnOpenWindow(EventData& ev)
{
    if (const std::string* path = PathOf(ev))
    {
        WindowManager::OpenWindow(*path, {}, -1, false, false);
    }
}

void ILGuideSystem::OnCloseWindow(EventData& ev)
{
    if (const std::string* path = PathOf(ev))
    {
        WindowManager::CloseWindow(*path, WindowType::Window, true);
    }
}

void ILGuideSystem::OnOpenHeroTrialDialog(EventData&)
{
    const int trial = hooks.lastBattleHeroTrial ? hooks.lastBattleHeroTrial() : 0;
    // With no trial to offer, the exhibition is reported complete a little later, so steps waiting
    // for that trigger can go on.
    if (trial < 1)
    {
        StartTask(LaterCommodityComplete());
        return;
    }
    if (hooks.showHeroTrialOffer)
    {
        hooks.showHeroTrialOffer();
    }
}

dm::engine::loop::Routine ILGuideSystem::LaterCommodityComplete()
{
    const std::shared_ptr<bool> alive = alive_;
    // The wait also moves the publication out of the event that asked for the dialog, so the step
    // that sent it has time to become current or finish first.
    co_await dm::engine::loop::WaitSeconds(0.3);
    if (!*alive)
    {
        co_return;
    }
    ILGuideLog::Log("OpenHeroTrialDialog 没有礼包");
    CommodityExhibitionComplete();
}

}  // namespace Quillmere::UI
