#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "ui/effects/ParticlePlayData.h"

#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILSubscriber.h"
#include "lobby/shop/inventory/ILItemData.h"

#include "generated/lobby/layout/ILRewardUINodes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// The common reward window, "Common/ILRewardUI": one item cell per reward row (made as needed from the
/// template cell and kept), or the powerup view for a single powerup. Its close action runs once, when
/// it closes, whichever way (its buttons, the list's background, the mask, the back key, a close by name).
/// Main thread.
class ILRewardUI : public ILDialog, public ILSubscriber, public ILRewardUINodes
{
public:
    static constexpr std::int32_t kOpenSound = 53;

    void Init(BaseWindowPtr win) override;
    void Hiding() override;
    void Destroy() override;
    void ClickMaskUI(dm::engine::ui::PointerEventData& evt) override;
    void OnOrderChange() override;

    virtual void ShowUI(const std::vector<ILDropData>& rows, std::function<void()> closeCallback,
                        ILItemDropModuleType moduleType, bool shown);
    virtual void ClickOkBtnHandler();
    virtual void OnClickScrollViewBtn();
    void Close();

    /// The cells made so far, the shown ones first.
    const std::vector<std::unique_ptr<ILCompoundItemView>>& Cells() const { return compItemList; }
    std::size_t CellsShown() const;
    bool PowerupShown() const;
    Quillmere::Tool::ParticlePlayData* BackgroundEffect() const { return bgeff.Get(); }
    dm::engine::ui::Canvas* MaskCanvas() const { return maskCanvas_.Get(); }

protected:
    void OnSubscribe(bool on) override;
    void SetPowerupView(const ILItemCfg& cfg);
    void ShowCellEffect(ILCompoundItemView& cell, std::int32_t dropType);
    void RunClose();

    dm::engine::scene::Ref<dm::engine::ui::Canvas> maskCanvas_;
    std::vector<std::unique_ptr<ILCompoundItemView>> compItemList;
    std::function<void()> _closeCallback;
    ILItemDropModuleType _dropModuleType = ILItemDropModuleType::General;
    bool _isShow = false;
    /// Counts the displays, so a close knows whether its action already opened the next one.
    std::uint32_t display_ = 0;
};

}  // namespace Quillmere::UI
