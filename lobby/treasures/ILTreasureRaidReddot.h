#pragma once

#include "lobby/base/reddot/ILBadges.h"
#include "lobby/base/reddot/ILReddotProviders.h"

namespace Quillmere::UI
{

/// The raid badges: 2001 counts the fights left, under the root 20; set only while the raid is open.
class ILTreasureRaidReddot final : public ILRecountedTree<ILTreasureRaidReddotBase>
{
public:
    static constexpr int kRoot = 20;
    static constexpr int kFights = 2001;

    ILTreasureRaidReddot();

private:
    void Recount() override;
};

}  // namespace Quillmere::UI
