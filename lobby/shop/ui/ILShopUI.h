#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/Delegate.h"
#include "core/events/EventsManager.h"
#include "core/pools/ILObject.h"

#include "ui/effects/ParticlePlayData.h"

#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/widgets/ILPropertyView.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/base/window/ILMutexMgrUI.h"
#include "lobby/shop/store/ILShopData.h"

#include "generated/lobby/layout/ILMysteriousShopUINodes.h"
#include "generated/lobby/layout/ILShopUINodes.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// The shop window's tabs, in order: daily, preference, watch film, mysterious.
inline constexpr std::array<std::int32_t, 4> kShopTabs{1, 2, 3, 4};

/// The order of the mysterious shop: the commodities at a tenth of their price first, then by
/// discount, table order and id. A strict weak order, so equal discounts sort the same every time.
bool MysteriousOrder(const CommodityInfo* a, const CommodityInfo* b);
/// The discount number of a cell: tenths for Simplified Chinese, the percentage off for the others, in
/// single precision with at most seven significant digits.
std::string DiscountNumber(float discount, std::string_view language);

/// One commodity cell of a shop tab: name, contents, purchases left, price, discount and the buy
/// button, by the rules every tab shares; the daily and mysterious tabs' rows are one "ShopCommodity" cell
/// (the mysterious tab's layout names it). Main thread.
class ILShopCommodityView : public Quillmere::Core::ILObject, public ILSubscriber, private ShopCommodityNodes
{
public:
    enum class Road : std::uint8_t
    {
        Direct,    ///< the price is checked here, then the purchase request goes out
        Purchase,  ///< through the shop's one purchase entry (real money, adverts)
    };

    void Init(dm::engine::scene::GameObject& cell, Road road, bool limitText);
    void ShowCommodityInfo(const CommodityInfo& info);
    void ClickHandle();
    void SetShow(bool show);
    void Cleanup() override;

    bool Clickable() const;
    /// Goods at a tenth of their price, drawn on the warm backdrop.
    bool Highlighted() const { return highlighted_; }
    /// The shown commodity, looked up in the shop system: a reconnect rebuilds its records under the cell.
    const CommodityInfo* Commodity() const;
    ILCompoundItemView& Item() { return itemView; }
    /// The glow of goods at a tenth of their price, one order over the window; stopped for the rest.
    void ShowDiscountEffect(const dm::engine::ui::Canvas* windowRoot);
    Quillmere::Tool::ParticlePlayData* DiscountEffect() const { return pedata.Get(); }
    /// The glow's asset name.
    static constexpr std::string_view UI_DISCOUNT_EFFECT = "Effect_UI_ILMysteriousShopUI_glow";

private:
    void OnSubscribe(bool on) override;

    dm::engine::scene::Ref<dm::engine::scene::GameObject> view;
    dm::engine::scene::Ref<dm::engine::ui::Image> viewBg;
    ILCompoundItemView itemView;
    dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> pedata;
    std::int32_t commodityId_ = 0;
    Road road_ = Road::Direct;
    bool limitText_ = true;
    bool highlighted_ = false;
};

/// A shop tab page: the commodities of its shop in a recycling list of `columns` cells to a row, redrawn
/// whenever a shop changes or a purchase completes. Main thread.
class ILShopBaseUI : public ILHookedPage<ILMutexFragment>
{
public:
    ILShopBaseUI(std::int32_t shopType, std::string_view list, int columns, ILShopCommodityView::Road road,
                 bool limitText);

    void Init(BaseWindow* win) override;
    void Enter() override;
    void RefreshUI() override;
    void Destroy() override;

    /// Sorts the shop's list and redraws the shown cells.
    virtual void SetScroll();
    virtual void SortShopList(std::vector<CommodityInfo*>& list);

    const ILShopData* ShopData() const { return Shop(); }
    dm::engine::ui::RecyclingListView* List() const { return group_shop.Get(); }
    /// The cell showing commodity index `index`, or null when it is out of view.
    ILShopCommodityView* CellFor(int index);

    const std::int32_t SHOPTYPE;

protected:
    void OnSubscribe(bool on) override;
    void OnShopEvent(Quillmere::Core::EventData&) { Changed(); }
    virtual void Changed() { SetScroll(); }

    dm::engine::scene::Ref<dm::engine::ui::RecyclingListView> group_shop;
    // The page's shop, looked up at each use: a reconnect rebuilds the shop system under the open window.
    ILShopData* Shop() const;
    int dcount = 0;

private:
    void Fill(dm::engine::scene::GameObject& row, int index);

    std::string listName_;
    int columns_;
    ILShopCommodityView::Road road_;
    bool limitText_;
    std::map<dm::engine::scene::GameObject*, std::unique_ptr<ILShopCommodityView>> views_;
};

/// A tab that counts down to its store's next refresh, once a second while it is open. Past the refresh
/// the countdown keeps its last text until new shop data arrives. Main thread.
class ILCountdownShopUI : public ILShopBaseUI
{
public:
    using ILShopBaseUI::ILShopBaseUI;

    void Init(BaseWindow* win) override;
    /// Draws the tab, then counts once a second until Close or Destroy.
    void Enter() override;
    void Close() override;
    void Destroy() override;
    void SecondUpdate();

protected:
    /// Reads the next refresh of the shown store and shows the time left to it: zero for a store
    /// already past it, never a negative time.
    void RestartCountdown();
    /// Shows `left` milliseconds to the refresh (zero or more).
    virtual void ShowCountdown(std::int64_t left) = 0;

private:
    std::int64_t nextRefreshTime = 0;
    std::int64_t refreshTime = 0;
    Quillmere::Core::Action tick_;
};

class ILDailyShopUI : public ILShopBaseUI
{
public:
    static constexpr std::string_view UINAME = "Shop/ILDailyShopUI";
    ILDailyShopUI() : ILShopBaseUI(1, "dailyShopScrollView", 2, ILShopCommodityView::Road::Direct, true) {}
};

/// The mysterious tab: six to a row, the tenth-price goods highlighted, a countdown to the next
/// refresh and the early refresh for diamonds or free.
class ILMysteriousShopUI : public ILCountdownShopUI, public ILMysteriousShopUINodes
{
public:
    ILMysteriousShopUI() : ILCountdownShopUI(4, "shopScrollView", 6, ILShopCommodityView::Road::Direct, false)
    {
    }

    void Init(BaseWindow* win) override;
    void Enter() override;
    void RefreshUI() override;
    void SetScroll() override;
    void SortShopList(std::vector<CommodityInfo*>& list) override;
    void RefreshCount();
    void RefreshOnClick();

    bool RefreshClickable() const;

protected:
    void OnSubscribe(bool on) override;
    void Changed() override;

private:
    void ShowCountdown(std::int64_t left) override;
};

/// The shop window, "Shop/ILShopUI": the currency bar, the four tab buttons with their red dots, and
/// the page of the selected tab. Main thread.
class ILShopUI : public ILHookedWindow<ILMutexMgrUI>, public ILShopUINodes
{
public:
    /// The tabs' red dots, by shop type.
    static constexpr std::array<int, 4> ShopTabRed{1802, 1803, 1804, 1801};
    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Refresh() override;
    void Hiding() override;
    void Destroy() override;
    ILMutexFragment::Factory GetModuleClassType() override;
    std::optional<std::string> GetModuleName() override;

    /// Selects the tab of `shopType` and opens its page.
    void InitParam(std::int32_t shopType);
    void ClickShopBtnHandler(int index);
    void ClickExitBtnHandler();
    void ShopPoint();

    int CurrentIndex() const { return _curIndex; }
    ILShopBaseUI* Page() const;
    ILPropertyView& Bar() { return propertyview; }

private:
    /// A tab's node and button, and what its "ShopTab" cell binds below it.
    struct TabButton : ShopTabNodes
    {
        dm::engine::scene::Ref<dm::engine::scene::GameObject> go;
        dm::engine::scene::Ref<dm::engine::ui::Button> btn;
    };

    void SetBtnState(std::int32_t shopType);
    void OnSubscribe(bool on) override;
    void OnRedDots(Quillmere::Core::EventData&) { ShopPoint(); }
    void ClickTab0() { ClickShopBtnHandler(0); }
    void ClickTab1() { ClickShopBtnHandler(1); }
    void ClickTab2() { ClickShopBtnHandler(2); }
    void ClickTab3() { ClickShopBtnHandler(3); }

    ILPropertyView propertyview;
    std::array<TabButton, kShopTabs.size()> _btns;
    int _curIndex = -1;
    int _lastIndex = -1;
};

}  // namespace Quillmere::UI
