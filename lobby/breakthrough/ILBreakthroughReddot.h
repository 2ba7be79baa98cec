#pragma once

#include "lobby/base/reddot/ILBadges.h"
#include "lobby/base/reddot/ILReddotProviders.h"

namespace Quillmere::UI
{

/// The campaign's badges: 1201 counts the collectable normal level rewards, 1202 the hard ones (whether
/// or not the hard model is open yet), both under the root 12, recounted on each level update.
class ILBreakthroughReddot final : public ILRecountedTree<ILBreakthroughReddotBase>
{
public:
    static constexpr int kRoot = 12;
    static constexpr int kNormal = 1201;
    static constexpr int kHard = 1202;

    ILBreakthroughReddot();

private:
    void Recount() override;
};

}  // namespace Quillmere::UI
