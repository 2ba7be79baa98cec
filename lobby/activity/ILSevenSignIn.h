#pragma once

#include "generated/lobby/enums/ILActivityKinds.h"

#include <cstdint>

namespace Quillmere::UI
{

/// The seven-day sign-in's day rule: a day up to the last claimed one is claimed; the next one can be
/// claimed when the last claim was on another UTC date than today (the whole date: a claim on the 5th
/// of one month does not block the 5th of the next, and a player who never claimed can claim day 1 on
/// the 1st of a month); any other day waits.
class ILSevenSignIn
{
public:
    ILSevenSignIn() = delete;

    static SevenSibnlnGetState DayState(std::int32_t signInProgress, std::int32_t curSigninProgress,
                                        std::int64_t lastSigninTime);
};

}  // namespace Quillmere::UI
