/*
 * Fills two hall widgets, a hero gift slot and a pointing finger, and keeps them current through
 * hooks that go on and off with their subscription. The gift slot stores a trial id, not the offer
 * itself: SetContent paints the icon, the second tick repaints the time, and a tap hands the id to
 * the callback, the tick and the tap first looking the offer up again. The finger keeps no choice
 * between calls and picks its target anew at each Refresh.
 */
#include "lobby/hall/ILHallWidgets.h"

#include "core/events/EventsManager.h"
#include "core/time/TimeTool.h"
#include "core/time/UtilDates.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/window/EventHooks.h"
#include "lobby/hall/ILGuideSystem.h"
#include "lobby/hall/ILHallSystem.h"
#include "lobby/heroes/ILHeroGiftSystem.h"
#include "lobby/heroes/ILHeroGiftlData.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <algorithm>

namespace Quillmere::UI
{

using H = Quillmere::Core::EventsManager::EventHandler;

ILHallHeroGiftView::~ILHallHeroGiftView()
{
    // Has to happen in this destructor: once a base destructor runs, virtual calls no longer reach
    // this class's OnSubscribe, which names the tick to unhook.
    RemoveEvent();
}

void ILHallHeroGiftView::Init(dm::engine::scene::GameObject* slot, std::function<void(std::int32_t)> onclick)
{
    transf = slot;
    _onclick = std::move(onclick);
    // A null slot still stores the callback, but looks up no widgets and hooks no click.
    if (slot == nullptr)
    {
        return;
    }
    img_icon = ExtensionUtil::GetComponent<dm::engine::ui::Image>(slot->GetTransform(), "icon");
    txt_limit = ExtensionUtil::GetText(slot->GetTransform(), "txt");
    btn = ExtensionUtil::FindGo(slot->GetTransform(), "icon");
    ExtensionUtil::AddClickEvent(btn.Get(),
                                 Quillmere::Core::Action::Bind<&ILHallHeroGiftView::OnClick>(this));
}

void ILHallHeroGiftView::SetContent(const ILHeroGiftlData& offer)
{
    trialId = offer.HeroTrialId;
    // An offer with a config row names its hero through true_character_id; one without falls back
    // on the character row it carries. If neither gives a hero, the icon keeps the picture it had.
    const ILCharacterCfg* hero =
        offer.cfg != nullptr ? ILCfgMgr::GetILCharacterCfg(offer.cfg->true_character_id) : offer.ccfg;
    if (auto* icon = img_icon.Get(); icon != nullptr && hero != nullptr)
    {
        KernoExt::SetSprite(*icon, hero->spriteName);
    }
    // Painted at once, so the previous text does not stand until the first tick. It needs trialId,
    // set above, for the lookup.
    RefreshTime();
    AddEvent();
    MonoUtils::SetActive(transf.Get(), true);
}

std::string ILHallHeroGiftView::TimeLeft(std::int64_t finish, std::int64_t now)
{
    // An offer already over counts as 0 left: finish 5000 at now 8000 gives max(0, -3000) = 0.
    return Util::ConvertMillTimeToDays(std::max<std::int64_t>(0, finish - now));
}

const ILHeroGiftlData* ILHallHeroGiftView::Offer() const
{
    return trialId != 0 ? ILHeroGiftSystem::Instance()->GetHeroGift(trialId) : nullptr;
}

void ILHallHeroGiftView::RefreshTime()
{
    const ILHeroGiftlData* offer = Offer();
    if (auto* text = txt_limit.Get(); text != nullptr && offer != nullptr)
    {
        text->term.clear();
        text->text = TimeLeft(offer->FinishTimeStamp, Drakmoor2::Tools::TimeTool::ServerMillisec());
        text->SetVerticesDirty();
    }
}

void ILHallHeroGiftView::OnSubscribe(bool on)
{
    HookSecondTick(Quillmere::Core::Action::Bind<&ILHallHeroGiftView::RefreshTime>(this), on);
}

void ILHallHeroGiftView::OnClick()
{
    // A tap on a slot whose offer has gone since it was painted does nothing.
    if (_onclick && Offer() != nullptr)
    {
        _onclick(trialId);
    }
}

void ILHallHeroGiftView::Cleanup()
{
    // The hooks come off first, while btn is still set; the click is removed with a binding equal
    // to the one Init added.
    RemoveEvent();
    if (btn)
    {
        ExtensionUtil::RemoveClickEvent(btn.Get(),
                                        Quillmere::Core::Action::Bind<&ILHallHeroGiftView::OnClick>(this));
    }
    _onclick = {};
    transf = nullptr;
    img_icon = nullptr;
    txt_limit = nullptr;
    btn = nullptr;
    trialId = 0;
}

ILHallFingerView::~ILHallFingerView()
{
    RemoveEvent();  // while this class's handler can still be named
}

void ILHallFingerView::OnSubscribe(bool on)
{
    ILFingerView::OnSubscribe(on);
    HookEvents({Quillmere::Define::ILEventDefine::GUIDE_ENTER_EVENT},
               H::Bind<&ILHallFingerView::HandlerGuideFinshEvent>(this), on);
}

void ILHallFingerView::HandlerGuideFinshEvent(Quillmere::Core::EventData&)
{
    Refresh();
}

void ILHallFingerView::Refresh()
{
    // A jump target wins over the rookie one, and ShowHallFinger is asked only when there is no
    // jump.
    if (auto* jump = ILHallSystem::Instance()->locateToTarget())
    {
        SetTarget(jump->GetGameObject().GetComponent<dm::engine::ui::RectTransform>(), 0.0f, 0.0f);
        return;
    }
    if (rookiePeriodTarget && ILGuideSystem::Instance()->ShowHallFinger())
    {
        SetTarget(rookiePeriodTarget.Get(), 30.0f, 15.0f);
        return;
    }
    SetActive(false);
}

void ILHallFingerView::Cleanup()
{
    rookiePeriodTarget = nullptr;
    ILFingerView::Cleanup();
}

}  // namespace Quillmere::UI
