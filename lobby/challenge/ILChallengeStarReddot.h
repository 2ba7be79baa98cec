#pragma once

#include "lobby/base/reddot/ILCountedReddot.h"

namespace Quillmere::UI
{

/// The tower's badge: node 19 counts the star chests that can be received, in every chapter, recounted
/// when the log-in data is complete, on each chapter update and on each received chest.
class ILChallengeStarReddot : public ILCountedReddot
{
public:
    static constexpr int kNode = 19;

    ILChallengeStarReddot();

    /// The count the badge gets now.
    static int Count();
};

}  // namespace Quillmere::UI
