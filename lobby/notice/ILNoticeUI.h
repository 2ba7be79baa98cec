#pragma once

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"

#include "core/events/EventData.h"

#include "ui/text/TextRe.h"

#include "lobby/base/window/BaseFragment.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/base/window/TabBox.h"

#include "generated/lobby/layout/ILNoticePopupUINodes.h"

#include <memory>
#include <string>
#include <vector>

struct ILNoticeCfg;

namespace Quillmere::UI
{

/// "Notice/ILNoticeUI": the page of one permanent notice in the activity window, the one the window
/// selected. Its text's links open only as https addresses. The first showing marks it read on the
/// server. Main thread.
class ILNoticeUI : public ILMutexFragment
{
public:
    static constexpr std::string_view UINAME = "Notice/ILNoticeUI";

    dm::engine::scene::Ref<TextRe> title;
    dm::engine::scene::Ref<TextRe> value;

    void Init(BaseWindow* win) override;
    void Enter() override;
    void Appeared() override;
    void ShowData();

    /// What the activity window makes the page of a notice with.
    static std::shared_ptr<ILMutexFragment> Make() { return std::make_shared<ILNoticeUI>(); }
};

/// "Notice/ILNoticePopupUI": the pop-up notices as tabs, in their order; a tab's badge shows while its
/// notice is unread, and showing an unread notice marks it read on the server. Notices that expire
/// while it is open leave with their tab at the next read change. Main thread.
class ILNoticePopupUI : public ILHookedWindow<ILDialog>, public ILNoticePopupUINodes
{
public:
    /// Tabs past the laid-out one are made from this panel.
    static constexpr std::string_view TAB_TEMPLATE = "Notice/ILNoticeTab";

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    void ShowData();
    void TabBoxOnClick(int index);
    void ExitOnClick();
    void NoticeReadChange(Quillmere::Core::EventData& ev);

    /// Opens the dialog when the role has not seen the pop-up notices today (and there are some), and
    /// records it; what the hall calls once it has opened. True when it opened.
    static bool OpenDaily(std::int64_t roleId);

    const std::vector<const ILNoticeCfg*>& Shown() const { return cfgs; }
    int SelectedTab() const { return tabBox.selectIndex; }
    /// The badge of tab `index`, null when it has none.
    dm::engine::scene::GameObject* Badge(int index) const;

private:
    void OnSubscribe(bool on) override;
    void Build();
    void ShowBadges();
    void RecycleBadges();

    TabBox tabBox;
    std::vector<TabBoxData> tabBoxsData;
    std::vector<const ILNoticeCfg*> cfgs;
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> tabBoxsRedDot;
    std::size_t countCache = 0;
};

}  // namespace Quillmere::UI
