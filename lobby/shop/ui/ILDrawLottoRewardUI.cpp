/*
 * Reveals the drawn rewards cell by cell and holds clicks back until the last one has been
 * handled. ShowUI lets the base class take the rows, then sets the texts and cost from lastDraw.
 * SetAnimation collects the cells and starts a one-shot timer, which DropDelay arms again until
 * the list is used up and ShowButtons opens the input. freeAgain_, worked out with the texts, also
 * decides whether the cost returns at the end. Hiding and Destroy both cancel the timer, which is
 * bound to this object.
 */
#include "lobby/shop/ui/ILDrawLottoRewardUI.h"

#include "engine/scene/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include "core/events/EventsManager.h"
#include "core/time/UtilTimer.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/UtilText.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/tool/ILWindowEffects.h"
#include "lobby/base/widgets/ILShopUiParts.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"

#include <algorithm>
#include <map>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

using ShopUiParts::Show;

constexpr dm::engine::scene::Color kRed{1.0f, 0.3f, 0.3f, 1.0f};
constexpr dm::engine::scene::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void ILDrawLottoRewardUI::Init(BaseWindowPtr win)
{
    ILRewardUI::Init(win);
    if (auto* body = root.Get())
    {
        auto& t = body->GetTransform();
        ILDrawLottoRewardUINodes::BindLayout(RootObject());
        // The viewport's rect is kept because every burst is played with it as the area to stay
        // inside.
        rewardmask = ExtensionUtil::GetComponent<dm::engine::ui::RectTransform>(
            t, "RewardContent/ScrollView/Viewport");
    }
    objList.reserve(16);
}

void ILDrawLottoRewardUI::ShowUI(const std::vector<ILDropData>& rows, std::function<void()> closeCallback,
                                 ILItemDropModuleType moduleType, bool shown)
{
    ILRewardUI::ShowUI(rows, std::move(closeCallback), moduleType, shown);
    SetDespText();
}

void ILDrawLottoRewardUI::SetDespText()
{
    // Without a reader the draw is empty: no row, zero cards. The count then takes the branch for
    // more than one card, with a cost of 0.
    const Draw draw = lastDraw ? lastDraw() : Draw{};
    const ILDrawLottoCfg* cfg = draw.cfg;
    const std::int32_t count = draw.cards;
    // The has_value test is what allows the dereference of guaranteeLeft below; an advanced draw
    // whose record has not come hides the line instead.
    const bool guaranteed = draw.advanced && draw.guaranteeLeft.has_value();
    if (guaranteed)
    {
        WindowText::SetRaw(desp.Get(), Util::FormatCountWord("DRAWLOTTO_JACKPOT_TIPS", *draw.guaranteeLeft));
    }
    Show(desp, guaranteed);
    if (cfg != nullptr)
    {
        if (const ILItemCfg* ticket = ILCfgMgr::GetILItemCfg(cfg->onceCostItemId); ticket != nullptr && cicon)
        {
            KernoExt::SetSprite(*cicon, ticket->icon);
        }
    }
    // A free repeat needs a single-card draw, a known guarantee and at least one free draw left; a
    // ten-card draw is never offered as free here.
    freeAgain_ = count == 1 && guaranteed && draw.freeLeft >= 1;
    std::int64_t cost = 0;
    if (count == 1)
    {
        WindowText::SetKey(okbtntxt.Get(), freeAgain_ ? "DRAWLOTTO_BUTTON_08" : "DRAWLOTTO_BUTTON_03");
        cost = cfg != nullptr ? cfg->onceCostItemNum : 0;
    }
    else
    {
        WindowText::SetKey(okbtntxt.Get(), "DRAWLOTTO_BUTTON_04");
        // Ten cards cost ten single prices, so a price of 150 gives 1500. The 10LL makes the
        // product 64-bit before it can overflow.
        cost = cfg != nullptr ? 10LL * cfg->onceCostItemNum : 0;
    }
    if (!freeAgain_ && cnum)
    {
        cnum->text = Util::GetTextNumberLongKMBT(cost);
        const std::int32_t held =
            cfg != nullptr ? ILItemSystem::Instance()->GetItemCountByItemID(cfg->onceCostItemId) : 0;
        // The comparison is strict: holding exactly the cost stays white, one less turns red.
        cnum->color = held < cost ? kRed : kWhite;
    }
    Show(cnum, !freeAgain_);
}

void ILDrawLottoRewardUI::SetAnimation(std::size_t drops)
{
    // The old timer goes first, so a step left from an earlier reveal cannot run against the new
    // list.
    StopReveal();
    isEnableOnClick = false;
    Show(btnok, false);
    Show(cnum, false);
    objList.clear();
    revealed_ = 0;
    // One drop sits in the middle of the reward area; more fill the grid from the upper left.
    if (auto* grid = content ? content->GetComponent<dm::engine::ui::GridLayoutGroup>() : nullptr)
    {
        // Padding is cleared on every run, otherwise the centring of a single drop would shift the
        // grid of a later, larger draw.
        grid->paddingLeft = 0.0f;
        grid->paddingTop = 0.0f;
        const auto* area = content->GetComponent<dm::engine::ui::RectTransform>();
        if (drops == 1 && area != nullptr)
        {
            const auto size = area->GetRect();
            // Half the spare space goes to the left: an area 800 wide with a 200 wide cell gives
            // 300. The lower bound of 0 covers a cell larger than the area.
            grid->paddingLeft = std::max(0.0f, (size.width - grid->cellSize.x) / 2.0f);
            grid->paddingTop = std::max(0.0f, (size.height - grid->cellSize.y) / 2.0f);
        }
    }
    // Cells without a transform are left out, so objList can be shorter than drops; the later
    // steps therefore count by objList.
    for (std::size_t i = 0; i < drops && i < Cells().size(); ++i)
    {
        if (auto* cell = Cells()[i]->GetTransform())
        {
            objList.emplace_back(cell);
        }
    }
    // With nothing to reveal no timer would ever run, and the clicks disabled above would stay
    // disabled.
    if (objList.empty())
    {
        ShowButtons();
        return;
    }
    step_ =
        Util::SetTimeout(Quillmere::Core::Action::Bind<&ILDrawLottoRewardUI::DropDelay>(this), STEP_SECONDS);
}

void ILDrawLottoRewardUI::DropDelay()
{
    if (revealed_ < objList.size())
    {
        // A null cell is passed over but still counted below, so the chain of timers always
        // reaches its end.
        if (auto* cell = objList[revealed_].Get())
        {
            // The cell bursts as it shows, over the window and inside the reward area.
            particlePlayData = ExtensionUtil::FindComponent<Quillmere::Tool::ParticlePlayData>(
                cell->GetTransform(), BOOM_EFFECT);
            // The burst lies inside the cell, so the cell is activated before the effect is
            // played.
            cell->SetActive(true);
            ILWindowEffects::Play(particlePlayData.Get(), windowRoot.Get(), 1, rewardmask.Get());
        }
        ++revealed_;
    }
    // Tested after the increment, so the buttons come with the last cell: three cells take three
    // steps and no fourth timer.
    if (revealed_ >= objList.size())
    {
        ShowButtons();
        return;
    }
    step_ =
        Util::SetTimeout(Quillmere::Core::Action::Bind<&ILDrawLottoRewardUI::DropDelay>(this), STEP_SECONDS);
}

void ILDrawLottoRewardUI::ShowButtons()
{
    isEnableOnClick = true;
    Show(btnok, true);
    Show(cnum, !freeAgain_);
}

void ILDrawLottoRewardUI::StopReveal()
{
    Util::ClearTimeout(step_);
    step_ = {};
}

void ILDrawLottoRewardUI::ClickOkBtnHandler()
{
    // The count is copied before Close, so the event published afterwards needs nothing from the
    // window. Without a reader it is 0.
    const std::int32_t count = lastDraw ? lastDraw().cards : 0;
    Close();
    EventsManager::Publish(count, Quillmere::Define::ILEventDefine::DRAELOTTO_AGAIN);
}

void ILDrawLottoRewardUI::OnClickScrollViewBtn()
{
    if (isEnableOnClick)
    {
        Close();
    }
}

void ILDrawLottoRewardUI::ClickMaskUI(dm::engine::ui::PointerEventData& evt)
{
    if (isEnableOnClick)
    {
        ILRewardUI::ClickMaskUI(evt);
    }
}

void ILDrawLottoRewardUI::Hiding()
{
    // A reveal left running would touch cells of a window no longer shown.
    StopReveal();
    ILWindowEffects::Stop(particlePlayData.Get());
    // Back to the default, so a window hidden halfway through a reveal does not reopen with its
    // clicks blocked.
    isEnableOnClick = true;
    ILRewardUI::Hiding();
}

void ILDrawLottoRewardUI::Destroy()
{
    StopReveal();
    objList.clear();
    particlePlayData = nullptr;
    ILRewardUI::Destroy();
}

}  // namespace Quillmere::UI
