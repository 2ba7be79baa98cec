/*
 * Turns each analytics call into one line of an in-memory list, then passes the same call with its
 * own arguments to the next sink when there is one. The line is stored first, so the record is
 * there even if the next sink throws. The lookup by event name reads that list back in call order.
 */
#include "tests/support/RecordingAnalytics.h"

namespace Quillmere::Platform
{

void RecordingAnalytics::Track(std::string_view appId, std::string_view event,
                               const TrackProperties& properties)
{
    lines_.push_back(AnalyticsLine::Event(appId, event, properties));
    if (next_ != nullptr)
    {
        next_->Track(appId, event, properties);
    }
}

void RecordingAnalytics::UserSet(std::string_view appId, const TrackProperties& properties)
{
    lines_.push_back(AnalyticsLine::Named("user_set", appId, properties));
    if (next_ != nullptr)
    {
        next_->UserSet(appId, properties);
    }
}

void RecordingAnalytics::Identify(std::string_view appId, std::string_view distinctId)
{
    // The line outlives the caller's buffer, so the id goes in as a string of its own, not as a
    // view.
    lines_.push_back(AnalyticsLine::Named("identify", appId, std::string(distinctId)));
    if (next_ != nullptr)
    {
        next_->Identify(appId, distinctId);
    }
}

void RecordingAnalytics::Login(std::string_view appId, std::string_view accountId)
{
    lines_.push_back(AnalyticsLine::Named("login", appId, std::string(accountId)));
    if (next_ != nullptr)
    {
        next_->Login(appId, accountId);
    }
}

void RecordingAnalytics::SetSuperProperties(std::string_view appId, const TrackProperties& properties)
{
    lines_.push_back(AnalyticsLine::Named("super_properties", appId, properties));
    if (next_ != nullptr)
    {
        next_->SetSuperProperties(appId, properties);
    }
}

void RecordingAnalytics::EnableAutoTrack(std::string_view appId)
{
    lines_.push_back(AnalyticsLine::Named("auto_track", appId, "all"));
    if (next_ != nullptr)
    {
        next_->EnableAutoTrack(appId);
    }
}

std::vector<TrackProperties> RecordingAnalytics::Named(std::string_view event) const
{
    std::vector<TrackProperties> out;
    for (const auto& line : lines_)
    {
        // Lines without an "event" field are passed over. Matches are copied out, so a later Clear
        // leaves the result intact.
        if (const auto it = line.find("event"); it != line.end() && *it == event)
        {
            out.push_back(line);
        }
    }
    return out;
}

}  // namespace Quillmere::Platform
