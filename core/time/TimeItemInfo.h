#pragma once

#include <cstdint>
#include <string>

namespace Drakmoor2::Tools
{

/// A duration broken into days, hours, minutes and seconds, with its countdown texts.
class TimeItemInfo
{
public:
    static constexpr const char* d_key = "d";
    static constexpr const char* h_key = "h";
    static constexpr const char* m_key = "m";
    static constexpr const char* s_key = "s";

    std::int64_t day = 0;
    std::int64_t hour = 0;
    std::int64_t minute = 0;
    std::int64_t second = 0;
    std::int64_t totalSecond = 0;
    float curSecond = 0.0f;

    std::string getDayTxt() const;
    std::string getHourTxt() const;
    std::string getMinuteTxt() const;
    std::string getSecondTxt() const;
    /// The hour part, else the minute part, else "1m" when both are 0; empty for a negative value.
    std::string getHHMM() const;
    /// Each non-zero part from days to minutes, then seconds when there are no days and hours: 2m5s,
    /// 1d3h, "0s" for nothing.
    std::string getTImeDDHHMMSS() const;
    /// Below a minute "1m"; below a day `getHHMM`; else the day part.
    std::string getTimeDDHHMM() const;
    /// Two parts with a blank: "1d 3h", "1h 0s", "5m 2s"; below a minute the second part alone.
    std::string getTime2Format() const;
    std::string ToString() const;
    void setDataInfo(std::int64_t totalSecond_);
    void clear();
};

}  // namespace Drakmoor2::Tools
