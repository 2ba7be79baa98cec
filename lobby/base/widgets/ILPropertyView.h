#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"
#include "core/pools/ILObject.h"

#include "lobby/base/window/ILSubscriber.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ILItemCfg;

namespace Quillmere::UI
{

/// Bits of the currency bar's mask, each one cell.
enum class PropertyViewType : std::int32_t
{
    Gold = 1,
    Diamond = 2,
    Strength = 4,
    DrawLotto = 8,
    DrawLottoAdv = 16,
};

/// One cell of the currency bar: its press area, icon and amount.
class ILPropertyCellView
{
public:
    void Init(dm::engine::scene::GameObject& cell, const ILItemCfg* cfg,
              std::function<void(std::int32_t)> click);
    void Refresh();
    void SetNum(std::int64_t amount);
    void ClickBG();
    void Cleanup();

    dm::engine::scene::Ref<dm::engine::ui::Button> btn;
    dm::engine::scene::Ref<dm::engine::ui::Image> icon;
    dm::engine::scene::Ref<dm::engine::ui::Text> num;
    std::int32_t itemid = 0;

private:
    void Hook(bool on);

    std::function<void(std::int32_t)> _clickHandle;
    const ILItemCfg* _itemCfg = nullptr;
};

/// The currency bar at the top of lobby windows: up to four cells of gold, diamonds, stamina and the
/// draw items, closed up to the right, with the battery level and the network delay beside them. A
/// window makes one on its "PropertyView" element at `Init`, calls `Enter` when shown and `Hiding` when
/// hidden; between them the amounts follow every resource change. A press on a cell opens where more
/// of it is got. Main thread.
class ILPropertyView : public Quillmere::Core::ILObject, public ILSubscriber
{
public:
    static constexpr int P_NUM = 4;
    static constexpr std::array<float, P_NUM> P_POSITION{-185.5f, -523.15f, -860.8f, -1198.46f};
    static constexpr float P_INFO_POSITION = 302.8f;
    static constexpr std::array<float, 3> P_STATUS_THRESHOLD{0.7f, 0.2f, 0.0f};
    static constexpr std::array<std::int32_t, 2> WIFI_SPEEDS{200, 400};
    /// The item ids of the mask bits, in bit order.
    static constexpr std::array<std::int32_t, 5> ITEM_IDS{85, 86, 440, 437, 438};

    /// The battery level shown (0 to 1, negative when unknown); unset: the device's, as the device
    /// service reports it.
    static inline std::function<float()> batteryLevel;
    /// What a press on a cell opens, by item id; unset: the lobby's own dialogs.
    static inline std::function<void(std::int32_t itemId)> openSource;

    ILPropertyView();
    ~ILPropertyView() override;
    ILPropertyView(const ILPropertyView&) = delete;
    ILPropertyView& operator=(const ILPropertyView&) = delete;

    /// The gold and diamond cells: the bar most windows show.
    static constexpr std::int32_t GOLD_AND_DIAMONDS = static_cast<std::int32_t>(PropertyViewType::Gold) |
                                                      static_cast<std::int32_t>(PropertyViewType::Diamond);

    /// Where the battery and network group sits: in the screen's left corner beside the back button
    /// (a window's own bar), or just left of the currency cells (a bar inside a page of another
    /// window, whose left corner is the page's content).
    enum class StatusPlace
    {
        Corner,
        BesideCells,
    };

    void Init(dm::engine::scene::GameObject& bar, std::int32_t mask, StatusPlace place = StatusPlace::Corner);
    /// Makes the bar on the child "PropertyView" of a window's `content`; false (and nothing made) when
    /// the window has none.
    bool InitIn(dm::engine::scene::Transform& content, std::int32_t mask = GOLD_AND_DIAMONDS);
    void Enter();
    void Hiding();
    void SetCurrency();
    void SetBatteryStatus();
    void SetWifiStatus();
    void ClickCellHandle(std::int32_t itemId);
    void Cleanup() override;

    const std::vector<std::int32_t>& ItemIds() const { return _itemids; }
    /// The amount text of the cell of `itemId`; empty when it is not shown.
    std::string Amount(std::int32_t itemId) const;
    /// The horizontal place of the cell of `itemId`, of the information group (-1).
    float PlaceX(std::int32_t itemId) const;
    int BatterySegments() const;
    int WifiShown() const;

private:
    void OnSubscribe(bool on) override;
    void OnCurrency(Quillmere::Core::EventData&) { SetCurrency(); }
    void OnBattery(Quillmere::Core::EventData&) { SetBatteryStatus(); }
    void OnWifi(Quillmere::Core::EventData&) { SetWifiStatus(); }

    std::int32_t _ptype = 0;
    std::array<ILPropertyCellView, P_NUM> _cellviews;
    std::array<dm::engine::scene::Ref<dm::engine::scene::GameObject>, P_NUM> _celltransfs;
    std::vector<std::int32_t> _itemids;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> _cinfo;
    std::vector<dm::engine::scene::Ref<dm::engine::ui::Image>> batterys;
    std::vector<dm::engine::scene::Ref<dm::engine::ui::Image>> wifis;
};

}  // namespace Quillmere::UI
