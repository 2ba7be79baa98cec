#include "lobby/activity/ui/ILActivityUI.h"

#include "engine/ui/Image.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"

#include "ui/windows/WindowManager.h"

#include "lobby/activity/ILActivitySystem.h"
#include "lobby/activity/ui/ILMonthCardUI.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/reddot/ILReddotManager.h"
#include "lobby/base/widgets/ILShopUiParts.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/base/window/HallFreeze.h"
#include "lobby/notice/ILNoticeSystem.h"

#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

namespace
{

using ShopUiParts::Show;

const dm::engine::scene::Color kSuperDark{105 / 255.0f, 157 / 255.0f, 173 / 255.0f, 1.0f};
const dm::engine::scene::Color kSuperLight{65 / 255.0f, 219 / 255.0f, 234 / 255.0f, 1.0f};
const dm::engine::scene::Color kSecondDark{0.8784314f, 0.9831933f, 1.0f, 1.0f};
const dm::engine::scene::Color kSecondLight{1.0f, 1.0f, 1.0f, 1.0f};

struct Page
{
    std::string panel;
    ILMutexFragment::Factory factory;
};

std::map<std::int32_t, Page>& Pages()
{
    static std::map<std::int32_t, Page> pages{
        {static_cast<std::int32_t>(ILActivityType::SevenDaySignIn),
         {std::string(ILSevenSignInUI::UINAME), [] { return std::make_shared<ILSevenSignInUI>(); }}},
        {static_cast<std::int32_t>(ILActivityType::MonthCard),
         {std::string(ILMonthCardUI::UINAME), [] { return std::make_shared<ILMonthCardUI>(); }}},
    };
    return pages;
}

/// One field of every page by its fragment type: the activity pages' past the activity step, then the
/// notice pages' (`notices`) by their own types.
template <class Value, class Field>
std::map<int, Value> ByFragmentType(Field field, const std::map<std::int32_t, Value>& notices)
{
    std::map<int, Value> all;
    for (const auto& [type, page] : Pages())
    {
        all[ILActivitySystem::STEP_ACTIVITY + type] = page.*field;
    }
    for (const auto& [type, value] : notices)
    {
        all[type] = value;
    }
    return all;
}

}  // namespace

void ILActivityTabButtonView::Init(dm::engine::scene::GameObject& button, bool superLevel)
{
    superLevel_ = superLevel;
    _transf = &button;
    BindLayout(&button);
    if (auto* btn = dark.Get())
    {
        listener_ = btn->onClick.AddListener(
            [this]
            {
                if (superLevel_)
                {
                    SetSelect(true);
                }
                if (_clickHandler)
                {
                    _clickHandler(_index);
                }
            });
    }
}

void ILActivityTabButtonView::SetData(const std::string& nameKey, int index,
                                      std::function<void(int)> clickHandler)
{
    _index = index;
    _clickHandler = std::move(clickHandler);
    WindowText::SetKey(text.Get(), nameKey);
}

void ILActivityTabButtonView::SetSelect(bool selected)
{
    Show(light, selected);
    if (auto* face = dark.Get())
    {
        // The dark face carries the click, so it stays; selected, the light one covers it.
        if (auto* image = face->GetGameObject().GetComponent<dm::engine::ui::Image>())
        {
            image->color.a = selected ? 0.0f : 1.0f;
            image->SetVerticesDirty();
        }
    }
    if (auto* label = text.Get())
    {
        label->color =
            superLevel_ ? (selected ? kSuperLight : kSuperDark) : (selected ? kSecondLight : kSecondDark);
        label->SetVerticesDirty();
    }
}

void ILActivityTabButtonView::SetShow(bool shown)
{
    Show(_transf, shown);
}

void ILActivityTabButtonView::SetBadge(bool shown)
{
    Show(redPoint, shown);
}

void ILActivityTabButtonView::Destroy()
{
    if (auto* btn = dark.Get(); btn != nullptr && listener_ >= 0)
    {
        btn->onClick.RemoveListener(listener_);
    }
    listener_ = -1;
    _clickHandler = {};
    _transf = nullptr;
    static_cast<ActivityTabNodes&>(*this) = {};
}

bool ILActivityTabButtonView::Selected() const
{
    return light && light->ActiveSelf();
}

bool ILActivityTabButtonView::Shown() const
{
    return _transf && _transf->ActiveSelf();
}

bool ILActivityTabButtonView::BadgeShown() const
{
    return redPoint && redPoint->ActiveSelf();
}

std::string ILActivityTabButtonView::Label() const
{
    return text ? text->text : std::string();
}

void ILActivityUI::RegisterPage(std::int32_t activityType, std::string panel,
                                ILMutexFragment::Factory factory)
{
    Pages()[activityType] = {std::move(panel), std::move(factory)};
}

void ILActivityUI::Init(BaseWindowPtr win)
{
    ILMutexMgrUI::Init(win);
    if (GetRoot() == nullptr)
    {
        return;
    }
    BindLayout(RootObject());
    Show(cellbtn, false);
    const std::array<dm::engine::scene::GameObject*, SUPER_BTN_COUNT> buttons{activityTab.Get(),
                                                                              noticeTab.Get()};
    for (int i = 0; i < SUPER_BTN_COUNT; ++i)
    {
        auto* button = buttons[static_cast<std::size_t>(i)];
        if (button == nullptr)
        {
            continue;
        }
        auto& view = _superbtns[static_cast<std::size_t>(i)];
        view.Init(*button, true);
        view.SetData(std::string(SUPER_BTN_NAMEKEY[static_cast<std::size_t>(i)]), i,
                     [this](int index) { ClickSuperBtnHandler(index); });
        view.SetBadge(false);
    }
}

void ILActivityUI::OnSubscribe(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    HookClicks({{ExitBtn.Get(), C::Bind<&ILActivityUI::ClickExitBtnHandler>(this)}}, on);
    const auto handler = EventsManager::EventHandler::Bind<&ILActivityUI::OnBadges>(this);
    HookEvents({ILEventDefine::NOTICE_READ_CHANGE, ILEventDefine::UPDATE_ACTIVITY_REDDOT}, handler, on);
}

void ILActivityUI::Enter()
{
    ILMutexMgrUI::Enter();
    curSelSuperType_ = Activity;
    lastSelSecondIndex_ = 0;
    curSelSecondIndex_ = 0;
    SetUI();
    Subscribe(true);
    HallFreeze::Apply();
}

void ILActivityUI::Refresh()
{
    ILMutexMgrUI::Refresh();
    SetUI();
}

void ILActivityUI::SetUI()
{
    for (int i = 0; i < SUPER_BTN_COUNT; ++i)
    {
        _superbtns[static_cast<std::size_t>(i)].SetSelect(i == curSelSuperType_);
    }
    if (curSelSuperType_ == Notice)
    {
        SetNoticeUI();
    }
    else
    {
        SetActivityUI();
    }
}

void ILActivityUI::SetActivityUI()
{
    ShowEntries(static_cast<int>(ILActivitySystem::Instance()->activityviewlist().size()));
}

void ILActivityUI::SetNoticeUI()
{
    auto& notices = ILNoticeSystem::Instance()->GetNoticeIndexList(1);
    std::stable_sort(notices.begin(), notices.end(),
                     [](const ILNoticeCfg* a, const ILNoticeCfg* b)
                     { return a->noticeOrder < b->noticeOrder; });
    ShowEntries(static_cast<int>(notices.size()));
}

void ILActivityUI::ShowEntries(int n)
{
    // An empty list shows no buttons and no page; a shorter list than the selection starts at its first.
    if (curSelSecondIndex_ < 0 || curSelSecondIndex_ >= n)
    {
        curSelSecondIndex_ = lastSelSecondIndex_ = 0;
    }
    SetSecondBtnState(n);
    if (n > 0)
    {
        OpenEntry(curSelSecondIndex_);
    }
    else if (currentModule)
    {
        currentModule->Close();
        currentModule = nullptr;
        _activeMType = NONE;
    }
    UpdateReddotStates();
}

void ILActivityUI::OpenEntry(int index)
{
    auto* parent = _fparent ? &_fparent->GetTransform() : nullptr;
    if (curSelSuperType_ == Notice)
    {
        const auto& notices = ILNoticeSystem::Instance()->GetNoticeIndexList(1);
        if (index < static_cast<int>(notices.size()))
        {
            ILNoticeSystem::Instance()->nowSelectNoticeIndex = index;
            OpenModule(ILActivitySystem::STEP_NOTICE + notices[static_cast<std::size_t>(index)]->ID, parent);
        }
        return;
    }
    // The list may have changed since the row was laid out.
    const auto& list = ILActivitySystem::Instance()->activityviewlist();
    if (index < static_cast<int>(list.size()))
    {
        OpenModule(
            ILActivitySystem::STEP_ACTIVITY + list[static_cast<std::size_t>(index)]->specificActivityType,
            parent);
    }
}

std::string ILActivityUI::GetCurSecondBtnNamekey(int index) const
{
    if (curSelSuperType_ == Notice)
    {
        const auto& notices = ILNoticeSystem::Instance()->GetNoticeIndexList(1);
        return index < static_cast<int>(notices.size()) ? notices[static_cast<std::size_t>(index)]->noticeName
                                                        : "";
    }
    const auto& list = ILActivitySystem::Instance()->activityviewlist();
    return index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)]->name : "";
}

void ILActivityUI::SetSecondBtnState(int n)
{
    auto* parent = cellbtn ? cellbtn->GetTransform().Parent() : nullptr;
    for (int i = 0; i < n; ++i)
    {
        if (i >= static_cast<int>(_secondbtns.size()))
        {
            dm::engine::scene::GameObject* clone =
                parent != nullptr && WindowManager::IsInited() && WindowManager::Services().templates
                    ? WindowManager::Services().templates->Instantiate(
                          "Panel/" + std::string(SECOND_BTN_TEMPLATE), parent)
                    : nullptr;
            if (clone == nullptr)
            {
                BDebug::LogError("activity window: no button for entry " + std::to_string(i));
                break;
            }
            auto view = std::make_unique<ILActivityTabButtonView>();
            view->Init(*clone, false);
            view->SetBadge(false);
            _secondbtns.push_back(std::move(view));
        }
        auto& view = *_secondbtns[static_cast<std::size_t>(i)];
        view.SetData(GetCurSecondBtnNamekey(i), i, [this](int index) { ClickSecondBtnHandler(index); });
        view.SetSelect(i == curSelSecondIndex_);
        view.SetShow(true);
    }
    for (std::size_t i = static_cast<std::size_t>(std::max(n, 0)); i < _secondbtns.size(); ++i)
    {
        _secondbtns[i]->SetShow(false);
    }
}

void ILActivityUI::ClickSuperBtnHandler(int index)
{
    if (index == curSelSuperType_)
    {
        return;
    }
    curSelSuperType_ = index;
    lastSelSecondIndex_ = 0;
    curSelSecondIndex_ = 0;
    SetUI();
}

void ILActivityUI::ClickSecondBtnHandler(int index)
{
    if (index == curSelSecondIndex_)
    {
        return;
    }
    curSelSecondIndex_ = index;
    if (lastSelSecondIndex_ >= 0 && lastSelSecondIndex_ < static_cast<int>(_secondbtns.size()))
    {
        _secondbtns[static_cast<std::size_t>(lastSelSecondIndex_)]->SetSelect(false);
    }
    lastSelSecondIndex_ = index;
    if (index >= 0 && index < static_cast<int>(_secondbtns.size()))
    {
        _secondbtns[static_cast<std::size_t>(index)]->SetSelect(true);
    }
    OpenEntry(index);
}

void ILActivityUI::ClickExitBtnHandler()
{
    WindowManager::Back(std::string(UINAME), WindowType::Window);
}

void ILActivityUI::UpdateReddotStates()
{
    for (int i = 0; i < SUPER_BTN_COUNT; ++i)
    {
        _superbtns[static_cast<std::size_t>(i)].SetBadge(
            ILReddotManager::GetReddotState(ACTIVITY_SUPER_TABRED[static_cast<std::size_t>(i)]));
    }
    if (curSelSuperType_ == Notice)
    {
        const auto& notices = ILNoticeSystem::Instance()->GetNoticeIndexList(1);
        for (std::size_t i = 0; i < _secondbtns.size(); ++i)
        {
            _secondbtns[i]->SetBadge(i < notices.size() &&
                                     !ILNoticeSystem::Instance()->NoticeIsRead(notices[i]->ID));
        }
        return;
    }
    // Entries added by a push since the last layout get their badge at the next one.
    const auto& list = ILActivitySystem::Instance()->activityviewlist();
    for (std::size_t i = 0; i < _secondbtns.size(); ++i)
    {
        const int red = i < list.size() ? ILActivitySystem::ActivityTabRed(list[i]->specificActivityType) : 0;
        _secondbtns[i]->SetBadge(red != 0 && ILReddotManager::GetReddotState(red));
    }
}

ILMutexFragment::Factory ILActivityUI::GetModuleClassType()
{
    moduleClassTypes = ByFragmentType(&Page::factory, ILNoticeSystem::Instance()->NoticeUIClass());
    return ILMutexMgrUI::GetModuleClassType();
}

std::optional<std::string> ILActivityUI::GetModuleName()
{
    moduleNames = ByFragmentType(&Page::panel, ILNoticeSystem::Instance()->NoticeUIName());
    return ILMutexMgrUI::GetModuleName();
}

void ILActivityUI::Hiding()
{
    Subscribe(false);
    ILMutexMgrUI::Hiding();
}

void ILActivityUI::Destroy()
{
    Subscribe(false);
    for (auto view = _secondbtns.rbegin(); view != _secondbtns.rend(); ++view)
    {
        (*view)->Destroy();
    }
    _secondbtns.clear();
    for (auto& view : _superbtns)
    {
        view.Destroy();
    }
    ILMutexMgrUI::Destroy();
}

}  // namespace Quillmere::UI
