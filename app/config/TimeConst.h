#pragma once

#include <cstdint>

struct TimeConst
{
    static constexpr int SEC_TO_MILLISEC = 1000;
    static constexpr int MINUTES_TO_SECONDS = 60;
    static constexpr int HOURS_TO_MINUTES = 60;
    static constexpr int DAYS_TO_HOURS = 24;
    static constexpr int WEEKS_TO_DAYS = 7;
    /// 100-nanosecond ticks in a second.
    static constexpr std::int64_t SEC_TO_TICKS = 10000000;
    static constexpr int MINUTES_TO_MILLISEC = 60000;
    static constexpr int HOURS_TO_MILLISEC = 3600000;
    static constexpr int DAYS_TO_MILLISEC = 86400000;
    static constexpr int WEEKS_TO_MILLISEC = 604800000;
    static constexpr int HOURS_TO_SECONDS = 3600;
    static constexpr int DAYS_TO_SECONDS = 86400;
    static constexpr int WEEKS_TO_SECONDS = 604800;
    static constexpr int MILISECOND_ONE_DAY = 86400000;
};
