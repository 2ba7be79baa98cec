#include "lobby/challenge/ui/ILChallengeUI.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/util/KernoExt.h"

#include "ui/system/UtilWindows.h"
#include "ui/text/GraphicsUtil.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/tables/ILTableArrays.h"
#include "lobby/base/tool/ILCampaignAssets.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/widgets/ILCampaignWidgets.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/base/window/HallFreeze.h"
#include "lobby/challenge/ILChallengeMsg.h"
#include "lobby/challenge/ui/ILChallengeDialogs.h"

#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>

namespace Quillmere::UI
{

namespace W = CampaignWidgets;
using dm::engine::scene::Transform;

namespace
{

constexpr std::string_view kStagePanel = "Challenge/ILChallengeStage";
constexpr std::string_view kStarPanel = "Challenge/ILChallengeStar";
// A stage's plate and selection frame, locked and open.
constexpr std::string_view kPlateLocked = "challenge_level_bg";
constexpr std::string_view kPlateOpen = "challenge_level_bg1";
constexpr std::string_view kFrameLocked = "challenge_level_select";
constexpr std::string_view kFrameOpen = "challenge_level_select1";
constexpr std::string_view kChestPanel = "Challenge/ILChallengeChest";

}  // namespace

dm::engine::scene::Transform* CampaignWidgets::Make(Transform& parent, std::string_view panel)
{
    if (!WindowManager::IsInited() || !WindowManager::Services().templates)
    {
        return nullptr;
    }
    auto* made = WindowManager::Services().templates->Instantiate("Panel/" + std::string(panel), &parent);
    if (made == nullptr)
    {
        BDebug::LogError("challenge: the panel template " + std::string(panel) + " could not be made");
        return nullptr;
    }
    made->SetActive(true);
    return &made->GetTransform();
}

dm::engine::scene::Transform* CampaignWidgets::ChildOrMake(Transform& parent, std::size_t index,
                                                           std::string_view panel)
{
    while (parent.ChildCount() <= index)
    {
        if (Make(parent, panel) == nullptr)
        {
            return nullptr;
        }
    }
    return parent.GetChild(index);
}

// ---- Chapter button.

void ILChallengeView::Init(ILChallengeUI& owner, std::size_t i, Transform& t, Transform* pointParent)
{
    owner_ = &owner;
    index = i;
    transf = &t.GetGameObject();
    point_parent = pointParent != nullptr ? &pointParent->GetGameObject() : nullptr;
    Select(false);
    ExtensionUtil::AddClickEvent(W::ButtonAt(t, ""),
                                 ExtensionUtil::ClickCallback::Bind<&ILChallengeView::Click>(this));
}

void ILChallengeView::Click()
{
    if (owner_ != nullptr)
    {
        owner_->OnClickChapter(index);
    }
}

const ILChallengeChapter* ILChallengeView::Chapter() const
{
    return chapterId != 0 ? ILChallengeSystem::Instance()->GetChapter(chapterId) : nullptr;
}

void ILChallengeView::SetContent(const ILChallengeChapter* chapter)
{
    chapterId = chapter != nullptr ? chapter->ID : 0;
    Transform* t = W::Tr(transf);
    if (t == nullptr)
    {
        return;
    }
    t->GetGameObject().SetActive(chapter != nullptr);
    if (chapter == nullptr)
    {
        return;
    }
    W::Term(*t, "txt_tittle", "MISSION_GROW_UI_7", chapter->cfg->chapterName);
    if (auto* icon = W::Picture(*t, "icon"))
    {
        const std::string name =
            ILCampaignAssets::Checked(chapter->cfg->icon, "ChallengeChapter", chapter->ID);
        if (!name.empty())
        {
            KernoExt::SetSprite(*icon, name);
        }
    }
    W::Write(*t, "txt_star", std::to_string(chapter->Star) + "/" + std::to_string(chapter->totalStar));
    W::Show(*t, "lock", chapter->State == ILChallengeState::Lock);
    W::Show(*t, "got", chapter->State == ILChallengeState::Pass);
    W::Tint(W::Picture(*t, ""), chapter->State == ILChallengeState::Lock   ? W::kLocked
                                : chapter->State == ILChallengeState::Pass ? W::kPassed
                                                                           : W::kOpen);
    RefreshPoint();
}

void ILChallengeView::Select(bool flag)
{
    if (Transform* t = W::Tr(transf))
    {
        W::Show(*t, "select", flag);
        t->SetLocalScale(flag ? dm::engine::scene::Vector3{1.0F, 1.0F, 1.0F}
                              : dm::engine::scene::Vector3{0.9F, 0.9F, 0.9F});
    }
}

void ILChallengeView::RefreshPoint()
{
    Transform* t = W::Tr(transf);
    const ILChallengeChapter* data = Chapter();
    if (t == nullptr || data == nullptr)
    {
        return;
    }
    const bool open = std::any_of(data->stars.begin(), data->stars.end(),
                                  [](const ILChallengeStar& s) { return s.State == ILChallengeState::Open; });
    W::Show(*t, "RedPoint", open);
}

void ILChallengeView::Cleanup()
{
    if (Transform* t = W::Tr(transf))
    {
        ExtensionUtil::RemoveClickEvent(W::ButtonAt(*t, ""),
                                        ExtensionUtil::ClickCallback::Bind<&ILChallengeView::Click>(this));
    }
    chapterId = 0;
    owner_ = nullptr;
}

// ---- Stage on the path.

void ILChallengeStageView::Init(ILChallengeUI& owner, std::size_t i, Transform& t)
{
    owner_ = &owner;
    index_ = i;
    root = &t.GetGameObject();
    anim = t.GetGameObject().GetComponent<PanelAnimation>();
    W::Show(t, "select", false);
    ExtensionUtil::AddClickEvent(W::ButtonAt(t, ""),
                                 ExtensionUtil::ClickCallback::Bind<&ILChallengeStageView::Click>(this));
}

void ILChallengeStageView::ResetParent(Transform& parent)
{
    if (Transform* t = W::Tr(root))
    {
        t->SetParent(&parent, false);
        t->SetLocalPosition({0.0F, 0.0F, 0.0F});
    }
}

const ILChallengeStage* ILChallengeStageView::Stage() const
{
    return stageId != 0 ? ILChallengeSystem::Instance()->GetStage(stageId) : nullptr;
}

void ILChallengeStageView::SetContent(const ILChallengeChapter& chapter, const ILChallengeStage* s)
{
    stageId = s != nullptr ? s->ID : 0;
    Transform* t = W::Tr(root);
    if (t == nullptr || s == nullptr)
    {
        return;
    }
    SetActive(true);
    if (auto* icon = W::Picture(*t, "Icon"))
    {
        const std::string name = ILCampaignAssets::Checked(s->cfg->image, "ChallengeStage", s->ID);
        if (!name.empty())
        {
            KernoExt::SetSprite(*icon, name);
        }
        const bool iconLocked = s->State == ILChallengeState::Lock;
        Quillmere::Tool::GraphicsUtil::SetButtonState(iconLocked, icon);
        icon->raycastTarget = !iconLocked;
    }
    litStars.clear();
    if (Transform* stars = t->Find("stars"))
    {
        for (std::size_t i = 0; i < static_cast<std::size_t>(s->LevelCount()); ++i)
        {
            Transform* star = W::ChildOrMake(*stars, i, kStarPanel);
            if (star == nullptr)
            {
                break;
            }
            star->GetGameObject().SetActive(true);
            const bool passed = s->startStar + static_cast<std::int32_t>(i) < chapter.Star;
            litStars.push_back(passed);
            // Grey until its level is passed; it still takes the stage's press.
            Quillmere::Tool::GraphicsUtil::SetButtonState(!passed, W::Picture(*star, ""), true);
        }
        for (std::size_t i = static_cast<std::size_t>(s->LevelCount()); i < stars->ChildCount(); ++i)
        {
            stars->GetChild(i)->GetGameObject().SetActive(false);
        }
    }
    const bool locked = s->State == ILChallengeState::Lock;
    // The plate and its frame by state, each at its own size.
    const auto dress = [](dm::engine::ui::Image* image, std::string_view sprite)
    {
        if (image != nullptr)
        {
            KernoExt::SetSprite(*image, sprite);
            // A sprite the atlas lacks leaves the template's look and size.
            if (image->sprite && image->sprite->name == sprite)
            {
                image->SetNativeSize();
            }
        }
    };
    dress(W::Picture(*t, ""), locked ? kPlateLocked : kPlateOpen);
    dress(W::Picture(*t, "bg"), locked ? kPlateLocked : kPlateOpen);
    dress(W::Picture(*t, "select"), locked ? kFrameLocked : kFrameOpen);
    W::Term(*t, "progressValue", "CHALLENGE_TEXT_13", std::to_string(s->LevelNum));
    W::Show(*t, "pass", s->State == ILChallengeState::Pass);
    const bool current = chapter.State == ILChallengeState::Open && s->State == ILChallengeState::Open;
    W::Show(*t, "select", current);
    if (auto* a = anim.Get(); a != nullptr && current != a->IsPlaying())
    {
        current ? a->Play() : a->Stop();
    }
}

void ILChallengeStageView::SetActive(bool flag)
{
    if (Transform* t = W::Tr(root))
    {
        t->GetGameObject().SetActive(flag);
    }
}

void ILChallengeStageView::Click()
{
    if (owner_ != nullptr)
    {
        owner_->OnClickStage(index_);
    }
}

void ILChallengeStageView::Cleanup()
{
    if (Transform* t = W::Tr(root))
    {
        ExtensionUtil::RemoveClickEvent(
            W::ButtonAt(*t, ""), ExtensionUtil::ClickCallback::Bind<&ILChallengeStageView::Click>(this));
    }
    if (auto* a = anim.Get())
    {
        a->Stop();
    }
    anim = nullptr;
    stageId = 0;
    owner_ = nullptr;
}

// ---- Star chest.

void ILChallengeStarChestView::Init(ILChallengeUI& owner, std::size_t i, Transform& t)
{
    owner_ = &owner;
    index_ = i;
    if (_transf.Get() != &t.GetGameObject())
    {
        _transf = &t.GetGameObject();
        ExtensionUtil::AddClickEvent(
            W::ButtonAt(t, ""), ExtensionUtil::ClickCallback::Bind<&ILChallengeStarChestView::Click>(this));
    }
}

void ILChallengeStarChestView::SetContent(const ILChallengeStar* star)
{
    ID = star != nullptr ? star->ID : 0;
    Transform* t = W::Tr(_transf);
    if (t == nullptr || star == nullptr || star->cfg == nullptr)
    {
        return;
    }
    t->GetGameObject().SetActive(true);
    if (auto* icon = W::Picture(*t, "chestIcon"))
    {
        const std::string& wanted =
            star->State == ILChallengeState::Pass ? star->cfg->openChestIcon : star->cfg->chestIcon;
        const std::string name = ILCampaignAssets::Checked(wanted, "ChallengeStarReward", star->ID);
        if (!name.empty())
        {
            KernoExt::SetSprite(*icon, name);
        }
        W::Tint(icon, star->State == ILChallengeState::Open   ? W::kGold
                      : star->State == ILChallengeState::Pass ? W::kPassed
                                                              : W::kDim);
    }
    W::Show(*t, "Effect_UI_ILTaskUI_Chest", star->State == ILChallengeState::Open);
    W::Write(*t, "value", "x" + std::to_string(star->cfg->star));
}

void ILChallengeStarChestView::Click()
{
    const ILChallengeStar* star = ID != 0 ? ILChallengeSystem::Instance()->GetStarChest(ID) : nullptr;
    if (owner_ == nullptr || star == nullptr)
    {
        return;
    }
    switch (star->State)
    {
        case ILChallengeState::Pass:
            Util::ShowAlert(UiTerms::Translate("MISSION_LIMITACTIVITY_UI_9"));
            break;
        case ILChallengeState::Lock:
            if (Transform* t = W::Tr(_transf); t != nullptr && star->cfg != nullptr)
            {
                const auto& ids = ArrayItems(star->cfg->rewardId);
                const auto& nums = ArrayItems(star->cfg->rewardNum);
                std::vector<std::pair<int, int>> rewards;
                for (std::size_t i = 0; i < ids.size(); ++i)
                {
                    rewards.emplace_back(ids[i], i < nums.size() ? nums[i] : 1);
                }
                Quillmere::Tool::ILUtil::RegisterChestBoxTips(t->GetGameObject(), rewards);
            }
            break;
        case ILChallengeState::Open:
            owner_->OnClickStarChest(index_);
            break;
    }
}

void ILChallengeStarChestView::Cleanup()
{
    if (Transform* t = W::Tr(_transf))
    {
        ExtensionUtil::RemoveClickEvent(
            W::ButtonAt(*t, ""), ExtensionUtil::ClickCallback::Bind<&ILChallengeStarChestView::Click>(this));
    }
    _transf = {};
    ID = 0;
    owner_ = nullptr;
}

// ---- The window.

Transform* ILChallengeUI::Root() const
{
    auto* r = root.Get();
    return r != nullptr ? &r->GetGameObject().GetTransform() : nullptr;
}

void ILChallengeUI::Init(BaseWindowPtr win)
{
    InitBound<ILChallengeUINodes>(win, *this);
    challengeViews.clear();
    Transform* group = W::Tr(chapterGroup);
    Transform* panel = W::Tr(chapterPanel);
    if (group == nullptr)
    {
        return;
    }
    for (std::size_t i = 0; i < group->ChildCount(); ++i)
    {
        auto view = std::make_unique<ILChallengeView>();
        Transform* points = panel != nullptr && i < panel->ChildCount() ? panel->GetChild(i) : nullptr;
        view->Init(*this, i, *group->GetChild(i), points);
        challengeViews.push_back(std::move(view));
    }
}

void ILChallengeUI::OnSubscribe(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    HookClicks({{btn_tip.Get(), C::Bind<&ILChallengeUI::OnClickTipsBtn>(this)},
                {rankBtn.Get(), C::Bind<&ILChallengeUI::OnClickRank>(this)}},
               on);
    const auto redraw =
        Quillmere::Core::EventsManager::EventHandler::From(this,
                                                           [this](Quillmere::Core::EventData&)
                                                           {
                                                               for (auto& view : challengeViews)
                                                               {
                                                                   view->RefreshPoint();
                                                               }
                                                           });
    HookEvents({ChallengeEvents::UPDATE_RE_CHALLENGE_STAR_REWARD}, redraw, on);
}

void ILChallengeUI::Enter()
{
    ILRedrawnWindow::Enter();
    HallFreeze::Apply();
}

void ILChallengeUI::Redraw()
{
    challengeIndex = -1;
    const auto& chapters = ILChallengeSystem::Instance()->GetChapters();
    for (std::size_t i = 0; i < challengeViews.size(); ++i)
    {
        const ILChallengeChapter* chapter = i < chapters.size() ? chapters[i].get() : nullptr;
        challengeViews[i]->SetContent(chapter);
        if (chapter != nullptr && (chapter->State == ILChallengeState::Open ||
                                   (i + 1 == chapters.size() && chapter->State == ILChallengeState::Pass)))
        {
            challengeIndex = static_cast<int>(i);
        }
    }
    if (chapters.size() > challengeViews.size())
    {
        BDebug::LogError("challenge: the tower window has " + std::to_string(challengeViews.size()) +
                         " chapter buttons for " + std::to_string(chapters.size()) + " chapters");
    }
    if (!challengeViews.empty())
    {
        OnClickChapter(static_cast<std::size_t>(std::max(0, challengeIndex)));
    }
}

void ILChallengeUI::OnClickChapter(std::size_t view)
{
    if (view >= challengeViews.size() || static_cast<int>(view) == cur_chapter)
    {
        return;
    }
    const ILChallengeChapter* chapter = challengeViews[view]->Chapter();
    if (chapter == nullptr || chapter->State == ILChallengeState::Lock)
    {
        Util::ShowAlert(UiTerms::Translate("CHALLENGE_TEXT_12"));
        return;
    }
    if (cur_chapter >= 0)
    {
        challengeViews[static_cast<std::size_t>(cur_chapter)]->Select(false);
        cur_chapter = -1;
    }
    SelectChapter(view);
}

void ILChallengeUI::SelectChapter(std::size_t index)
{
    ILChallengeView& view = *challengeViews[index];
    cur_chapter = static_cast<int>(index);
    view.Select(true);
    Transform* t = Root();
    const ILChallengeChapter* chapter = view.Chapter();
    if (t == nullptr || chapter == nullptr)
    {
        return;
    }
    W::Write(*t, "StarPanel/total_star/txt_total_star_value", std::to_string(chapter->Star));
    // Each chapter's points stand under its own panel child; only the selected one shows.
    if (Transform* panel = W::Tr(chapterPanel))
    {
        for (std::size_t i = 0; i < panel->ChildCount(); ++i)
        {
            panel->GetChild(i)->GetGameObject().SetActive(i == index);
        }
    }
    Transform* points = W::Tr(view.point_parent);
    const std::size_t pointCount = points != nullptr ? points->ChildCount() : 0;
    const std::size_t shown = std::min(pointCount, chapter->stages.size());
    if (pointCount > chapter->stages.size())
    {
        BDebug::LogError("challenge: chapter " + std::to_string(chapter->ID) + " has " +
                         std::to_string(chapter->stages.size()) + " stages for " +
                         std::to_string(pointCount) + " stage points; the rest stay empty");
    }
    for (std::size_t j = 0; j < shown; ++j)
    {
        Transform* point = points->GetChild(j);
        if (j < stageViews.size())
        {
            stageViews[j]->ResetParent(*point);
        }
        else if (Transform* made = W::Make(*point, kStagePanel))
        {
            made->SetLocalPosition({0.0F, 0.0F, 0.0F});
            auto stage = std::make_unique<ILChallengeStageView>();
            stage->Init(*this, j, *made);
            stageViews.push_back(std::move(stage));
        }
        else
        {
            break;
        }
        stageViews[j]->SetContent(*chapter, chapter->stages[j].get());
    }
    for (std::size_t j = shown; j < stageViews.size(); ++j)
    {
        stageViews[j]->SetActive(false);
    }
    SetStarChests();
}

float ILChallengeUI::StarFill(const ILChallengeChapter& chapter)
{
    const auto n = static_cast<float>(chapter.stars.size());
    if (chapter.stars.empty())
    {
        return 0.0F;
    }
    const auto e = static_cast<float>(chapter.Star);
    float p = 0.0F;
    float t0 = 0.0F;
    for (const ILChallengeStar& star : chapter.stars)
    {
        const auto t = static_cast<float>(star.cfg != nullptr ? star.cfg->star : 0);
        if (t < e)
        {
            p += 1.0F / n;
        }
        else if (t0 < e && e <= t && t > t0)
        {
            p += (1.0F / n) * (e - t0) / (t - t0);
        }
        t0 = t;
    }
    return p;
}

void ILChallengeUI::SetStarChests()
{
    Transform* t = Root();
    const ILChallengeChapter* shown =
        cur_chapter >= 0 ? challengeViews[static_cast<std::size_t>(cur_chapter)]->Chapter() : nullptr;
    if (t == nullptr || shown == nullptr)
    {
        return;
    }
    const ILChallengeChapter& chapter = *shown;
    Transform* rewards = t->Find("StarPanel/rewards");
    const std::size_t n = chapter.stars.size();
    if (rewards != nullptr)
    {
        auto* rect = rewards->GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
        const float w = rect != nullptr ? rect->sizeDelta.x : 0.0F;
        for (std::size_t a = 0; a < n; ++a)
        {
            Transform* slot = W::ChildOrMake(*rewards, a, kChestPanel);
            if (slot == nullptr)
            {
                break;
            }
            if (a >= starViews.size())
            {
                starViews.push_back(std::make_unique<ILChallengeStarChestView>());
            }
            if (auto* slotRect = slot->GetGameObject().GetComponent<dm::engine::ui::RectTransform>())
            {
                slotRect->anchoredPosition.x = w / static_cast<float>(n) * static_cast<float>(a + 1);
            }
            starViews[a]->Init(*this, a, *slot);
            starViews[a]->SetContent(&chapter.stars[a]);
        }
        for (std::size_t a = n; a < rewards->ChildCount(); ++a)
        {
            rewards->GetChild(a)->GetGameObject().SetActive(false);
        }
    }
    while (starViews.size() > n)
    {
        starViews.back()->Cleanup();
        starViews.pop_back();
    }
    progress_ = StarFill(chapter);
    if (auto* bar = W::Picture(*t, "StarPanel/progress/bar"))
    {
        bar->fillAmount = progress_;
        bar->SetVerticesDirty();
    }
}

void ILChallengeUI::OnClickStage(std::size_t view)
{
    const ILChallengeStage* stage = view < stageViews.size() ? stageViews[view]->Stage() : nullptr;
    if (stage == nullptr || stage->State != ILChallengeState::Open)
    {
        return;
    }
    WindowManager::OpenDialog(std::string(kStageDialog),
                              [id = stage->ID](BaseWindow& record)
                              {
                                  if (auto* dialog = dynamic_cast<ILChallengeBattleUI*>(record.ILWin.get()))
                                  {
                                      dialog->SetStage(id);
                                  }
                              });
}

void ILChallengeUI::OnClickStarChest(std::size_t view)
{
    if (view >= starViews.size())
    {
        return;
    }
    ILChallengeMsg::ChallengeRewardRequest(starViews[view]->ID, [this] { SetStarChests(); });
}

void ILChallengeUI::OnClickRank()
{
    Util::ShowAlert(UiTerms::Translate("ADVENTURE_UI_31"));
}

void ILChallengeUI::OnClickTipsBtn()
{
    Quillmere::Tool::ILUtil::MessageBoxOneBtn(UiTerms::Translate("CHALLENGE_TEXT_10"),
                                              UiTerms::Translate("CHALLENGE_TEXT_09"), {}, 1, 3);
}

void ILChallengeUI::Hiding()
{
    if (cur_chapter >= 0 && static_cast<std::size_t>(cur_chapter) < challengeViews.size())
    {
        challengeViews[static_cast<std::size_t>(cur_chapter)]->Select(false);
    }
    cur_chapter = -1;
    ILRedrawnWindow::Hiding();
}

void ILChallengeUI::Destroy()
{
    for (auto it = starViews.rbegin(); it != starViews.rend(); ++it)
    {
        (*it)->Cleanup();
    }
    for (auto it = stageViews.rbegin(); it != stageViews.rend(); ++it)
    {
        (*it)->Cleanup();
    }
    for (auto it = challengeViews.rbegin(); it != challengeViews.rend(); ++it)
    {
        (*it)->Cleanup();
    }
    starViews.clear();
    stageViews.clear();
    challengeViews.clear();
    ILRedrawnWindow::Destroy();
}

}  // namespace Quillmere::UI
