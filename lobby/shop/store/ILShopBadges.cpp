/*
 * Keeps the red dots of four shop tabs in step with shop, purchase and payment events. Init hooks
 * the handlers and Destroy unhooks them. A handler refreshes a badge through Checked, which shows
 * 0 while the tab's module is off, or through Filtered, which first tests whether the event's
 * commodity belongs to the tab. Both take the count from Rule, which asks the shop system afresh,
 * so no count is stored here.
 */
#include "lobby/shop/store/ILShopBadges.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"

#include "platform/core/PlatformTypes.h"

#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILEventHooks.h"
#include "lobby/base/reddot/ILReddotManager.h"
#include "lobby/shop/store/ILShopEvents.h"
#include "lobby/shop/store/ILShopSystem.h"

#include <any>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

void ILShopBadges::Init()
{
    Subscribe(true);
}

void ILShopBadges::Destroy()
{
    Subscribe(false);
}

// One table serves both directions, so an event added here is hooked and unhooked alike. The
// handlers are bound to this object, so Destroy has to run before it goes away.
void ILShopBadges::OnSubscribe(bool on)
{
    using H = EventsManager::EventHandler;
    const std::pair<std::string_view, H> handlers[] = {
        {ILEventDefine::RECIVE_ALL_PREDATA, H::Bind<&ILShopBadges::OnAll>(this)},
        {ILEventDefine::UPDATE_BREAKTHROUGH_LEVEL, H::Bind<&ILShopBadges::OnAll>(this)},
        {ShopEvents::ShopUpdate, H::Bind<&ILShopBadges::OnShopUpdate>(this)},
        {ShopEvents::BuyCommodityComplete, H::Bind<&ILShopBadges::OnBought>(this)},
        {ShopEvents::WatchFilmOpen, H::Bind<&ILShopBadges::OnWatchFilmOpen>(this)},
        {Quillmere::Define::EventDefine::RECIVECHANNELPAYRESULT, H::Bind<&ILShopBadges::OnPayResult>(this)},
    };
    HookEvents(handlers, on);
}

// Yields 1 or 0, and 0 for an unknown id. The watch-film badge also needs the tab not to have been
// shown yet in this run.
int ILShopBadges::Rule(int id)
{
    ILShopSystem& shops = *ILShopSystem::Instance();
    switch (id)
    {
        case kMysterious:
            return shops.MysteriousShopRefreshIsFree() ? 1 : 0;
        case kDaily:
            return shops.DailyShopIsHaveFreeCommodity() ? 1 : 0;
        case kPreference:
            return shops.PreferenceShopRefreshIsFree() ? 1 : 0;
        case kWatchFilm:
            return shops.WatchFilmShopRefreshIsFree() && !WATCHFILMSHOPISSOPEN ? 1 : 0;
        default:
            return 0;
    }
}

void ILShopBadges::Checked(int id, std::int32_t module)
{
    ILReddotManager::UpdateReddot(id, ILBaseReddot::IsAbled(module) ? Rule(id) : 0);
}

// An id of 0 means no particular commodity, so the badge is recomputed without a filter. Otherwise
// an unknown commodity, or one from another shop, leaves the badge as it is: buying a preference
// item refreshes 1803 and does not touch 1802.
void ILShopBadges::Filtered(int id, std::int32_t shopType, std::int32_t commodityId)
{
    if (commodityId != 0)
    {
        const CommodityInfo* commodity = ILShopSystem::Instance()->GetCommodityInfoByID(commodityId);
        if (commodity == nullptr || commodity->storeType != shopType)
        {
            return;
        }
    }
    ILReddotManager::UpdateReddot(id, Rule(id));
}

void ILShopBadges::OnAll(Quillmere::Core::EventData& data)
{
    Checked(kMysterious, kMysteriousModule);
    Filtered(kDaily, static_cast<std::int32_t>(ILShopType::DailyShop), data.intdata);
    Checked(kPreference, kPreferenceModule);
    Checked(kWatchFilm, kWatchFilmModule);
}

// The shop type in the event is ignored; all four badges are recomputed whichever shop changed.
void ILShopBadges::OnShopUpdate(Quillmere::Core::EventData&)
{
    Checked(kMysterious, kMysteriousModule);
    Checked(kDaily, kDailyModule);
    Checked(kPreference, kPreferenceModule);
    Checked(kWatchFilm, kWatchFilmModule);
}

void ILShopBadges::OnBought(Quillmere::Core::EventData& data)
{
    Filtered(kDaily, static_cast<std::int32_t>(ILShopType::DailyShop), data.intdata);
    Filtered(kPreference, static_cast<std::int32_t>(ILShopType::Preference), data.intdata);
    Filtered(kWatchFilm, static_cast<std::int32_t>(ILShopType::WatchFilm), data.intdata);
}

// Only recomputes. WATCHFILMSHOPISSOPEN must already be true when the event arrives for the badge
// to go out here.
void ILShopBadges::OnWatchFilmOpen(Quillmere::Core::EventData&)
{
    Checked(kWatchFilm, kWatchFilmModule);
}

// ILPaymentMgr handles the same event. Failed or cancelled payments and foreign payloads leave the
// badge unchanged.
void ILShopBadges::OnPayResult(Quillmere::Core::EventData& data)
{
    const auto* result = std::any_cast<Quillmere::Platform::PaymentResultMsg>(&data.data);
    if (result != nullptr && result->code == Quillmere::Platform::PlatformMSG::SUCCESS_MSG)
    {
        Filtered(kPreference, static_cast<std::int32_t>(ILShopType::Preference), data.intdata);
    }
}

}  // namespace Quillmere::UI
