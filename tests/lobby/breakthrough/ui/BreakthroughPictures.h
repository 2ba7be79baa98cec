#pragma once

#include "tests/lobby/support/LobbyHarness.h"
#include "tests/lobby/support/LobbyPictures.h"

#include <functional>
#include <string>

namespace dm::tests
{

/// A picture of the screen in English and in Chinese, for a person to look at. The labels set as text
/// are translated when drawn: `refill` draws the window again in each language.
inline void BreakthroughPictures(LobbyHarness& h, const std::string& name,
                                 const std::function<void()>& refill = {})
{
    Pictures(h, DM_BREAKTHROUGH_PICTURES, name, refill);
    if (refill)
    {
        refill();
    }
}

}  // namespace dm::tests
