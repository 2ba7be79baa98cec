#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/Delegate.h"
#include "core/events/EventsManager.h"
#include "core/pools/ILObject.h"
#include "core/time/TimeTrigger.h"

#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/shop/store/ILShopData.h"
#include "lobby/shop/ui/ILShopUI.h"

#include "generated/lobby/layout/ILWatchFilmShopUINodes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// A row of reward cells grown from a template under its parent; it only grows, the cells beyond what
/// is shown are hidden.
struct ILRewardCells
{
    void Show(const std::vector<std::pair<std::int32_t, std::int32_t>>& items);
    void Clear();

    dm::engine::scene::Ref<dm::engine::scene::GameObject> parent;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> tmpl;
    std::vector<
        std::pair<dm::engine::scene::Ref<dm::engine::scene::GameObject>, std::unique_ptr<ILCompoundItemView>>>
        cells;
};

/// One advert cell of the film tab: name, purchases left, rewards and the watch button. Main thread.
class ILWatchCommodityView : public Quillmere::Core::ILObject, private WatchCommodityNodes
{
public:
    void Init(dm::engine::scene::GameObject& cell, std::function<void(std::int32_t)> click);
    void ShowData(const CommodityInfo& info);
    void ClickHandle();
    void Cleanup() override;

    std::int32_t CommodityId() const { return commodityId; }

private:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> view;
    ILRewardCells rewards;
    std::function<void(std::int32_t)> _clickHandleOne;
    std::int32_t commodityId = 0;
    bool hooked_ = false;
};

/// The film tab: three goods paid by watching an advert, the award for watching enough of them this
/// period, the store countdowns and the privilege pack bought for real money. Main thread.
class ILWatchFilmShopUI : public ILCountdownShopUI, public ILWatchFilmShopUINodes
{
public:
    static constexpr std::int32_t SHOPTYPEPRIVILEGE = 9;
    static constexpr int watchFilmCount = 3;

    ILWatchFilmShopUI() : ILCountdownShopUI(3, "shopView", 1, ILShopCommodityView::Road::Purchase, true) {}

    void Init(BaseWindow* win) override;
    /// The first entry of a run also turns the tab's badge off for the rest of the run.
    void Enter() override;
    void RefreshUI() override;
    void Destroy() override;
    void SetScroll() override { ShowWatchFilmData(); }

    void ShowWatchFilmData();
    void ShowPrivilegeInfo();
    void ShowPrivilegeDecInfo();
    void WatchFilmObClick(std::int32_t commodityId);
    void CollectAccumulatedRewardsOnClick();
    void PrivilegeBuyOnClick();
    /// Lays the description lines out at their final sizes.
    void ForcedToRefresh();

protected:
    void OnSubscribe(bool on) override;
    void Changed() override { ShowWatchFilmData(); }

private:
    void ShowWatchFilmAddUpData();
    /// The store's countdown at the top and the award's below, which resets with it.
    void ShowCountdown(std::int64_t left) override;
    void OnPayResult(Quillmere::Core::EventData& data);
    void OnDecBack() { ShowPrivilegeInfo(); }

    std::array<std::unique_ptr<ILWatchCommodityView>, watchFilmCount> commodityViews;
    ILRewardCells iLCompoundItemViews;

    ILRewardCells privilegeViews;

    std::vector<dm::engine::scene::Ref<dm::engine::ui::Text>> privilegeDecViews;

    // The privilege pack on sale, looked up at each use: a reconnect rebuilds the shop system's records.
    static const CommodityInfo* Privilege();

    int addNum = 0;
    bool isCanGetAward = false;
    std::vector<std::string> decInfo;
    int debInfoCount = 0;
    Quillmere::Core::TimerHandle layoutTask_;
};

}  // namespace Quillmere::UI
