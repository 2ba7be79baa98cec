#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "ui/effects/ParticlePlayData.h"

#include "lobby/base/unlock/ILocateTo.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/shop/store/ILShopData.h"

#include "generated/lobby/layout/ILTopUpUINodes.h"

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// One diamond pack of the top-up dialog: picture, amount, name, local price and the buy button.
class ILTopUpView : public ILSubscriber, public TopUpPackNodes
{
public:
    void Init(dm::engine::scene::GameObject& cell, std::function<void(std::int32_t)> click);
    void SetData(const CommodityInfo& commodity);
    void SetShow(bool show);
    void ClickHandle();
    void Cleanup();

    std::int32_t commodityId = 0;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> view;

private:
    void OnSubscribe(bool on) override;
    std::function<void(std::int32_t)> _clickHandleOne;
};

/// The top-up dialog, "TopUpUI/ILTopUpUI": the first six diamond packs of the top-up shop, each bought
/// through the shop's one purchase entry; packs the shop lacks leave their cells hidden. Main thread.
class ILTopUpUI : public ILHookedWindow<ILDialog>, public ILTopUpUINodes
{
public:
    static constexpr std::int32_t SHOPTYPE = 6;
    static constexpr std::size_t SHOPDATACOUNT = 6;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Refresh() override;
    void Hiding() override;
    void Destroy() override;

    void ShowCommodityDatas();
    void BuyCommodityOnClick(std::int32_t commodityId);
    void ExitOnClick();

    const std::array<ILTopUpView, SHOPDATACOUNT>& Views() const { return topUpViews; }
    Quillmere::Tool::ParticlePlayData* FrameEffect() const { return frameEff.Get(); }
    Quillmere::Tool::ParticlePlayData* TitleEffect() const { return titleEff.Get(); }

private:
    void OnSubscribe(bool on) override;
    /// The frame over the dialog, the upper part over it and the title over that.
    void SetOrders();

    std::array<ILTopUpView, SHOPDATACOUNT> topUpViews;
};

/// The shop's go-to link (jump 26): the shop window on the tab the link names.
class ILShopJump : public Quillmere::Core::ILocateTo
{
public:
    static std::shared_ptr<ILShopJump> Instance();
    bool LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& extraParam) override;
};

}  // namespace Quillmere::UI
