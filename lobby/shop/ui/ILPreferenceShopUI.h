#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/Delegate.h"
#include "core/events/EventsManager.h"
#include "core/pools/ILObject.h"

#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/shop/store/ILShopData.h"
#include "lobby/shop/ui/ILShopUI.h"

#include "generated/lobby/layout/ILPreferenceShopUINodes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct ILCommodityCfg;

namespace Quillmere::UI
{

/// One pack cell of the offers tab: name, purchases left, up to three rewards laid out by their number,
/// discount, local price and the buy button. Main thread.
class ILPreferenceCommodityView : public Quillmere::Core::ILObject, private PreferenceCommodityNodes
{
public:
    static constexpr int REWARDCONUT = 3;
    using Layout = std::array<dm::engine::scene::Vector3, REWARDCONUT>;
    /// Where the reward slots stand for one, two and three rewards (unused slots are hidden).
    static constexpr Layout localPostion_one{{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}};
    static constexpr Layout localPostion_two{{{-95.0f, 0.0f, 0.0f}, {95.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}};
    static constexpr Layout localPostion_three{
        {{-95.0f, 82.0f, 0.0f}, {95.0f, 82.0f, 0.0f}, {0.0f, -82.0f, 0.0f}}};

    /// `click` gets the commodity id and whether it can be bought.
    void Init(dm::engine::scene::GameObject& cell, std::function<void(std::int32_t, bool)> click);
    void ShowData(const CommodityInfo& info);
    void ClickHandle();
    void SetShow(bool show);
    void Cleanup() override;

    bool Clickable() const;
    int RewardsShown() const;
    /// Where reward slot `k` stands, and what it shows.
    dm::engine::scene::Vector3 SlotPosition(int k) const;
    ILCompoundItemView* Slot(int k) const;
    std::int32_t CommodityId() const { return commodityId; }

private:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> view;
    std::array<std::unique_ptr<ILCompoundItemView>, REWARDCONUT> iLCompoundItemViews;
    std::array<dm::engine::scene::Ref<dm::engine::ui::RectTransform>, REWARDCONUT> postions;
    std::function<void(std::int32_t, bool)> _clickHandleOne;
    std::int32_t commodityId = 0;
    bool isCanBuy = false;
    const ILCommodityCfg* cfg = nullptr;
    const Layout* localPostion = &localPostion_one;
    bool hooked_ = false;
};

/// The offers tab: four packs and the bundle that holds them, bought with its own button, all for real
/// money through the shop's purchase entry, and the countdown to the store's next refresh. Main thread.
class ILPreferenceShopUI : public ILCountdownShopUI, public ILPreferenceShopUINodes
{
public:
    static constexpr int watchFilmCount = 4;

    ILPreferenceShopUI() : ILCountdownShopUI(2, "shopView", 1, ILShopCommodityView::Road::Purchase, true) {}

    void Init(BaseWindow* win) override;
    void Destroy() override;
    void SetScroll() override { ShowPreferenceData(); }

    void ShowPreferenceData();
    void ShowBuyAllCommodityBtn(const CommodityInfo* bundle);
    void PreferenceClick(std::int32_t commodityId, bool canBuy);
    void BuyAllCommodityBtnOnClick();

    ILPreferenceCommodityView* Cell(int index);
    /// The bundle on sale, looked up in the shop system at each use (a reconnect rebuilds its records).
    CommodityInfo* Bundle() const;
    bool BuyAllClickable() const;

protected:
    void OnSubscribe(bool on) override;
    void Changed() override { ShowPreferenceData(); }

private:
    void ShowPreferenceDataHandler(Quillmere::Core::EventData& data);
    void ShowCountdown(std::int64_t left) override;

    std::array<std::unique_ptr<ILPreferenceCommodityView>, watchFilmCount> commodityViews;
    std::int32_t bundleId_ = 0;
};

}  // namespace Quillmere::UI
