#include "net/connection/ReconnectCounter.h"

namespace Drakmoor2::Network
{

ReconnectCounter::Decision ReconnectCounter::Next()
{
    if (count_ < maxAttempts_)
    {
        return Decision::Attempt;
    }
    if (announced_)
    {
        return Decision::AlreadyGivenUp;
    }
    announced_ = true;
    return Decision::GiveUp;
}

void ReconnectCounter::OnVerified()
{
    count_ = 0;
    announced_ = false;
}

void ReconnectCounter::Reset()
{
    count_ = 0;
    announced_ = false;
}

std::string ReconnectCounter::ProgressText(std::string_view text, std::int32_t shown, std::int32_t max)
{
    return std::string(text) + "(" + std::to_string(shown) + "/" + std::to_string(max) + ")";
}

}  // namespace Drakmoor2::Network
