/*
 * Builds click and rewarded-advert events in the object shared through TrackMgr::UseParams and
 * hands them to TrackMgr::Track. Advert views and ends both run through AdTrack, which needs the
 * table row behind the reward id and adds battle properties when a callback supplies them. Both
 * lookups are callbacks kept in function-local statics: until SetRewardRows has installed one, no
 * advert event goes out, while clicks need neither.
 */
#include "platform/analytics/LogClientEvent.h"

#include "platform/analytics/TrackConst.h"
#include "platform/analytics/TrackMgr.h"
#include "platform/core/DeviceInfoManager.h"

#include <charconv>
#include <utility>

namespace Quillmere::Core
{

namespace
{

LogClientEvent::RewardRows& Rows()
{
    static LogClientEvent::RewardRows rows;
    return rows;
}

LogClientEvent::BattleAdParams& BattleParams()
{
    static LogClientEvent::BattleAdParams params;
    return params;
}

// Takes the text only when the whole of it is one int32: "12" gives 12, while "12a", "+5", "" and
// "2147483648" give none.
std::optional<std::int32_t> WholeInt32(std::string_view text)
{
    std::int32_t value = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failed != std::errc{} || end != text.data() + text.size() || text.empty())
    {
        return std::nullopt;
    }
    return value;
}

}  // namespace

void LogClientEvent::SetRewardRows(RewardRows rows)
{
    Rows() = std::move(rows);
}

void LogClientEvent::SetBattleAdParams(BattleAdParams params)
{
    BattleParams() = std::move(params);
}

std::optional<AdvertisingRewardRow> LogClientEvent::RewardRow(std::int32_t id)
{
    // Calling an empty std::function throws, so an unset lookup answers none, just like an unknown
    // id.
    return Rows() ? Rows()(id) : std::nullopt;
}

void LogClientEvent::ClickTrack(std::string_view viewName, std::string_view clickTarget,
                                std::string_view popupName)
{
    auto& p = TrackMgr::UseParams();
    p["view_name"] = std::string(viewName);
    p["click_target"] = std::string(clickTarget);
    if (!popupName.empty())
    {
        p["popup_name"] = std::string(popupName);
    }
    TrackMgr::Track(TrackConst::CLIENT_CLICL, p);
}

void LogClientEvent::AdViewTrack(std::int32_t id, const std::optional<std::string>& parameter)
{
    AdTrack(TrackConst::AD_VIEW, id, std::nullopt, 0, parameter);
}

void LogClientEvent::AdEndTrack(std::int32_t id, bool isFinish, std::int32_t resultType,
                                const std::optional<std::string>& parameter)
{
    AdTrack(TrackConst::AD_END, id, isFinish, resultType, parameter);
}

bool LogClientEvent::IsTrackBattle(TrackProperties& properties)
{
    if (!BattleParams())
    {
        return false;
    }
    eventParam = TrackProperties::object();
    // AdTrack is still filling the shared object when this callback runs, so the callback must not
    // call TrackMgr::UseParams, which would empty it. On false, `properties` keeps any event_param
    // it already had.
    if (!BattleParams()(eventParam))
    {
        return false;
    }
    properties[std::string(TrackConst::AD_EVENT_PARAM)] = eventParam;
    return true;
}

void LogClientEvent::AdTrack(std::string_view event, std::int32_t id, std::optional<bool> isFinish,
                             std::int32_t resultType, const std::optional<std::string>& parameter)
{
    const auto row = RewardRow(id);
    if (!row)
    {
        return;
    }
    auto& p = TrackMgr::UseParams();
    p[std::string(TrackConst::AD_EVENT_TYPE)] = row->rewardKey;
    const std::string& adid = DeviceInfoManager::deviceADID;
    p[std::string(TrackConst::AD_IDENTIFIER)] =
        adid.empty() || adid == "null" ? std::string("null") : TrackMgr::AnalyticsAdvertisingId(adid);
    // A view passes no flag and so sends neither is_finish nor ad_result_type; an end sends
    // is_finish even when it is false.
    if (isFinish)
    {
        p[std::string(TrackConst::AD_FINISH)] = *isFinish;
    }
    p[std::string(TrackConst::AD_PLACEMENT)] = row->placementName;
    if (isFinish && resultType != 0)
    {
        p[std::string(TrackConst::AD_RESULT_TYPE)] = resultType;
    }
    if (IsTrackCommodity(id) && parameter)
    {
        if (const auto commodity = WholeInt32(*parameter))
        {
            eventParam = TrackProperties::object();
            eventParam["commodity_id"] = *commodity;
            p[std::string(TrackConst::AD_EVENT_PARAM)] = eventParam;
        }
    }
    // Runs after the commodity step, so in a battle its event_param replaces one such as
    // {"commodity_id": 12}; outside a battle the commodity stays.
    IsTrackBattle(p);
    TrackMgr::Track(event, p);
}

}  // namespace Quillmere::Core
