#include "core/time/TimeItemInfo.h"

namespace Drakmoor2::Tools
{

namespace
{
std::string Part(std::int64_t v, const char* unit)
{
    return std::to_string(v) + unit;
}
}  // namespace

std::string TimeItemInfo::getDayTxt() const
{
    return Part(day, d_key);
}
std::string TimeItemInfo::getHourTxt() const
{
    return Part(hour, h_key);
}
std::string TimeItemInfo::getMinuteTxt() const
{
    return Part(minute, m_key);
}
std::string TimeItemInfo::getSecondTxt() const
{
    return Part(second, s_key);
}

std::string TimeItemInfo::getHHMM() const
{
    if (hour > 0)
    {
        return getHourTxt();
    }
    if (minute > 0)
    {
        return getMinuteTxt();
    }
    if (hour == 0 && minute == 0)
    {
        return "1m";
    }
    return {};
}

std::string TimeItemInfo::getTImeDDHHMMSS() const
{
    std::string text;
    if (day > 0)
    {
        text += getDayTxt();
    }
    if (hour > 0)
    {
        text += getHourTxt();
    }
    if (minute > 0)
    {
        text += getMinuteTxt();
    }
    if (day == 0 && hour == 0)
    {
        text += getSecondTxt();
    }
    return text;
}

std::string TimeItemInfo::getTimeDDHHMM() const
{
    const std::int64_t t = totalSecond * 1000;
    if (t < 60000)
    {
        return "1m";
    }
    if (t < 86400000)
    {
        return getHHMM();
    }
    return getDayTxt();
}

std::string TimeItemInfo::getTime2Format() const
{
    if (curSecond < 60.0f)
    {
        return getSecondTxt();
    }
    const float t = curSecond * 1000.0f;
    if (t >= 86400000.0f)
    {
        if (hour > 0)
        {
            return getDayTxt() + " " + getHourTxt();
        }
        if (minute > 0)
        {
            return getDayTxt() + " " + getMinuteTxt();
        }
        return getDayTxt() + " " + getSecondTxt();
    }
    if (t >= 3600000.0f)
    {
        if (minute > 0)
        {
            return getHourTxt() + " " + getMinuteTxt();
        }
        return getHourTxt() + " " + getSecondTxt();
    }
    return getMinuteTxt() + " " + getSecondTxt();
}

std::string TimeItemInfo::ToString() const
{
    return ",day=" + std::to_string(day) + ",hour=" + std::to_string(hour) +
           ",minute=" + std::to_string(minute) + ",second=" + std::to_string(second);
}

void TimeItemInfo::setDataInfo(std::int64_t totalSecond_)
{
    totalSecond = totalSecond_;
    curSecond = static_cast<float>(totalSecond_);
}

void TimeItemInfo::clear()
{
    *this = TimeItemInfo{};
}

}  // namespace Drakmoor2::Tools
