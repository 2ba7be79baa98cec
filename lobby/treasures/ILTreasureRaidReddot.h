#pragma once

#include "core/events/EventData.h"

#include "lobby/base/reddot/ILReddotProviders.h"

namespace Quillmere::UI
{

/// The raid badges: 2001 counts the fights left, under the root 20; set only while the raid is open.
class ILTreasureRaidReddot : public ILTreasureRaidReddotBase
{
public:
    static constexpr int kRoot = 20;
    static constexpr int kFights = 2001;

    void Init() override;
    void Destroy() override;

private:
    void Hook(bool on);
    void HandlerTreasureFightNumEvent(Quillmere::Core::EventData& data);
};

}  // namespace Quillmere::UI
