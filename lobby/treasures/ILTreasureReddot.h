#pragma once

#include "lobby/base/reddot/ILCountedReddot.h"

namespace Quillmere::UI
{

/// The treasure badge 16: an empty slot of the current plan could take an owned, unworn treasure of its
/// kind, or some treasure's next step (synthesis or star) is affordable. 0 while the module is locked.
class ILTreasureReddot : public ILCountedReddot
{
public:
    static constexpr int kId = 16;

    ILTreasureReddot();

    /// The count the badge gets now.
    static int Count();
};

}  // namespace Quillmere::UI
