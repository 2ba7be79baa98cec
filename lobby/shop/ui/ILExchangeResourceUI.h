#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/Delegate.h"
#include "core/events/EventsManager.h"

#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILExchangeResourceUINodes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Quillmere::UI
{

enum class ILExchangeResourceType : std::int32_t
{
    Gold = 1,
    Strength = 2,
    TreasureZoneNum = 3,
};

/// The advert cooldown slots of the account record.
enum class ILAdvertismentCDModule : std::int32_t
{
    None = -1,
    ExchangeGold = 0,
    ExchangeStrength = 1,
};

/// The dialog "Common/ILExchangeResourceUI": gold or stamina for diamonds, or free after a rewarded
/// advert (at once for a player without adverts), both limited per day by the server; the price, the
/// amount gained, the tries and purchases left and two countdowns. Main thread.
class ILExchangeResourceUI : public ILHookedWindow<ILDialog>, public ILExchangeResourceUINodes
{
public:
    /// Advert rewards.
    static constexpr std::int32_t FreeGetStrength = 3;
    static constexpr std::int32_t FreeGetGold = 7;

    /// What the stamina feature reports and does; until it is there nothing is bought and nothing used.
    struct Stamina
    {
        std::int32_t purchased = 0;
        std::int32_t advertised = 0;
        /// Server time (ms) of the next settlement; 0: none.
        std::int64_t nextSettlement = 0;
        std::function<void(std::int32_t buyType, std::function<void()> success)> buy;
    };
    static inline std::function<Stamina()> stamina;
    /// The highest campaign progress index (the breakthrough feature's); unset: 0.
    static inline std::function<std::int32_t()> maxProgressIndex;

    void Init(BaseWindowPtr win) override;
    void Refresh() override;
    void Destroy() override;

    void SetUI(std::int32_t type);
    void OnExchange();
    void OnFree();
    void OnClose();
    void SecondTickHandler();

    std::int32_t Price() const { return consumeCount; }
    bool FreeLive() const;
    bool ExchangeClickable() const;

    static void Define(dm::engine::module::ModuleDomain& domain);

private:
    void OnSubscribe(bool on) override;
    void OnResource(Quillmere::Core::EventData&) { Refresh(); }
    void ExchangeResponse();
    void SetFreeAdvBackTime();
    void SetBackTime();
    ILAdvertismentCDModule Slot() const;
    void Buy(std::int32_t buyType);

    ILCompoundItemView genview;
    ILCompoundItemView exchangeview;
    std::int32_t _exchangetype = 0;
    std::int32_t consumeCount = 0;
    std::int32_t freeCount = 0;
    std::int32_t excCount = 0;
    Quillmere::Core::Action tick_;
};

}  // namespace Quillmere::UI
