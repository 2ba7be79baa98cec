#pragma once

#include "core/events/EventData.h"

#include "lobby/base/reddot/ILReddotProviders.h"
#include "lobby/base/window/ILSubscriber.h"

#include <cstdint>

namespace Quillmere::UI
{

/// The shop's badges: the mysterious (1801), daily (1802), preference (1803) and watch-film (1804) tabs,
/// summed into the shop badge (18). Each counts 1 while its tab offers something free. Main thread.
class ILShopBadges : public ILShopReddot, public ILSubscriber
{
public:
    static constexpr int kMysterious = 1801;
    static constexpr int kDaily = 1802;
    static constexpr int kPreference = 1803;
    static constexpr int kWatchFilm = 1804;
    /// The tabs' modules.
    static constexpr std::int32_t kDailyModule = 27;
    static constexpr std::int32_t kMysteriousModule = 28;
    static constexpr std::int32_t kPreferenceModule = 29;
    static constexpr std::int32_t kWatchFilmModule = 30;
    /// Once the watch-film tab was shown in this run its badge stays off.
    static inline bool WATCHFILMSHOPISSOPEN = false;

    void Init() override;
    void Destroy() override;

    /// The count of a badge by its tab's rule (the module check left out).
    static int Rule(int id);

private:
    void OnSubscribe(bool on) override;
    void OnAll(Quillmere::Core::EventData& data);
    void OnShopUpdate(Quillmere::Core::EventData& data);
    void OnBought(Quillmere::Core::EventData& data);
    void OnWatchFilmOpen(Quillmere::Core::EventData& data);
    void OnPayResult(Quillmere::Core::EventData& data);
    /// With the module check.
    static void Checked(int id, std::int32_t module);
    /// Unchanged when the event names a commodity outside the tab's shop.
    static void Filtered(int id, std::int32_t shopType, std::int32_t commodityId);
};

}  // namespace Quillmere::UI
