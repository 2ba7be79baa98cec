#pragma once

#include "lobby/base/reddot/ILBadges.h"

namespace Quillmere::UI
{

/// The treasure badge 16: an empty slot of the current plan could take an owned, unworn treasure of its
/// kind, or some treasure's next step (synthesis or star) is affordable. 0 while the module is locked.
using ILTreasureReddot = ILBadge<16>;

}  // namespace Quillmere::UI
