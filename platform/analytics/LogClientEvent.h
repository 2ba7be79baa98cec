#pragma once

#include "platform/core/AnalyticsSink.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmere::Core
{

/// A row of the advert reward table "AdvertisingReward" as analytics and adverts read it.
struct AdvertisingRewardRow
{
    std::int32_t ID = 0;
    std::string rewardKey;      ///< the analytics "ad_event_type"
    std::string placementName;  ///< empty or "NULL": the default placement
};

/// "client_click" for the lobby's buttons and "ad_view" / "ad_end" around every rewarded advert.
/// Main thread.
class LogClientEvent
{
public:
    using TrackProperties = Quillmere::Platform::TrackProperties;
    /// The advert reward row of an id; none when the table has none.
    using RewardRows = std::function<std::optional<AdvertisingRewardRow>(std::int32_t id)>;
    /// Fills the running battle's advert properties and answers true; false outside a battle.
    using BattleAdParams = std::function<bool(TrackProperties& eventParam)>;

    static constexpr std::int32_t kAdvertisingCommodity = 5;  ///< BuyAdvertisingCommodity

    static void SetRewardRows(RewardRows rows);
    static void SetBattleAdParams(BattleAdParams params);
    static std::optional<AdvertisingRewardRow> RewardRow(std::int32_t id);

    /// "popup_name" only when one is given.
    static void ClickTrack(std::string_view viewName, std::string_view clickTarget,
                           std::string_view popupName);
    /// Nothing for a reward id without a table row.
    static void AdViewTrack(std::int32_t id, const std::optional<std::string>& parameter);
    /// "ad_result_type" only when the result type is not 0.
    static void AdEndTrack(std::int32_t id, bool isFinish, std::int32_t resultType,
                           const std::optional<std::string>& parameter);
    static bool IsTrackCommodity(std::int32_t id) { return id == kAdvertisingCommodity; }
    /// In a battle: "event_param" = the battle's advert properties, and true.
    static bool IsTrackBattle(TrackProperties& properties);

private:
    static void AdTrack(std::string_view event, std::int32_t id, std::optional<bool> isFinish,
                        std::int32_t resultType, const std::optional<std::string>& parameter);
    static inline TrackProperties eventParam = TrackProperties::object();
};

}  // namespace Quillmere::Core
