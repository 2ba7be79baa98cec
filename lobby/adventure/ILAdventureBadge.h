#pragma once

#include "lobby/base/reddot/ILBadges.h"

namespace Quillmere::UI
{

/// The adventure's badge: node 23 is 1 while an event waits for its award to be collected and the
/// adventure module is open, recounted when the log-in data is complete and after each collected award.
using ILAdventureBadge = ILBadge<23>;

}  // namespace Quillmere::UI
