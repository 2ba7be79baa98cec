/*
 * Turns a bit mask into a row of currency cells and keeps their amounts, the battery and the
 * network delay current while the bar is on screen. Init picks the items, binds and places the
 * cells and collects the status images, so it comes before Enter. Enter subscribes and refreshes
 * all three parts; after that each event redraws its own part until Hiding unsubscribes. Presses
 * run from a cell's button through ClickBG to ClickCellHandle, then to the shared `openSource`.
 * Handlers hold the address of the bar and its cells, so neither may move while hooked.
 */
#include "lobby/base/widgets/ILPropertyView.h"

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

#include "core/events/EventDefine.h"
#include "core/util/AppConfig.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/UtilText.h"

#include "platform/core/DeviceInfoManager.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/views/ILModelReads.h"
#include "lobby/base/window/EventHooks.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

#include <cmath>

namespace Quillmere::UI
{

namespace
{

using Quillmere::Core::EventsManager;

// Indexed by the state SetBatteryStatus works out: above the first threshold, above the second, or
// at or below it.
constexpr dm::engine::scene::Color kStatusColors[] = {
    {65.0f / 255.0f, 200.0f / 255.0f, 72.0f / 255.0f, 1.0f},
    {240.0f / 255.0f, 152.0f / 255.0f, 0.0f, 1.0f},
    {240.0f / 255.0f, 34.0f / 255.0f, 0.0f, 1.0f},
};

dm::engine::ui::RectTransform* Rect(const dm::engine::scene::Ref<dm::engine::scene::GameObject>& go)
{
    return go ? go->GetComponent<dm::engine::ui::RectTransform>() : nullptr;
}

}  // namespace

void ILPropertyCellView::Init(dm::engine::scene::GameObject& cell, const ILItemCfg* cfg,
                              std::function<void(std::int32_t)> click)
{
    auto& t = cell.GetTransform();
    btn = ExtensionUtil::GetButton(t, "btn");
    icon = ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "icon");
    num = ExtensionUtil::GetText(t, "num");
    _itemCfg = cfg;
    itemid = cfg != nullptr ? cfg->ID : 0;
    _clickHandle = std::move(click);
    if (cfg != nullptr && icon)
    {
        KernoExt::SetSprite(*icon, cfg->icon);
    }
    Hook(true);
}

void ILPropertyCellView::Hook(bool on)
{
    if (!btn)
    {
        return;
    }
    // Built the same way for adding and removing, so removal names the handler that was added.
    const Click click = Click::Bind<&ILPropertyCellView::ClickBG>(this);
    if (on)
    {
        ExtensionUtil::AddClickEvent(btn.Get(), click);
    }
    else
    {
        ExtensionUtil::RemoveClickEvent(btn.Get(), click);
    }
}

void ILPropertyCellView::Refresh()
{
    if (_itemCfg == nullptr)
    {
        return;
    }
    // Resources are counted under the config's `linkId`, other items under their own id; the two
    // are not interchangeable.
    if (_itemCfg->type == ILConstCfg::resourceType())
    {
        SetNum(ILItemReads::Get().CurrencyCount(_itemCfg->linkId));
    }
    else
    {
        SetNum(ILItemReads::Get().ItemCount(_itemCfg->ID));
    }
}

void ILPropertyCellView::SetNum(std::int64_t amount)
{
    if (num)
    {
        num->term.clear();
        num->text = Util::GetTextNumberLongKMBT(amount);
        num->SetVerticesDirty();
    }
}

void ILPropertyCellView::ClickBG()
{
    if (_clickHandle)
    {
        _clickHandle(itemid);
    }
}

void ILPropertyCellView::Cleanup()
{
    // Unhooks first: the reset below clears `btn`, and Hook does nothing without it.
    Hook(false);
    *this = ILPropertyCellView{};
}

ILPropertyView::ILPropertyView() = default;

ILPropertyView::~ILPropertyView()
{
    // The event handlers are bound to this object, so they must go before it does.
    Subscribe(false);
}

bool ILPropertyView::InitIn(dm::engine::scene::Transform& content, std::int32_t mask)
{
    auto* bar = ExtensionUtil::FindGo(content, "PropertyView");
    if (bar == nullptr)
    {
        return false;
    }
    Init(*bar, mask);
    return true;
}

void ILPropertyView::Init(dm::engine::scene::GameObject& bar, std::int32_t mask, StatusPlace place)
{
    _ptype = mask;
    _itemids.clear();
    // Mask 3 picks ids 85 and 86, mask 16 picks 438. Bits past the table are ignored.
    for (std::size_t bit = 0; bit < ITEM_IDS.size(); ++bit)
    {
        if ((mask & (1 << bit)) != 0)
        {
            _itemids.push_back(ITEM_IDS[bit]);
        }
    }
    if (_itemids.empty())
    {
        bar.SetActive(false);
        return;
    }
    auto& t = bar.GetTransform();
    // With all five bits set, the fifth id stays in `_itemids` but gets no cell.
    const std::size_t shown = std::min<std::size_t>(_itemids.size(), P_NUM);
    for (std::size_t i = 0; i < P_NUM; ++i)
    {
        _celltransfs[i] = ExtensionUtil::FindGo(t, "c" + std::to_string(i));
        if (!_celltransfs[i])
        {
            continue;
        }
        if (i < shown)
        {
            _cellviews[i].Init(*_celltransfs[i], ILCfgMgr::GetILItemCfg(_itemids[i]),
                               [this](std::int32_t id) { ClickCellHandle(id); });
        }
        _celltransfs[i]->SetActive(i < shown);
    }
    // The last cell sits right-most; the cells close up to the right.
    const float offset = static_cast<float>(Quillmere::Config::AppConfig::adapterOffsetx);
    // Places are handed out from the right: with two cells c1 gets -185.5 and c0 gets -523.15,
    // each less the offset.
    for (std::size_t k = 0; k < shown; ++k)
    {
        if (auto* rect = Rect(_celltransfs[shown - 1 - k]))
        {
            rect->anchoredPosition.x = P_POSITION[k] - offset;
        }
    }
    _cinfo = ExtensionUtil::FindGo(t, "cinfo");
    if (auto* rect = Rect(_cinfo))
    {
        // Cell 0 is the left-most and its place is read below, so this must follow the loop that
        // sets it.
        const auto* leftmost = shown > 0 ? Rect(_celltransfs[0]) : nullptr;
        if (place == StatusPlace::BesideCells && leftmost != nullptr)
        {
            // Anchored right as the cells are, one cell gap left of the left-most of them.
            const float gap = (P_POSITION[0] - P_POSITION[1]) - leftmost->sizeDelta.x;
            rect->anchorMin.x = 1.0f;
            rect->anchorMax.x = 1.0f;
            // With two cells 300 wide and no offset, c0 lies at -523.15 and the gap is 337.65 -
            // 300 = 37.65; a group 200 wide then lands at -523.15 - 150 - 37.65 - 100 = -810.8.
            // The halves assume centred pivots.
            rect->anchoredPosition.x =
                leftmost->anchoredPosition.x - leftmost->sizeDelta.x * 0.5f - gap - rect->sizeDelta.x * 0.5f;
        }
        else
        {
            rect->anchoredPosition.x = P_INFO_POSITION - offset;
        }
    }
    batterys.clear();
    wifis.clear();
    for (int i = 0; i < 4; ++i)
    {
        // An image that is not found still takes its slot, so the index stays the segment's
        // number.
        batterys.emplace_back(
            ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "cinfo/power/w" + std::to_string(i)));
    }
    for (int i = 0; i < 3; ++i)
    {
        wifis.emplace_back(
            ExtensionUtil::GetComponent<dm::engine::ui::Image>(t, "cinfo/wifi/w" + std::to_string(i)));
    }
}

void ILPropertyView::OnSubscribe(bool on)
{
    using H = EventsManager::EventHandler;
    using Quillmere::Define::EventDefine;
    const std::pair<std::string_view, H> handlers[] = {
        {Quillmere::Define::ILEventDefine::ITEM_RESOURCE_DATA_CHANGE,
         H::Bind<&ILPropertyView::OnCurrency>(this)},
        {EventDefine::ON_BATTERY_INFO_CHANGE, H::Bind<&ILPropertyView::OnBattery>(this)},
        {EventDefine::ON_WIFI_SPEED_INFO_CHANGE, H::Bind<&ILPropertyView::OnWifi>(this)},
    };
    HookEvents(handlers, on);
}

void ILPropertyView::Enter()
{
    Subscribe(true);
    // Events sent while the bar was hidden were missed, so each part is read afresh.
    SetCurrency();
    SetBatteryStatus();
    SetWifiStatus();
}

void ILPropertyView::Hiding()
{
    Subscribe(false);
}

void ILPropertyView::SetCurrency()
{
    const std::size_t shown = std::min<std::size_t>(_itemids.size(), P_NUM);
    for (std::size_t i = shown; i-- > 0;)
    {
        _cellviews[i].Refresh();
    }
}

void ILPropertyView::SetBatteryStatus()
{
    const float level = batteryLevel ? batteryLevel() : Quillmere::Core::DeviceInfoManager::BatteryLevel();
    // Exactly 0.7 counts as the middle state and exactly 0.2 as the lowest.
    const std::size_t colour = level > P_STATUS_THRESHOLD[0] ? 0 : level > P_STATUS_THRESHOLD[1] ? 1 : 2;
    // Rounds up, so a nearly empty battery still shows one segment: 0.6 gives 3, 0.05 gives 1, and
    // zero or a negative level gives none.
    const int segments = level > 0.0f ? static_cast<int>(std::ceil(level * 4.0f)) : 0;
    for (std::size_t i = batterys.size(); i-- > 0;)
    {
        if (auto* image = batterys[i].Get())
        {
            image->color = kStatusColors[colour];
            image->SetVerticesDirty();
            image->GetGameObject().SetActive(static_cast<int>(i) < segments);
        }
    }
}

void ILPropertyView::SetWifiStatus()
{
    const std::int32_t rtt = Quillmere::Core::DeviceInfoManager::GetCacheRTTTime();
    // Below 200 picks image 0, 200 to 400 inclusive image 1, above that image 2. One image shows
    // at a time, unlike the battery's segments, which add up.
    const std::size_t index = rtt < WIFI_SPEEDS[0] ? 0 : rtt > WIFI_SPEEDS[1] ? 2 : 1;
    for (std::size_t i = 0; i < wifis.size(); ++i)
    {
        if (auto* image = wifis[i].Get())
        {
            image->GetGameObject().SetActive(i == index);
        }
    }
}

void ILPropertyView::ClickCellHandle(std::int32_t itemId)
{
    if (openSource)
    {
        openSource(itemId);
    }
}

void ILPropertyView::Cleanup()
{
    Subscribe(false);
    for (auto& cell : _cellviews)
    {
        // Also runs on cells Init did not bind; without a button they have nothing to unhook.
        cell.Cleanup();
    }
    _celltransfs = {};
    _cinfo = nullptr;
    _itemids.clear();
    batterys.clear();
    wifis.clear();
    _ptype = 0;
}

std::string ILPropertyView::Amount(std::int32_t itemId) const
{
    // Stops at P_NUM, so an id that was picked but got no cell gives an empty text.
    for (std::size_t i = 0; i < _itemids.size() && i < P_NUM; ++i)
    {
        if (_itemids[i] == itemId && _cellviews[i].num)
        {
            return _cellviews[i].num->text;
        }
    }
    return {};
}

float ILPropertyView::PlaceX(std::int32_t itemId) const
{
    if (itemId == -1)
    {
        const auto* rect = Rect(_cinfo);
        return rect != nullptr ? rect->anchoredPosition.x : 0.0f;
    }
    for (std::size_t i = 0; i < _itemids.size() && i < P_NUM; ++i)
    {
        if (_itemids[i] == itemId)
        {
            const auto* rect = Rect(_celltransfs[i]);
            return rect != nullptr ? rect->anchoredPosition.x : 0.0f;
        }
    }
    // Also the answer for an item without a cell, so 0 alone does not prove a place.
    return 0.0f;
}

int ILPropertyView::BatterySegments() const
{
    int shown = 0;
    for (const auto& image : batterys)
    {
        shown += image && image->GetGameObject().ActiveSelf() ? 1 : 0;
    }
    return shown;
}

int ILPropertyView::WifiShown() const
{
    for (std::size_t i = 0; i < wifis.size(); ++i)
    {
        if (wifis[i] && wifis[i]->GetGameObject().ActiveSelf())
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace Quillmere::UI
