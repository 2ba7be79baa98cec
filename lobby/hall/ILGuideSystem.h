#pragma once

#include "engine/loop/CoroutineRunner.h"
#include "engine/loop/Routine.h"

#include "core/events/EventData.h"
#include "core/events/EventsManager.h"
#include "core/pools/ILModuleSystem.h"

#include "lobby/base/window/ILSubscriber.h"
#include "lobby/hall/ILGuide.h"

#include "generated/protocol/session.dm.fwd.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ILGuideCfg;

namespace Quillmere::UI
{

/// The novice guide's engine. The server owns the progress (the steps in progress and the groups
/// complete, at log-in and in push 398); the engine makes those steps live, enters one when its trigger
/// fires, skips what it supersedes and reports each step finished or skipped (399). At most one step is
/// current. Steps removed while an engine call is under way are given back to the pool only when the
/// outermost call returns, so a step skipped from inside its own enter or finish list is never used
/// after it was recycled. Main thread.
class ILGuideSystem : public Quillmere::Core::ILModuleSystem<ILGuideSystem>,
                      public ::Quillmere::UI::ILSubscriber
{
public:
    /// What the engine needs of the features it starts or asks; each may be empty (then nothing
    /// happens, or the answer is the one named).
    struct Hooks
    {
        /// Starts the breakthrough tutorial battle of that chapter.
        std::function<void(int chapter)> startTutorialBattle;
        /// The lotto data request once the whole guide became complete.
        std::function<void()> requestDrawLottoData;
        /// The hero trial of the last battle (below 1: none) and the offer window for it.
        std::function<int()> lastBattleHeroTrial;
        std::function<void()> showHeroTrialOffer;
        /// Why module 4 (breakthrough) is locked, empty when unlocked (default: the module unlocks').
        std::function<std::string()> breakthroughLockText;
        /// Whether the normal chapter of that number is passed (default: no).
        std::function<bool(int chapter)> chapterPassed;
        /// Whether a window name is one the lobby can open (default: every name is).
        std::function<bool(std::string_view windowName)> windowKnown;
    };
    static inline Hooks hooks;
    /// Whether the lobby module defines the window's class (every name, before the windows start).
    static bool LobbyHasWindow(std::string_view windowName);

    static constexpr int ROOKIE_PERIOD_DEFAULT = 3;

    // Server progress.
    bool completeNoviceGuide = false;
    std::vector<int> nextGuideIds;
    std::vector<int> completedGroupIds;
    std::vector<int> completedGuides;
    bool requestJoinBreakthroughBattle = false;
    bool requestJoinLootExpBattle = false;
    static inline int breakGuideID = 0;
    static inline int TutorialChapterlID = 0;
    /// The local guide switch (the local settings' `skipGudiance`): while set no step is entered.
    static bool SkipGudiance();

    void Init() override;
    void Destroy() override;

    void RespondLogin(const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxLoginRespond& answer);
    void RespondLogin(bool complete, const std::vector<int>& inProgress,
                      const std::vector<int>& completedGroups);
    /// The reply to a report (400).
    void ResponseNoviceGuide(const std::vector<int>& next, const std::vector<int>& completedGroups);
    /// The push 398.
    void OnNoviceGuideEvent(int guideId, const std::vector<int>& next,
                            const std::vector<int>& completedGroups, bool complete);

    bool IsGuiding() const { return cur_guide_ != nullptr; }
    ILGuide* CurGuide() const { return cur_guide_; }
    void Next();

    // Hooks into log-in, the hall and the offers.
    bool EnterTutorial();
    bool EnterLootExpTutorial();
    void CommodityExhibitionComplete();
    bool ShowHallFinger() const;

    // Step operations.
    void EnterGuide(ILGuide* guide);
    void EnterGuide(int id);
    void FinishGuide(ILGuide* guide);
    ILGuide* GetGuide(int id) const;
    bool IsCompleated(int id) const;
    void ServerTrigger(int id);
    void CoerceSkip(ILGuide* guide);
    bool TrySkipGuide(ILGuide* guide);
    bool SkipWeakGuide(ILGuide* guide);
    /// Hides a shown weak guide unless it is skipped now; true when it was hidden.
    bool HideWeakGuide(ILGuide* guide, const std::string& windowName);
    void ClickNotTargetHideWeakGuide(ILGuide* guide);
    void NullCurGuide(ILGuide* guide);
    static bool IsGuideUI(std::string_view windowName);
    static bool NeedTarget(int showType);

    /// Live steps in creation order.
    std::vector<ILGuide*> Unfinished() const;
    /// Why the table was refused at the last Init (a pre/post cycle), empty when it was taken.
    const std::string& LoadError() const { return loadError_; }
    /// Ids of rows that are skipped because they name what the lobby does not have.
    const std::vector<int>& BadSteps() const { return badSteps_; }

    /// A log line of a step that was lost (always written, whatever the guide log's switch).
    static void Warn(const std::string& text);

    ~ILGuideSystem() override;

private:
    class Scope;

    void LoadTable();
    void UpdataGuideList(const std::vector<int>& next, const std::vector<int>& completedGroups);
    void UpdateGuideList();
    void CreatGuide(const ILGuideCfg& row);
    void RemoveGuide(ILGuide* guide);
    void RegisterGuide(ILGuide* guide);
    void SubscribTriggerEvents();
    void UnSubscribTriggerEvents();
    void RefreshCurrenttGuide();
    void LoginSkip();
    void RestoreBreakGuide();
    void SkipBeforGroup(int groupId);
    void SkipBeforSquad(ILGuide* guide);
    void FlushRecycled();
    std::shared_ptr<ILGuide> TakeFromPool();

    void TriggerEvent(Quillmere::Core::EventData& ev);
    void OnHideWindow(Quillmere::Core::EventData& ev);
    void OnTemporaryShow(Quillmere::Core::EventData& ev);
    void StopTemporaryShow();
    void OnJoinTutorialBattle(Quillmere::Core::EventData& ev);
    void OnJoinLootExpTutorial(Quillmere::Core::EventData& ev);
    void OnOpenDialog(Quillmere::Core::EventData& ev);
    void OnCloseDialog(Quillmere::Core::EventData& ev);
    void OnOpenWindow(Quillmere::Core::EventData& ev);
    void OnCloseWindow(Quillmere::Core::EventData& ev);
    void OnOpenHeroTrialDialog(Quillmere::Core::EventData& ev);
    void OnSubscribe(bool on) override;
    dm::engine::loop::Routine RecoverClickedAway();
    dm::engine::loop::Routine Uncover(std::string windowName);
    dm::engine::loop::Routine LaterCommodityComplete();
    void StartTask(dm::engine::loop::Routine routine);

    Quillmere::Core::EventsManager::EventHandler TriggerHandler()
    {
        return Quillmere::Core::EventsManager::EventHandler::Bind<&ILGuideSystem::TriggerEvent>(this);
    }

    std::map<std::string, std::vector<ILGuide*>> eventHandler_;
    std::vector<std::string> subscribedKeys_;
    std::map<int, std::vector<const ILGuideCfg*>> grouplistdic_;
    std::map<int, int> guideParentGroupDic_;
    ILGuide* cur_guide_ = nullptr;
    std::vector<std::shared_ptr<ILGuide>> unfinishedGuides_;
    std::map<int, std::vector<ILGuide*>> unfinishedGroupDic_;
    std::map<int, std::vector<ILGuide*>> unfinishedSquadDic_;
    std::vector<ILGuide*> loginskipguides_;
    ILGuide* clickNotTargetHideWeakGuide_ = nullptr;
    bool hasOpenUIOnHideGuide_ = false;
    bool temporarySubscribed_ = false;
    int depth_ = 0;
    std::vector<std::shared_ptr<ILGuide>> recycled_;  // removed, waiting for the outermost call to end
    std::vector<std::shared_ptr<ILGuide>> pool_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string loadError_;
    std::vector<int> badSteps_;
};

}  // namespace Quillmere::UI
