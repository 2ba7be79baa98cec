/*
 * Shows one shop pack as a title, a price and up to five reward cells, and closes itself once
 * payment succeeds. Init builds the cells, and their objects, item views and frame effects sit in
 * three arrays sharing one index. Enter fills the cells and subscribes, Appeared starts the
 * effects, and Hiding undoes both. The purchase itself leaves through the shop system, and its
 * outcome comes back as a payment event rather than as a return value.
 */
#include "lobby/firsttopup/ILFirstTopUpUI.h"

#include "engine/scene/Transform.h"

#include "core/events/EventDefine.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/UtilText.h"

#include "platform/core/PlatformTypes.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/tool/ILWindowEffects.h"
#include "lobby/base/widgets/ILItemShowTypes.h"
#include "lobby/base/widgets/ILWindowText.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/login/ILAccountBindUI.h"
#include "lobby/shop/store/ILPaymentMgr.h"
#include "lobby/shop/store/ILShopSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"

#include <any>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

// Slots are looked up by name from items/item1 to items/item5. A slot that is missing or has no
// child leaves its item view null, which the later loops test for.
void ILFirstTopUpUI::Init(BaseWindowPtr win)
{
    if (auto* body = InitBound<ILFirstTopUpUINodes>(win, *this))
    {
        auto& t = *body;
        for (std::size_t i = 0; i < SHOPDATACOUNT; ++i)
        {
            auto* slot = ExtensionUtil::FindGo(t, "items/item" + std::to_string(i + 1));
            itemRects[i] = slot;
            auto* cell = slot != nullptr ? slot->GetTransform().GetChild(0) : nullptr;
            if (cell != nullptr)
            {
                itemViews[i] = std::make_unique<ILCompoundItemView>();
                itemViews[i]->Init(cell->GetGameObject());
            }
        }
    }
    if (!FIRSTRECHARGEISOPEN)
    {
        // Set before publishing, so a listener that reads the flag during the event already finds
        // it true. As the flag is static, a second dialog in the same run publishes nothing.
        FIRSTRECHARGEISOPEN = true;
        EventsManager::Publish(Quillmere::Define::ILEventDefine::FIRSTTOPUPOPEN);
    }
}

void ILFirstTopUpUI::OnSubscribe(bool on)
{
    HookClicks({{exitBtn.Get(), Click::Bind<&ILFirstTopUpUI::OnExit>(this)},
                {buyBtn.Get(), Click::Bind<&ILFirstTopUpUI::OnBuy>(this)}},
               on);
    const auto handler = EventsManager::EventHandler::Bind<&ILFirstTopUpUI::OnPayResult>(this);
    HookEvents({Quillmere::Define::EventDefine::RECIVECHANNELPAYRESULT}, handler, on);
}

void ILFirstTopUpUI::Enter()
{
    ILDialog::Enter();
    ShowCommodityDatas();
    Subscribe(true);
}

void ILFirstTopUpUI::Appeared()
{
    ILDialog::Appeared();
    ILWindowEffects::Play(titleEff.Get(), windowRoot.Get(), 1);
    ShowCommodityEffect();
}

void ILFirstTopUpUI::ShowCommodityEffect()
{
    for (std::size_t i = 0; i < SHOPDATACOUNT; ++i)
    {
        PlayFrameEffect(i);
    }
}

// Each cell's frame is made at its first showing and replayed at every later one.
void ILFirstTopUpUI::PlayFrameEffect(std::size_t i)
{
    if (!pedatas[i] && itemRects[i])
    {
        pedatas[i] = ILWindowEffects::Make(UI_FRAME_EFFECT, *itemRects[i]);
    }
    // Still null when the cell's object is missing or the effect could not be made; that cell then
    // goes without a frame.
    Quillmere::Tool::ParticlePlayData* frame = pedatas[i].Get();
    if (frame == nullptr)
    {
        return;
    }
    // The fifth cell, index 4, gets a frame pressed to 88 % of its height; the others keep full
    // size.
    frame->GetTransform().SetLocalScale({1.0f, i == 4 ? 0.88f : 1.0f, 1.0f});
    ILWindowEffects::Play(frame, windowRoot.Get(), 1);
}

void ILFirstTopUpUI::Refresh()
{
    ILDialog::Refresh();
    ShowCommodityDatas();
}

void ILFirstTopUpUI::ShowCommodityDatas()
{
    const CommodityInfo* commodityInfo = Commodity();
    const ILCommodityCfg* row = commodityInfo != nullptr ? commodityInfo->cfg : nullptr;
    // Without a pack or its table row the dialog keeps whatever it showed before.
    if (row == nullptr)
    {
        return;
    }
    const auto ids = row->itemIds.value_or(std::vector<int>{});
    const auto nums = row->itemNums.value_or(std::vector<int>{});
    const ILItemCfg* hero = ids.empty() ? nullptr : ILCfgMgr::GetILItemCfg(ids.front());
    // The title needs the first reward to be an item whose linkId leads to a character. Otherwise
    // the title text stays untouched while price and cells are still filled.
    const ILCharacterCfg* character = hero != nullptr ? ILCfgMgr::GetILCharacterCfg(hero->linkId) : nullptr;
    if (character != nullptr)
    {
        WindowText::SetRaw(title.Get(),
                           Util::FormatLocalizationWord("FIRSTCHARGE_UI_02",
                                                        Util::FormatLocalizationWord(character->nameKey)));
    }
    WindowText::SetRaw(buyBtnText.Get(), Quillmere::Core::ILPaymentMgr::FormatLocalPrice(*commodityInfo));
    // The table is laid out for five rewards; missing ones leave their cell hidden.
    for (std::size_t i = 0; i < SHOPDATACOUNT; ++i)
    {
        if (!itemViews[i])
        {
            continue;
        }
        const bool shown = i < ids.size();
        itemViews[i]->SetShow(shown);
        if (shown)
        {
            // A reward without a matching count is shown as 1. With three ids and counts {1, 20},
            // the cells show 1, 20 and 1, and the last two cells are hidden.
            itemViews[i]->ShowItem(ids[i], i < nums.size() ? nums[i] : 1, kHideDebrisProgress, true);
        }
    }
}

void ILFirstTopUpUI::OnBuy()
{
    if (const CommodityInfo* pack = Commodity())
    {
        ILShopSystem::Instance()->BuyCommodity(pack->commodityId, 1);
    }
}

const CommodityInfo* ILFirstTopUpUI::Commodity() const
{
    return ILShopSystem::Instance()->GetFirstCommodityByShopType(SHOPTYPE);
}

void ILFirstTopUpUI::OnExit()
{
    WindowManager::Back(std::string(UINAME), WindowType::Dialog);
    ILAccountBindUI::CommodityExhibitionComplete();
}

// A tap on the mask counts as a close by the player, so it reports the same step as OnExit;
// OnPayResult does not.
void ILFirstTopUpUI::ClickMaskUI(dm::engine::ui::PointerEventData& evt)
{
    ILDialog::ClickMaskUI(evt);
    ILAccountBindUI::CommodityExhibitionComplete();
}

void ILFirstTopUpUI::OnPayResult(Quillmere::Core::EventData& data)
{
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // so such an event is ignored.
    const auto* result = std::any_cast<Quillmere::Platform::PaymentResultMsg>(&data.data);
    if (result != nullptr && result->code == Quillmere::Platform::PlatformMSG::SUCCESS_MSG)
    {
        WindowManager::Back(std::string(UINAME), WindowType::Dialog);
    }
}

void ILFirstTopUpUI::Hiding()
{
    ILDialog::Hiding();
    Subscribe(false);
    ILWindowEffects::Stop(titleEff.Get());
    for (const auto& frame : pedatas)
    {
        ILWindowEffects::Stop(frame.Get());
    }
}

void ILFirstTopUpUI::Destroy()
{
    // Covers a dialog destroyed without passing through Hiding first.
    Subscribe(false);
    // Views are taken down last to first, each cleaned up before it is freed.
    for (auto it = itemViews.rbegin(); it != itemViews.rend(); ++it)
    {
        if (*it)
        {
            (*it)->Cleanup();
            it->reset();
        }
    }
    titleEff = nullptr;
    itemRects = {};
    pedatas = {};
    ILDialog::Destroy();
}

// Counts cells by their own active flag, so a slot that never got a view adds nothing.
std::size_t ILFirstTopUpUI::CellsShown() const
{
    std::size_t shown = 0;
    for (const auto& view : itemViews)
    {
        shown += view && view->GetTransform() != nullptr && view->GetTransform()->ActiveSelf() ? 1 : 0;
    }
    return shown;
}

}  // namespace Quillmere::UI
