#pragma once

#include "lobby/base/reddot/ILBadges.h"

namespace Quillmere::UI
{

/// The tower's badge: node 19 counts the star chests that can be received, in every chapter, recounted
/// when the log-in data is complete, on each chapter update and on each received chest.
using ILChallengeStarReddot = ILBadge<19>;

}  // namespace Quillmere::UI
