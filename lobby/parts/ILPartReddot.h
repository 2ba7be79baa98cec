#pragma once

#include "lobby/base/reddot/ILBadges.h"

namespace Quillmere::UI
{

/// The part badge 17: a worn part's slot can be levelled up with what is held, or an unworn part beats
/// (or fills) its seat. Recounted on each of its nine events, 0 while the parts module is locked.
using ILPartReddot = ILBadge<17>;

}  // namespace Quillmere::UI
