#pragma once

#include "lobby/base/reddot/ILCountedReddot.h"

namespace Quillmere::UI
{

/// The adventure's badge: node 23 is 1 while an event waits for its award to be collected and the
/// adventure module is open, recounted when the log-in data is complete and after each collected award.
class ILAdventureBadge : public ILCountedReddot
{
public:
    static constexpr int kNode = 23;

    ILAdventureBadge();

    /// The count the badge gets now.
    static int Count();
};

}  // namespace Quillmere::UI
