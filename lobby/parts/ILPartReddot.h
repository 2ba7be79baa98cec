#pragma once

#include "lobby/base/reddot/ILCountedReddot.h"

namespace Quillmere::UI
{

/// The part badge 17: a worn part's slot can be levelled up with what is held, or an unworn part beats
/// (or fills) its seat. Recounted on each of its nine events, 0 while the parts module is locked.
class ILPartReddot : public ILCountedReddot
{
public:
    static constexpr int kId = 17;

    ILPartReddot();

    /// The count the badge gets now.
    static int Count();
};

}  // namespace Quillmere::UI
