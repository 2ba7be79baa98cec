#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include "core/events/EventData.h"

#include "battle/entity/EEventData.h"
#include "battle/entity/IBattlePresentation.h"
#include "battle/hud/core/HudListens.h"
#include "battle/hud/input/BattleInputView.h"
#include "battle/hud/top/MatchTopView.h"
#include "battle/hud/window/AttachedSkilPanellView.h"
#include "battle/hud/window/BattleEquipTreasureView.h"
#include "battle/hud/window/ExpView.h"
#include "battle/hud/window/GotSkillView.h"
#include "ui/render/FadeGroup.h"
#include "ui/windows/BaseActivity.h"

#include <memory>
#include <string_view>

namespace GamePlay
{
class Actor;
}

namespace Quillmere::UI
{

/// The battle's main screen, a floor window open for the whole match under the battle's dialogs: it
/// builds and drives its six pooled parts (top bar, input view, treasures, powerup banners, experience
/// bar, gained powerups), owns the red hit flash, the tutorial focus rectangle and the tip canvas, and
/// ticks the input only while the battle plays. The battle reaches it through BattleUtil. Main thread.
class BattleBaseUI : public BaseActivity, public GamePlay::IBattleBaseUI
{
public:
    static constexpr std::string_view UINAME = "Battle/BattleBaseUI";

    std::shared_ptr<MatchTopView> topview;
    std::shared_ptr<BattleInputView> input_view;
    std::shared_ptr<BattleEquipTreasureView> treasureview;
    std::shared_ptr<AttachedSkilPanellView> attacheskillview;
    dm::engine::scene::Ref<dm::engine::ui::Canvas> bottom_canves;
    std::shared_ptr<ExpView> expview;
    std::shared_ptr<GotSkillView> gotskillview;
    dm::engine::scene::Ref<FadeGroup> behitTween;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> guideFocusPoint;
    dm::engine::scene::Ref<dm::engine::ui::Canvas> tipcanvas;

    void Tick() override;
    void Init(BaseWindow& win) override;
    void Enter() override;
    bool AbleCancelClose() override { return false; }
    void Refresh() override;
    void Hiding() override;
    void Freeze() override;
    void UnFreeze() override;
    void Destroy() override;

    void FreezeIgnoreTop() override;
    void SetGuideFocusPoint(float x, float y, float w, float h) override;
    void SetUI();
    void HidingViews();
    void RefreshOwnerSkill();
    void HandlerChangeGotSkillViewSortEvent(Quillmere::Core::EventData& ev);
    void HandlerLocalPlayerBehitEvent(GamePlay::EEventData* data);

private:
    void AddEvent();
    void RemoveEvent();
    int WindowOrder() const;

    HudListens listens_;
    GamePlay::Actor* hitHooked_ = nullptr;
    bool hooked_ = false;
};

}  // namespace Quillmere::UI
