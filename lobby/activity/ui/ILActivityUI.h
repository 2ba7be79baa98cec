#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"

#include "ui/effects/ParticlePlayData.h"

#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/base/window/ILMutexMgrUI.h"

#include "generated/lobby/layout/ILActivityUINodes.h"
#include "generated/lobby/layout/ILSevenSignInUINodes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ILSigninCfg;

namespace Quillmere::UI
{

struct ILActivityRecord;

/// A tab button of the activity window: its dark (unselected, clickable) and light (selected) faces, its
/// label and its badge.
class ILActivityTabButtonView : private ActivityTabNodes
{
public:
    void Init(dm::engine::scene::GameObject& button, bool superLevel);
    void SetData(const std::string& nameKey, int index, std::function<void(int)> clickHandler);
    void SetSelect(bool selected);
    void SetShow(bool shown);
    void SetBadge(bool shown);
    void Destroy();
    bool Selected() const;
    bool Shown() const;
    bool BadgeShown() const;
    std::string Label() const;

private:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> _transf;
    int _index = 0;
    int listener_ = -1;
    bool superLevel_ = false;
    std::function<void(int)> _clickHandler;
};

/// The activity window, "Activities/ILActivityUI": a first row of two tabs (activities, notices) and a
/// second row of one button per activity or notice; the selected one's page shows below. Activities of
/// one kind share a page. Badges follow the activity red dots and the notices' read marks. Main thread.
class ILActivityUI : public ILMutexMgrUI, public ILSubscriber, public ILActivityUINodes
{
public:
    static constexpr std::string_view SECOND_BTN_TEMPLATE = "Activities/ILActivitySecondBtn";
    static constexpr int SUPER_BTN_COUNT = 2;
    static constexpr std::array<std::string_view, SUPER_BTN_COUNT> SUPER_BTN_NAMEKEY{"ACTVITY_TITTLE",
                                                                                     "ACTVITY_MENU_2"};
    static constexpr std::array<int, SUPER_BTN_COUNT> ACTIVITY_SUPER_TABRED{2101, 2102};
    enum SuperType : int
    {
        Activity = 0,
        Notice = 1,
    };

    /// A page for an activity kind (its panel and class); the features of the other kinds add theirs.
    static void RegisterPage(std::int32_t activityType, std::string panel, ILMutexFragment::Factory factory);

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Refresh() override;
    void Hiding() override;
    void Destroy() override;
    ILMutexFragment::Factory GetModuleClassType() override;
    std::optional<std::string> GetModuleName() override;

    void SetUI();
    void ClickSuperBtnHandler(int index);
    void ClickSecondBtnHandler(int index);
    void ClickExitBtnHandler();
    void UpdateReddotStates();

    int curSelSuperType() const { return curSelSuperType_; }
    int curSelSecondIndex() const { return curSelSecondIndex_; }
    const std::vector<std::unique_ptr<ILActivityTabButtonView>>& SecondButtons() const { return _secondbtns; }
    const std::array<ILActivityTabButtonView, SUPER_BTN_COUNT>& SuperButtons() const { return _superbtns; }

private:
    void SetActivityUI();
    void SetNoticeUI();
    /// The second row for `n` entries of the selected first-row tab, and the selected entry's page (no
    /// entries: no page).
    void ShowEntries(int n);
    /// The page of the selected tab's entry `index`, when the list still has it.
    void OpenEntry(int index);
    void SetSecondBtnState(int n);
    std::string GetCurSecondBtnNamekey(int index) const;
    void OnSubscribe(bool on) override;
    void OnBadges(Quillmere::Core::EventData&) { UpdateReddotStates(); }

    std::array<ILActivityTabButtonView, SUPER_BTN_COUNT> _superbtns;
    std::vector<std::unique_ptr<ILActivityTabButtonView>> _secondbtns;
    int curSelSuperType_ = -1;
    int lastSelSecondIndex_ = -1;
    int curSelSecondIndex_ = -1;
};

/// The seven-day sign-in page (activity kind 1), "Activities/ILSevenSignInUI": a cell per day with its
/// reward, claimed mark or claim button (grey while the day waits), and a badge on the claimable day.
/// The activity's record and rows are read afresh at every draw. Main thread.
class ILSevenSignInUI : public ILHookedPage<ILMutexFragment>, public ILSevenSignInUINodes
{
public:
    static constexpr int VIEWLISTCOUNT = 7;

    struct DayView : SignInDayNodes
    {
        dm::engine::scene::Ref<dm::engine::scene::GameObject> view;
        ILCompoundItemView itemView;
        std::int32_t btnstate = 2;
        int listener = -1;
    };

    void Init(BaseWindow* win) override;
    void Enter() override;
    void RefreshUI() override;
    void Close() override;
    void Destroy() override;

    void ShowData();
    /// A day's claim button; the alert key shown, or empty.
    std::string GetOnClick(int day);
    const DayView& Day(int index) const { return viewList[static_cast<std::size_t>(index)]; }
    std::string Tips() const;

private:
    void OnSubscribe(bool on) override;
    void OnClaimed(Quillmere::Core::EventData&) { ShowData(); }

    void PlayGlow();

    std::array<DayView, VIEWLISTCOUNT> viewList;
    BaseWindow* win = nullptr;
};

}  // namespace Quillmere::UI
