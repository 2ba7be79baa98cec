/*
 * Drives the tower window: Redraw fills the chapter buttons and picks one, SelectChapter puts that
 * chapter's stages on its path points, and SetStarChests lays out the star chests and the bar. The
 * views keep ids rather than records and look the data up in ILChallengeSystem on use. Presses
 * that need the window go from a view to its owner by index; the window then changes chapter,
 * opens the stage dialog or sends the reward request. The buttons hold delegates to the views'
 * addresses, so the views live on the heap and need Cleanup before they are destroyed.
 */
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

// ---- Chapter button.

void ILChallengeView::Init(ILChallengeUI& owner, std::size_t i, dm::engine::scene::GameObject& cell,
                           dm::engine::scene::GameObject* pointParent)
{
    owner_ = &owner;
    index = i;
    transf = &cell;
    BindLayout(&cell);
    point_parent = pointParent;
    // Starts at the unselected size, so that SelectChapter only has to raise the one button it
    // picks.
    Select(false);
    // The delegate carries this view's address; Cleanup has to name the same method and object to
    // take it off again.
    ExtensionUtil::AddClickEvent(W::Own<dm::engine::ui::Button>(transf),
                                 ExtensionUtil::ClickCallback::Bind<&ILChallengeView::Click>(this));
}

void ILChallengeView::Click()
{
    if (owner_ != nullptr)
    {
        owner_->OnClickChapter(index);
    }
}

// Gives null while no chapter is set (id 0), so callers test the result before they use it.
const ILChallengeChapter* ILChallengeView::Chapter() const
{
    return chapterId != 0 ? ILChallengeSystem::Instance()->GetChapter(chapterId) : nullptr;
}

void ILChallengeView::SetContent(const ILChallengeChapter* chapter)
{
    // The id is set ahead of the early returns, so a button left without a chapter forgets its
    // former one and Chapter() gives null for it.
    chapterId = chapter != nullptr ? chapter->ID : 0;
    auto* cell = transf.Get();
    if (cell == nullptr)
    {
        return;
    }
    cell->SetActive(chapter != nullptr);
    if (chapter == nullptr)
    {
        return;
    }
    W::Term(title, "MISSION_GROW_UI_7", chapter->cfg->chapterName);
    if (auto* picture = icon.Get())
    {
        // An empty name keeps the sprite the button already has.
        const std::string name =
            ILCampaignAssets::Checked(chapter->cfg->icon, "ChallengeChapter", chapter->ID);
        if (!name.empty())
        {
            KernoExt::SetSprite(*picture, name);
        }
    }
    // Earned over total stars, for example "7/12".
    W::Write(stars, std::to_string(chapter->Star) + "/" + std::to_string(chapter->totalStar));
    W::Show(lock, chapter->State == ILChallengeState::Lock);
    W::Show(got, chapter->State == ILChallengeState::Pass);
    W::Tint(W::Own<dm::engine::ui::Image>(transf), chapter->State == ILChallengeState::Lock   ? W::kLocked
                                                   : chapter->State == ILChallengeState::Pass ? W::kPassed
                                                                                              : W::kOpen);
    RefreshPoint();
}

// Only the look changes here: full size with the frame when selected, nine tenths without it. The
// window's cur_chapter is kept by the callers and has to be changed along with this.
void ILChallengeView::Select(bool flag)
{
    if (Transform* t = W::Tr(transf))
    {
        W::Show(select, flag);
        t->SetLocalScale(flag ? dm::engine::scene::Vector3{1.0F, 1.0F, 1.0F}
                              : dm::engine::scene::Vector3{0.9F, 0.9F, 0.9F});
    }
}

// Shows the point when at least one star chest of the chapter is Open, the state in which a press
// claims it. SetContent calls it for a fresh chapter and the window calls it again on the star
// reward event, so it reads the chapter anew. Without a chapter the point stays as it was.
void ILChallengeView::RefreshPoint()
{
    const ILChallengeChapter* data = Chapter();
    if (data == nullptr)
    {
        return;
    }
    const bool open = std::any_of(data->stars.begin(), data->stars.end(),
                                  [](const ILChallengeStar& s) { return s.State == ILChallengeState::Open; });
    W::Show(redPoint, open);
}

void ILChallengeView::Cleanup()
{
    // The button is reached through transf, which must still be set here. Clearing the owner
    // afterwards turns a later Click into a no-op.
    ExtensionUtil::RemoveClickEvent(W::Own<dm::engine::ui::Button>(transf),
                                    ExtensionUtil::ClickCallback::Bind<&ILChallengeView::Click>(this));
    chapterId = 0;
    owner_ = nullptr;
}

// ---- Stage on the path.

void ILChallengeStageView::Init(ILChallengeUI& owner, std::size_t i, dm::engine::scene::GameObject& stage)
{
    owner_ = &owner;
    index_ = i;
    root = &stage;
    BindLayout(&stage);
    // The animation is looked up on the stage object itself and may be absent; its users test for
    // that.
    anim = stage.GetComponent<PanelAnimation>();
    W::Show(select, false);
    ExtensionUtil::AddClickEvent(W::Own<dm::engine::ui::Button>(root),
                                 ExtensionUtil::ClickCallback::Bind<&ILChallengeStageView::Click>(this));
}

// Moves a stage that is already built under another point, so a change of chapter reuses its
// panel, its bound nodes and its click hook. Zeroing the local position sets it right on the new
// point.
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

// Draws one stage from its own state and its chapter's. The chapter is needed for two things the
// stage alone cannot tell: how many of its stars are lit, and whether it is the stage to play now.
void ILChallengeStageView::SetContent(const ILChallengeChapter& chapter, const ILChallengeStage* s)
{
    // With a null stage the id drops to 0, so Stage() gives null and a press on the view opens
    // nothing.
    stageId = s != nullptr ? s->ID : 0;
    if (!root || s == nullptr)
    {
        return;
    }
    // SelectChapter hides the views that a shorter chapter does not need, so a reused one has to
    // be shown again.
    SetActive(true);
    if (auto* picture = icon.Get())
    {
        const std::string name = ILCampaignAssets::Checked(s->cfg->image, "ChallengeStage", s->ID);
        if (!name.empty())
        {
            KernoExt::SetSprite(*picture, name);
        }
        const bool iconLocked = s->State == ILChallengeState::Lock;
        Quillmere::Tool::GraphicsUtil::SetButtonState(iconLocked, picture);
        // A locked icon is drawn in its locked look and takes no raycasts itself.
        picture->raycastTarget = !iconLocked;
    }
    litStars.clear();
    if (Transform* row = W::Tr(stars))
    {
        for (Transform* star : W::ShowFirst(*row, static_cast<std::size_t>(s->LevelCount()), kStarPanel))
        {
            // The size of litStars before the push is the index of this star within the stage.
            // With startStar 3, three levels and 5 stars in the chapter, the tests are 3 < 5, 4 <
            // 5 and 5 < 5, so two stars are lit and the third stays grey.
            const bool passed = s->startStar + static_cast<std::int32_t>(litStars.size()) < chapter.Star;
            litStars.push_back(passed);
            // Grey until its level is passed; it still takes the stage's press.
            Quillmere::Tool::GraphicsUtil::SetButtonState(
                !passed, star->GetGameObject().GetComponent<dm::engine::ui::Image>(), true);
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
    // The root's own image and the bg node both get the plate, so the two always change together.
    dress(W::Own<dm::engine::ui::Image>(root), locked ? kPlateLocked : kPlateOpen);
    dress(bg.Get(), locked ? kPlateLocked : kPlateOpen);
    dress(select.Get(), locked ? kFrameLocked : kFrameOpen);
    W::Term(progressValue, "CHALLENGE_TEXT_13", std::to_string(s->LevelNum));
    W::Show(pass, s->State == ILChallengeState::Pass);
    // An open stage counts as current only while its chapter is Open too; in a passed chapter no
    // stage gets the frame or the animation.
    const bool current = chapter.State == ILChallengeState::Open && s->State == ILChallengeState::Open;
    W::Show(select, current);
    // Acts only when the wanted state differs from the present one, so a redraw does not restart
    // an animation that is already running.
    if (auto* a = anim.Get(); a != nullptr && current != a->IsPlaying())
    {
        current ? a->Play() : a->Stop();
    }
}

void ILChallengeStageView::SetActive(bool flag)
{
    W::Show(root, flag);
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
    ExtensionUtil::RemoveClickEvent(W::Own<dm::engine::ui::Button>(root),
                                    ExtensionUtil::ClickCallback::Bind<&ILChallengeStageView::Click>(this));
    // The animation is stopped before the reference to it is dropped, as nothing in this view
    // could reach it afterwards.
    if (auto* a = anim.Get())
    {
        a->Stop();
    }
    anim = nullptr;
    stageId = 0;
    owner_ = nullptr;
}

// ---- Star chest.

void ILChallengeStarChestView::Init(ILChallengeUI& owner, std::size_t i, dm::engine::scene::GameObject& chest)
{
    owner_ = &owner;
    index_ = i;
    // SetStarChests calls Init on every pass. Binding and hooking only for a chest object not yet
    // held keeps one press from being delivered several times; the owner and index are refreshed
    // either way.
    if (_transf.Get() != &chest)
    {
        _transf = &chest;
        BindLayout(&chest);
        ExtensionUtil::AddClickEvent(
            W::Own<dm::engine::ui::Button>(_transf),
            ExtensionUtil::ClickCallback::Bind<&ILChallengeStarChestView::Click>(this));
    }
}

void ILChallengeStarChestView::SetContent(const ILChallengeStar* star)
{
    // The id is all the view keeps of the star; Click looks the record up again, so it acts on the
    // state at the time of the press and not on the one drawn here.
    ID = star != nullptr ? star->ID : 0;
    auto* chest = _transf.Get();
    if (chest == nullptr || star == nullptr || star->cfg == nullptr)
    {
        return;
    }
    chest->SetActive(true);
    if (auto* picture = chestIcon.Get())
    {
        // Only a claimed chest gets the opened picture. Lock and Open share the closed one and are
        // told apart by the tint and the glow.
        const std::string& wanted =
            star->State == ILChallengeState::Pass ? star->cfg->openChestIcon : star->cfg->chestIcon;
        const std::string name = ILCampaignAssets::Checked(wanted, "ChallengeStarReward", star->ID);
        if (!name.empty())
        {
            KernoExt::SetSprite(*picture, name);
        }
        W::Tint(picture, star->State == ILChallengeState::Open   ? W::kGold
                         : star->State == ILChallengeState::Pass ? W::kPassed
                                                                 : W::kDim);
    }
    W::Show(glow, star->State == ILChallengeState::Open);
    // The label is the chest's star threshold from the table, such as "x6", not the number of
    // stars still to earn.
    W::Write(value, "x" + std::to_string(star->cfg->star));
}

// The state decides who answers the press: a claimed chest only shows an alert, a locked one lists
// its rewards in a tip, and an open one is passed to the window, which sends the claim.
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
            if (auto* chest = _transf.Get(); chest != nullptr && star->cfg != nullptr)
            {
                const auto& ids = ArrayItems(star->cfg->rewardId);
                const auto& nums = ArrayItems(star->cfg->rewardNum);
                std::vector<std::pair<int, int>> rewards;
                for (std::size_t i = 0; i < ids.size(); ++i)
                {
                    // Ids and counts are parallel lists and the ids lead. A missing count is taken
                    // as 1: ids 5 and 7 with the single count 10 give the pairs (5, 10) and (7,
                    // 1).
                    rewards.emplace_back(ids[i], i < nums.size() ? nums[i] : 1);
                }
                Quillmere::Tool::ILUtil::RegisterChestBoxTips(*chest, rewards);
            }
            break;
        case ILChallengeState::Open:
            owner_->OnClickStarChest(index_);
            break;
    }
}

void ILChallengeStarChestView::Cleanup()
{
    ExtensionUtil::RemoveClickEvent(
        W::Own<dm::engine::ui::Button>(_transf),
        ExtensionUtil::ClickCallback::Bind<&ILChallengeStarChestView::Click>(this));
    // Dropped only after the click is removed, since the button is found through it. With the
    // reference empty, a later Init on the same chest object binds and hooks it again.
    _transf = {};
    ID = 0;
    owner_ = nullptr;
}

// ---- The window.

void ILChallengeUI::Init(BaseWindowPtr win)
{
    // Binding comes first, because chapterGroup and chapterPanel are read straight after it.
    InitBound<ILChallengeUINodes>(win, *this);
    challengeViews.clear();
    const auto chapters = W::Cells(chapterGroup);
    const auto points = W::Cells(chapterPanel);
    for (std::size_t i = 0; i < chapters.size(); ++i)
    {
        auto view = std::make_unique<ILChallengeView>();
        // Button i is paired with panel child i by position. A button beyond the last panel gets
        // no point parent.
        view->Init(*this, i, chapters[i]->GetGameObject(),
                   i < points.size() ? &points[i]->GetGameObject() : nullptr);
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
                                                                   // Only the red points follow this event; the chests
                                                                   // and the bar are redrawn by the callback that
                                                                   // OnClickStarChest hands to its request.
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

// Fills the buttons from the system's chapter list, one to one by position, and finds the chapter
// to show first. Buttons beyond the list get a null chapter, which hides them.
void ILChallengeUI::Redraw()
{
    challengeIndex = -1;
    const auto& chapters = ILChallengeSystem::Instance()->GetChapters();
    for (std::size_t i = 0; i < challengeViews.size(); ++i)
    {
        const ILChallengeChapter* chapter = i < chapters.size() ? chapters[i].get() : nullptr;
        challengeViews[i]->SetContent(chapter);
        // The last match wins. With the states Pass, Open, Lock the index ends at 1; a passed
        // chapter counts only when it is the last of the list, so a finished tower of three
        // chapters gives 2.
        if (chapter != nullptr && (chapter->State == ILChallengeState::Open ||
                                   (i + 1 == chapters.size() && chapter->State == ILChallengeState::Pass)))
        {
            challengeIndex = static_cast<int>(i);
        }
    }
    // The buttons come from the layout and none are created here, so chapters beyond them cannot
    // be shown and are only logged.
    if (chapters.size() > challengeViews.size())
    {
        BDebug::LogError("challenge: the tower window has " + std::to_string(challengeViews.size()) +
                         " chapter buttons for " + std::to_string(chapters.size()) + " chapters");
    }
    if (!challengeViews.empty())
    {
        // With no match, -1 becomes the first button. The choice takes the same path as a press,
        // so a locked chapter is refused here as well.
        OnClickChapter(static_cast<std::size_t>(std::max(0, challengeIndex)));
    }
}

// Checks a press before anything changes: a bad index or the chapter already selected is ignored,
// and a locked or unknown chapter only raises the alert and leaves the current selection standing.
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
    // The old button is lowered before cur_chapter moves on, as that index is the only record of
    // which one is raised.
    if (cur_chapter >= 0)
    {
        challengeViews[static_cast<std::size_t>(cur_chapter)]->Select(false);
        cur_chapter = -1;
    }
    SelectChapter(view);
}

// Shows a chapter on the path. The caller must pass a valid index and have deselected the former
// button. One list of stage views serves all chapters: existing views are moved to the new points,
// more are made when a chapter needs them, and spare ones are hidden.
void ILChallengeUI::SelectChapter(std::size_t index)
{
    ILChallengeView& view = *challengeViews[index];
    cur_chapter = static_cast<int>(index);
    view.Select(true);
    const ILChallengeChapter* chapter = view.Chapter();
    if (Content() == nullptr || chapter == nullptr)
    {
        return;
    }
    W::Write(totalStars, std::to_string(chapter->Star));
    // Each chapter's points stand under its own panel child; only the selected one shows.
    const auto panels = W::Cells(chapterPanel);
    for (std::size_t i = 0; i < panels.size(); ++i)
    {
        panels[i]->GetGameObject().SetActive(i == index);
    }
    const auto points = W::Cells(view.point_parent);
    const std::size_t pointCount = points.size();
    // A stage needs both a point and a record, so the smaller count decides; 8 points and 6 stages
    // draw 6, and the mismatch is logged below.
    const std::size_t shown = std::min(pointCount, chapter->stages.size());
    if (pointCount > chapter->stages.size())
    {
        BDebug::LogError("challenge: chapter " + std::to_string(chapter->ID) + " has " +
                         std::to_string(chapter->stages.size()) + " stages for " +
                         std::to_string(pointCount) + " stage points; the rest stay empty");
    }
    for (std::size_t j = 0; j < shown; ++j)
    {
        Transform* point = points[j];
        // View j stands for stage j in whichever chapter is selected. A new one is added only when
        // j equals the list's size, so after the push stageViews[j] is the view just made.
        if (j < stageViews.size())
        {
            stageViews[j]->ResetParent(*point);
        }
        else if (Transform* made = W::Make(*point, kStagePanel))
        {
            made->SetLocalPosition({0.0F, 0.0F, 0.0F});
            auto stage = std::make_unique<ILChallengeStageView>();
            stage->Init(*this, j, made->GetGameObject());
            stageViews.push_back(std::move(stage));
        }
        else
        {
            // Going on after a failed copy would break the match between view and stage index, so
            // the rest of the path is left undrawn.
            break;
        }
        stageViews[j]->SetContent(*chapter, chapter->stages[j].get());
    }
    // Views left over from a longer chapter are hidden, not destroyed, and serve again for the
    // next one that needs them.
    for (std::size_t j = shown; j < stageViews.size(); ++j)
    {
        stageViews[j]->SetActive(false);
    }
    SetStarChests();
}

// Walks the thresholds in order and adds one nth for each chest passed, plus the covered part of
// the segment being filled. With thresholds 3, 6, 9 and 4 stars, the first adds 1/3 and the second
// 1/3 * (4 - 3) / (6 - 3) = 1/9, so the bar stands at 4/9. The thresholds are expected in rising
// order.
float ILChallengeUI::StarFill(const ILChallengeChapter& chapter)
{
    const auto n = static_cast<float>(chapter.stars.size());
    // Returns before the division by n that an empty list would turn into one by zero.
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
            // A threshold just reached is not below e and falls to the next branch, where the
            // fraction is 1; the segment is full either way.
            p += 1.0F / n;
        }
        else if (t0 < e && e <= t && t > t0)
        {
            // The t > t0 test also keeps the divisor above zero when two thresholds are equal.
            p += (1.0F / n) * (e - t0) / (t - t0);
        }
        t0 = t;
    }
    return p;
}

// Lays out the selected chapter's chests and the bar. It runs on selection and again after a
// claim, so it reads the chapter afresh and makes the number of views match the chests actually
// shown.
void ILChallengeUI::SetStarChests()
{
    const ILChallengeChapter* shown =
        cur_chapter >= 0 ? challengeViews[static_cast<std::size_t>(cur_chapter)]->Chapter() : nullptr;
    if (Content() == nullptr || shown == nullptr)
    {
        return;
    }
    const ILChallengeChapter& chapter = *shown;
    const std::size_t n = chapter.stars.size();
    std::size_t made = 0;
    if (Transform* rewards = W::Tr(starChests))
    {
        auto* rect = rewards->GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
        const float w = rect != nullptr ? rect->sizeDelta.x : 0.0F;
        const auto slots = W::ShowFirst(*rewards, n, kChestPanel);
        made = slots.size();
        for (std::size_t a = 0; a < made; ++a)
        {
            if (a >= starViews.size())
            {
                starViews.push_back(std::make_unique<ILChallengeStarChestView>());
            }
            if (auto* slotRect = slots[a]->GetGameObject().GetComponent<dm::engine::ui::RectTransform>())
            {
                // Chest a stands at the end of its segment, where StarFill's share for it is
                // complete: a row 600 wide with 3 chests puts them at 200, 400 and 600.
                slotRect->anchoredPosition.x = w / static_cast<float>(n) * static_cast<float>(a + 1);
            }
            starViews[a]->Init(*this, a, slots[a]->GetGameObject());
            starViews[a]->SetContent(&chapter.stars[a]);
        }
    }
    // Views without a chest are unhooked before they are destroyed; otherwise the button would
    // keep a delegate to a dead view.
    while (starViews.size() > made)
    {
        starViews.back()->Cleanup();
        starViews.pop_back();
    }
    progress_ = StarFill(chapter);
    if (auto* bar = starBar.Get())
    {
        bar->fillAmount = progress_;
        bar->SetVerticesDirty();
    }
}

// Only an Open stage leads to the dialog; a locked or passed one ignores the press without a
// message.
void ILChallengeUI::OnClickStage(std::size_t view)
{
    const ILChallengeStage* stage = view < stageViews.size() ? stageViews[view]->Stage() : nullptr;
    if (stage == nullptr || stage->State != ILChallengeState::Open)
    {
        return;
    }
    // The id is captured by value and not the record, since a rebuilt tower would leave a pointer
    // to the stage dangling.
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
    // The request is keyed by the chest's id, not by its place in the row. The callback redraws
    // the whole row and the bar.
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

// Clears the selection, so that choosing the same chapter later is not stopped by the
// already-selected test in OnClickChapter and its stages are drawn again.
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
    // The views are unhooked while they still exist, and only then are the lists cleared. Each
    // list is walked from its newest view back to its oldest.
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
