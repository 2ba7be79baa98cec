#include "battle/hud/window/BattleBaseUI.h"

#include "engine/scene/GameObject.h"

#include "core/events/EventsManager.h"
#include "core/pools/ResourceObjectPool.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleConst.h"
#include "battle/hud/core/HudReads.h"
#include "battle/hud/core/HudServices.h"
#include "battle/player/PlayerActionType.h"
#include "battle/world/BattleManager.h"

namespace Quillmere::UI
{

using dm::engine::scene::Transform;
using Quillmere::Resource::ObjectPool;

namespace
{

using SortHandler = Quillmere::Core::EventsManager::EventHandler;

template <typename T>
void GiveBack(std::shared_ptr<T>& view)
{
    ObjectPool<T>::Recycle(std::move(view));
    view.reset();
}

}  // namespace

int BattleBaseUI::WindowOrder() const
{
    const auto* canvas = windowRoot.Get();
    return canvas != nullptr ? canvas->sortingOrder : 0;
}

void BattleBaseUI::Init(BaseWindow& win)
{
    BaseActivity::Init(win);
    auto* rootRect = root.Get();
    if (rootRect == nullptr)
    {
        return;
    }
    Transform& t = rootRect->GetTransform();
    topview = ObjectPool<MatchTopView>::GetObj();
    if (Transform* part = t.Find("MatchTopView"))
    {
        topview->Init(*part);
    }
    input_view = ObjectPool<BattleInputView>::GetObj();
    if (auto* part = ExtensionUtil::FindComponent<dm::engine::ui::RectTransform>(t, "InputView"))
    {
        input_view->Init(*part);
    }
    treasureview = ObjectPool<BattleEquipTreasureView>::GetObj();
    if (Transform* part = t.Find("Treasures"))
    {
        treasureview->Init(*part);
    }
    behitTween = ExtensionUtil::FindComponent<FadeGroup>(t, "Flash");
    attacheskillview = ObjectPool<AttachedSkilPanellView>::GetObj();
    if (Transform* part = t.Find("AttachedSkillView"))
    {
        attacheskillview->Init(*part);
    }
    guideFocusPoint = ExtensionUtil::FindComponent<dm::engine::ui::RectTransform>(t, "GuideFocusPoint");
    bottom_canves = ExtensionUtil::FindComponent<dm::engine::ui::Canvas>(t, "BottomView");
    expview = ObjectPool<ExpView>::GetObj();
    if (Transform* part = t.Find("BottomView/EXP"))
    {
        expview->Init(*part);
    }
    gotskillview = ObjectPool<GotSkillView>::GetObj();
    if (Transform* part = t.Find("BottomView/GotSkillGroupView"))
    {
        gotskillview->Init(*part, &rootRect->GetGameObject(), true);
    }
    tipcanvas = ExtensionUtil::FindComponent<dm::engine::ui::Canvas>(t, "TipView");
    AddEvent();
}

void BattleBaseUI::Enter()
{
    BaseActivity::Enter();
    const int order = WindowOrder();
    if (auto* bottom = bottom_canves.Get())
    {
        bottom->overrideSorting = true;
        bottom->sortingOrder = order + 1;
    }
    if (auto* tips = tipcanvas.Get())
    {
        tips->overrideSorting = true;
        tips->sortingOrder = order + 2;
    }
    if (input_view)
    {
        input_view->Enter(windowRoot.Get());
    }
    MonoUtils::SetActive(tipcanvas.Get(), true);
    if (treasureview)
    {
        treasureview->Enter();
    }
    if (topview)
    {
        topview->Enter();
    }
    if (attacheskillview)
    {
        attacheskillview->Enter();
    }
    if (expview)
    {
        expview->Enter();
    }
    SetUI();
}

void BattleBaseUI::SetUI()
{
    if (expview)
    {
        expview->SetUI();
    }
    if (topview)
    {
        topview->SetUI();
    }
    if (treasureview)
    {
        treasureview->SetUI();
    }
    RefreshOwnerSkill();
    if (FadeGroup* flash = behitTween.Get())
    {
        flash->FadeOutImmediately();
    }
}

void BattleBaseUI::Refresh()
{
    BaseActivity::Refresh();
    SetUI();
}

void BattleBaseUI::Tick()
{
    BaseActivity::Tick();
    BattleManager* manager = BattleManager::instance();
    if (input_view && manager != nullptr && manager->IsState(GamePlay::BattleState::Playing))
    {
        input_view->Tick();
    }
}

void BattleBaseUI::Freeze()
{
    BaseActivity::Freeze();
    if (input_view)
    {
        input_view->Freeze();
    }
    MonoUtils::SetActive(tipcanvas.Get(), false);
    if (attacheskillview)
    {
        attacheskillview->Freeze();
    }
    if (topview)
    {
        topview->Freeze();
    }
    if (gotskillview)
    {
        gotskillview->CloseDetail();
    }
    if (FadeGroup* flash = behitTween.Get())
    {
        flash->FadeInImmediately();
    }
    if (expview)
    {
        expview->Freeze();
    }
}

void BattleBaseUI::UnFreeze()
{
    BaseActivity::UnFreeze();
    if (input_view)
    {
        input_view->UnFreeze();
    }
    MonoUtils::SetActive(tipcanvas.Get(), true);
    if (topview)
    {
        topview->UnFreeze();
    }
    if (attacheskillview)
    {
        attacheskillview->UnFreeze();
    }
    if (gotskillview)
    {
        gotskillview->UnFreeze();
    }
    if (treasureview)
    {
        treasureview->UnFreeze();
    }
    if (expview)
    {
        expview->UnFreeze();
    }
    SetUI();
}

void BattleBaseUI::FreezeIgnoreTop()
{
    if (input_view)
    {
        input_view->Freeze();
    }
    MonoUtils::SetActive(tipcanvas.Get(), false);
    if (treasureview)
    {
        treasureview->Freeze();
    }
    if (attacheskillview)
    {
        attacheskillview->Freeze();
    }
    if (gotskillview)
    {
        gotskillview->Freeze();
        gotskillview->CloseDetail();
    }
    if (FadeGroup* flash = behitTween.Get())
    {
        flash->FadeInImmediately();
    }
    if (expview)
    {
        expview->Freeze();
    }
}

void BattleBaseUI::Hiding()
{
    HidingViews();
    BaseActivity::Hiding();
}

void BattleBaseUI::HidingViews()
{
    if (gotskillview)
    {
        gotskillview->CloseDetail();
    }
    if (treasureview)
    {
        treasureview->Hiding();
    }
    if (attacheskillview)
    {
        attacheskillview->Hiding();
    }
    if (topview)
    {
        topview->Hiding();
    }
    if (input_view)
    {
        input_view->Hiding();
    }
    if (expview)
    {
        expview->Hiding();
    }
}

void BattleBaseUI::Destroy()
{
    RemoveEvent();
    HidingViews();
    GiveBack(input_view);
    GiveBack(treasureview);
    GiveBack(gotskillview);
    GiveBack(attacheskillview);
    GiveBack(topview);
    GiveBack(expview);
    BaseActivity::Destroy();
}

void BattleBaseUI::SetGuideFocusPoint(float x, float y, float w, float h)
{
    if (auto* focus = guideFocusPoint.Get())
    {
        focus->anchoredPosition = {x, y};
        focus->sizeDelta = {w, h};
    }
}

void BattleBaseUI::RefreshOwnerSkill()
{
    if (gotskillview)
    {
        gotskillview->SetContent();
    }
}

void BattleBaseUI::HandlerChangeGotSkillViewSortEvent(Quillmere::Core::EventData& ev)
{
    if (auto* bottom = bottom_canves.Get())
    {
        bottom->sortingOrder = (ev.intdata >= 1 ? ev.intdata : WindowOrder()) + 1;
    }
}

void BattleBaseUI::HandlerLocalPlayerBehitEvent(GamePlay::EEventData*)
{
    if (FadeGroup* flash = behitTween.Get())
    {
        flash->FadeIn();
    }
}

void BattleBaseUI::AddEvent()
{
    RemoveEvent();
    hooked_ = true;
    Quillmere::Core::EventsManager::Subscrib(
        HudNames::GotSkillViewSortEvent,
        SortHandler::Bind<&BattleBaseUI::HandlerChangeGotSkillViewSortEvent>(this));
    listens_.Bus<>(GamePlay::BattleConst::CHOOSE_POWERUP_SUCCESS_EVENT, [this] { RefreshOwnerSkill(); });
    if (GamePlay::Actor* hero = HudReads::LocalPlayer())
    {
        hero->Register(GamePlay::PlayerActionType::OnBeHit,
                       GamePlay::EventMgr::Handler::Bind<&BattleBaseUI::HandlerLocalPlayerBehitEvent>(this));
        hitHooked_ = hero;
    }
}

void BattleBaseUI::RemoveEvent()
{
    if (!hooked_)
    {
        return;
    }
    hooked_ = false;
    Quillmere::Core::EventsManager::UnSubscrib(
        HudNames::GotSkillViewSortEvent,
        SortHandler::Bind<&BattleBaseUI::HandlerChangeGotSkillViewSortEvent>(this));
    listens_.Clear();
    if (hitHooked_ != nullptr && hitHooked_ == HudReads::LocalPlayer())
    {
        hitHooked_->UnRegister(
            GamePlay::PlayerActionType::OnBeHit,
            GamePlay::EventMgr::Handler::Bind<&BattleBaseUI::HandlerLocalPlayerBehitEvent>(this));
    }
    hitHooked_ = nullptr;
}

}  // namespace Quillmere::UI
