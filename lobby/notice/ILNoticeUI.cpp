/*
 * Shows notices in two ways: as a page for the index selected in the notice service, and as a
 * pop-up dialog with one tab per pop-up notice. Both ask the server to mark a notice read when it
 * is shown. The answer comes back as an event, on which the pop-up redraws its badges. In the
 * pop-up the notices, tabs and badges are matched by index, so they are rebuilt together when a
 * notice expires.
 */
#include "lobby/notice/ILNoticeUI.h"

#include "core/events/EventsManager.h"
#include "core/time/TimeTool.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "ui/system/ReddotManager.h"
#include "ui/text/UtilLabels.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/notice/ILNoticeServerInfoUI.h"
#include "lobby/notice/ILNoticeSystem.h"

#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>

namespace Quillmere::UI
{

namespace
{

// The tab colours of the pop-up notices (alpha above 1, as the panels were made).
constexpr dm::engine::scene::Color kSelectColor{0.8862745f, 1.0f, 0.99215686f, 1.25f};
constexpr dm::engine::scene::Color kNoSelectColor{0.827451f, 0.8627451f, 0.85490197f, 1.25f};

// The stable sort leaves notices with equal noticeOrder in the order they already had.
void SortByOrder(std::vector<const ILNoticeCfg*>& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const ILNoticeCfg* a, const ILNoticeCfg* b)
                     { return a->noticeOrder < b->noticeOrder; });
}

// Type 0 stands for a notice of the table. An id already known as read sends nothing, which also
// ends the loop from answer to redraw in the pop-up.
void MarkRead(const ILNoticeCfg& notice)
{
    if (!ILNoticeSystem::Instance()->NoticeIsRead(notice.ID))
    {
        ILNoticeSystem::SendGCxBulletinSignRequest(0, notice.ID);
    }
}

}  // namespace

void ILNoticeUI::Init(BaseWindow* win)
{
    ILMutexFragment::Init(win);
    if (auto* body = root.Get())
    {
        auto& t = body->GetTransform();
        title = ExtensionUtil::GetComponent<TextRe>(t, "title");
        value = ExtensionUtil::GetComponent<TextRe>(t, "scrollView/viewport/value");
    }
}

void ILNoticeUI::Enter()
{
    ILMutexFragment::Enter();
    ShowData();
}

void ILNoticeUI::Appeared()
{
    ILMutexFragment::Appeared();
    auto notices = ILNoticeSystem::Instance();
    // The notice is looked up again because the page list may have shrunk since Enter; a null
    // leaves the text untouched.
    const ILNoticeCfg* notice = notices->GetNoticeData(notices->nowSelectNoticeIndex);
    if (notice != nullptr && value.Get() != nullptr)
    {
        Util::ParseUnderline(value.Get(), Util::FormatLocalizationWord(notice->noticeText),
                             &ILNoticeServerInfoUI::OpenLink);
    }
}

void ILNoticeUI::ShowData()
{
    auto notices = ILNoticeSystem::Instance();
    const ILNoticeCfg* notice = notices->GetNoticeData(notices->nowSelectNoticeIndex);
    if (notice == nullptr)
    {
        return;
    }
    if (auto* label = title.Get())
    {
        label->SetText(notice->noticeName);
    }
    // The page is reported as read on entering, before Appeared fills in its text.
    MarkRead(*notice);
}

void ILNoticePopupUI::Init(BaseWindowPtr win)
{
    InitBound<ILNoticePopupUINodes>(win, *this);
    // The template name has to be set before Build, which creates the tabs.
    tabBox.tabTemplate = std::string(TAB_TEMPLATE);
    Build();
}

void ILNoticePopupUI::Build()
{
    auto& list = ILNoticeSystem::Instance()->GetNoticeIndexList(2);
    // The service's own list, sorted in place as the other notice windows see it.
    SortByOrder(list);
    // A copy, because the service erases expired notices from its own list on any lookup. Tab
    // indexes keep pointing at the right notice here until ShowData rebuilds the strip.
    cfgs = list;
    countCache = cfgs.size();
    tabBoxsData.clear();
    for (const ILNoticeCfg* notice : cfgs)
    {
        tabBoxsData.emplace_back("com_btn12", "com_btn11", kSelectColor, kNoSelectColor, notice->noticeName);
    }
    if (auto* parent = tabbox_par.Get())
    {
        tabBox.Init(&parent->GetTransform(), tabBoxsData, [this](int index) { TabBoxOnClick(index); });
    }
}

void ILNoticePopupUI::Enter()
{
    ILHookedWindow::Enter();
    for (const auto& tab : tabBox.gameObjects)
    {
        // Badges are fetched on every Enter because Hiding gives them back, while the tabs last
        // from Init. A missing tab still adds a null entry, which keeps badge and notice indexes
        // equal.
        dm::engine::scene::GameObject* badge =
            tab.Get() != nullptr ? ReddotManager::Get(&tab->GetTransform(), ReddotPositionMode::GreenButton)
                                 : nullptr;
        tabBoxsRedDot.emplace_back(badge);
    }
    ShowData();
    tabBox.SetTabSelect(tabBoxsData);
    tabBox.OnClickList(0, {});
}

void ILNoticePopupUI::OnSubscribe(bool on)
{
    HookClicks({{exitBtn.Get(), ExtensionUtil::ClickCallback::Bind<&ILNoticePopupUI::ExitOnClick>(this)}},
               on);
    const auto changed =
        Quillmere::Core::EventsManager::EventHandler::Bind<&ILNoticePopupUI::NoticeReadChange>(this);
    HookEvents({Quillmere::Define::ILEventDefine::NOTICE_READ_CHANGE}, changed, on);
}

void ILNoticePopupUI::NoticeReadChange(Quillmere::Core::EventData&)
{
    // This ends in TabBoxOnClick, which calls MarkRead again. The answered id is stored by then,
    // so the notice just read does not cause a second request.
    ShowData();
}

void ILNoticePopupUI::ShowData()
{
    const auto& now = ILNoticeSystem::Instance()->GetNoticeIndexList(2);
    // Between two Inits of the service the list only shrinks, so comparing the counts is enough to
    // notice an expiry.
    if (now.size() != countCache)
    {
        // A notice expired: the strip is built again without it, badges and all.
        RecycleBadges();
        // The badges sit on the tabs, so they were given back before the tabs are destroyed here.
        tabBox.Destory();
        Build();
        for (const auto& tab : tabBox.gameObjects)
        {
            tabBoxsRedDot.emplace_back(
                tab.Get() != nullptr
                    ? ReddotManager::Get(&tab->GetTransform(), ReddotPositionMode::GreenButton)
                    : nullptr);
        }
        tabBox.SetTabSelect(tabBoxsData);
        // Keeps the selection inside the shorter strip: with index 2 of three tabs and one
        // expired, min(2, 1) gives 1. With none left, the size is cast to int before the
        // subtraction, so -1 is raised to 0 instead of wrapping to a huge number.
        tabBox.selectIndex =
            std::min(tabBox.selectIndex, std::max<int>(0, static_cast<int>(cfgs.size()) - 1));
        tabBox.OnClickList(tabBox.selectIndex, {});
    }
    ShowBadges();
    TabBoxOnClick(tabBox.selectIndex);
}

void ILNoticePopupUI::ShowBadges()
{
    auto notices = ILNoticeSystem::Instance();
    // The second bound matters when there are fewer badges than notices, as after RecycleBadges
    // has emptied the list.
    for (std::size_t i = 0; i < cfgs.size() && i < tabBoxsRedDot.size(); ++i)
    {
        MonoUtils::SetActive(tabBoxsRedDot[i].Get(), !notices->NoticeIsRead(cfgs[i]->ID));
    }
}

void ILNoticePopupUI::TabBoxOnClick(int index)
{
    // Also covers an empty list, for which Enter and ShowData still select index 0.
    if (index < 0 || static_cast<std::size_t>(index) >= cfgs.size())
    {
        return;
    }
    const ILNoticeCfg& notice = *cfgs[static_cast<std::size_t>(index)];
    if (auto* label = title.Get())
    {
        label->SetText(notice.noticeName);
    }
    if (auto* label = value.Get())
    {
        // Links become words to tap, as on the notice page, rather than markup shown as it is.
        Util::ParseUnderline(label, Util::FormatLocalizationWord(notice.noticeText),
                             &ILNoticeServerInfoUI::OpenLink);
    }
    if (static_cast<std::size_t>(index) < tabBoxsRedDot.size())
    {
        // On a first view the badge stays lit here, as the notice is marked below and counts as
        // read only when the answer arrives. ShowBadges then turns it off.
        MonoUtils::SetActive(tabBoxsRedDot[static_cast<std::size_t>(index)].Get(),
                             !ILNoticeSystem::Instance()->NoticeIsRead(notice.ID));
    }
    MarkRead(notice);
}

dm::engine::scene::GameObject* ILNoticePopupUI::Badge(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < tabBoxsRedDot.size()
               ? tabBoxsRedDot[static_cast<std::size_t>(index)].Get()
               : nullptr;
}

bool ILNoticePopupUI::OpenDaily(std::int64_t roleId)
{
    auto notices = ILNoticeSystem::Instance();
    const std::int64_t now = Drakmoor2::Tools::TimeTool::ServerMillisec();
    if (!notices->PopupDue(roleId, now))
    {
        return false;
    }
    // The check and the record use the same time, so both fall on the same day even around
    // midnight. The day is recorded before the dialog opens, and a second call that day returns
    // false.
    notices->MarkPopupShown(roleId, now);
    WindowManager::OpenDialog(std::string(UINAME));
    return true;
}

void ILNoticePopupUI::ExitOnClick()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILNoticePopupUI::RecycleBadges()
{
    for (const auto& badge : tabBoxsRedDot)
    {
        if (auto* b = badge.Get())
        {
            ReddotManager::Recycle(b);
        }
    }
    // Clearing the list makes a repeated call harmless: Destroy after Hiding finds nothing left to
    // give back twice.
    tabBoxsRedDot.clear();
}

void ILNoticePopupUI::Hiding()
{
    ILHookedWindow::Hiding();
    RecycleBadges();
}

void ILNoticePopupUI::Destroy()
{
    // Badges go back to their manager before tabBox destroys the tabs they hang on; this matters
    // when Destroy comes without a Hiding before it.
    RecycleBadges();
    tabBoxsData.clear();
    cfgs.clear();
    tabBox.Destory();
    ILHookedWindow::Destroy();
}

}  // namespace Quillmere::UI
