#pragma once

#include "platform/analytics/AnalyticsSinks.h"

#include <string_view>
#include <vector>

namespace Quillmere::Platform
{

/// Keeps every call in memory, in order, and hands it on to `next` when one is given.
class RecordingAnalytics final : public AnalyticsSink
{
public:
    explicit RecordingAnalytics(AnalyticsSink* next = nullptr) : next_(next) {}

    void Track(std::string_view appId, std::string_view event, const TrackProperties& properties) override;
    void UserSet(std::string_view appId, const TrackProperties& properties) override;
    void Identify(std::string_view appId, std::string_view distinctId) override;
    void Login(std::string_view appId, std::string_view accountId) override;
    void SetSuperProperties(std::string_view appId, const TrackProperties& properties) override;
    void EnableAutoTrack(std::string_view appId) override;

    const std::vector<TrackProperties>& Events() const { return lines_; }
    /// The events of that name, in order.
    std::vector<TrackProperties> Named(std::string_view event) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<TrackProperties> lines_;
    AnalyticsSink* next_;
};

}  // namespace Quillmere::Platform
