#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"

#include "ui/effects/ParticlePlayData.h"

#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILSubscriber.h"

#include "generated/lobby/layout/ILFirstTopUpUINodes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Quillmere::UI
{

struct CommodityInfo;

/// The first top-up offer, "FirstTopUp/ILFirstTopUpUI": the first commodity of the first top-up shop,
/// its five rewards (a hero first) and its store price, bought through the shop's purchase entry. The
/// first opening in a run clears the hall's marker; a successful payment closes the dialog, a close by
/// the player reports the guide's step. Main thread.
class ILFirstTopUpUI : public ILDialog, public ILSubscriber, public ILFirstTopUpUINodes
{
public:
    static constexpr std::int32_t SHOPTYPE = 5;
    static constexpr std::size_t SHOPDATACOUNT = 5;
    /// The frame effect over each reward cell.
    static constexpr std::string_view UI_FRAME_EFFECT = "Effect_UI_ILFirstTopUpUI_Frame";
    /// True once the dialog was made in this run (not saved).
    static inline bool FIRSTRECHARGEISOPEN = false;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Appeared() override;
    void Refresh() override;
    void Hiding() override;
    void Destroy() override;
    void ClickMaskUI(dm::engine::ui::PointerEventData& evt) override;

    void ShowCommodityDatas();
    void OnBuy();
    void OnExit();

    /// The first top-up's pack, looked up at each use: a reconnect rebuilds the shop system under the dialog.
    const CommodityInfo* Commodity() const;
    std::size_t CellsShown() const;
    /// The title's and the cells' effects (none before the first appearance).
    Quillmere::Tool::ParticlePlayData* TitleEffect() const { return titleEff.Get(); }
    Quillmere::Tool::ParticlePlayData* FrameEffect(std::size_t i) const { return pedatas[i].Get(); }

private:
    void OnSubscribe(bool on) override;
    void OnPayResult(Quillmere::Core::EventData& data);
    void ShowCommodityEffect();
    void PlayFrameEffect(std::size_t i);

    std::array<std::unique_ptr<ILCompoundItemView>, SHOPDATACOUNT> itemViews;
    std::array<dm::engine::scene::Ref<dm::engine::scene::GameObject>, SHOPDATACOUNT> itemRects;
    std::array<dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData>, SHOPDATACOUNT> pedatas;
};

}  // namespace Quillmere::UI
