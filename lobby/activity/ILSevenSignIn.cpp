#include "lobby/activity/ILSevenSignIn.h"

#include "core/time/TimeTool.h"

namespace Quillmere::UI
{

SevenSibnlnGetState ILSevenSignIn::DayState(std::int32_t signInProgress, std::int32_t curSigninProgress,
                                            std::int64_t lastSigninTime)
{
    if (signInProgress <= curSigninProgress)
    {
        return SevenSibnlnGetState::alreadyGet;
    }
    // Never claimed: no earlier date to compare with.
    const bool claimedToday = curSigninProgress > 0 && Drakmoor2::Tools::TimeTool::IsSameDay(lastSigninTime);
    return signInProgress == curSigninProgress + 1 && !claimedToday ? SevenSibnlnGetState::canGet
                                                                    : SevenSibnlnGetState::noGet;
}

}  // namespace Quillmere::UI
