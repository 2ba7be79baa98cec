#pragma once

#include "core/events/Delegate.h"
#include "core/events/EventData.h"

#include "ui/system/ReddotManager.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// The raid badges: 2001 counts the fights left, under the root 20; set only while the raid is open.
class ILTreasureRaidReddot : public IReddot
{
public:
    static constexpr int kRoot = 20;
    static constexpr int kFights = 2001;

    void Init() override;
    std::vector<int> GetTree() override { return {kRoot, kFights}; }
    std::string GetEventName() override;
    void Destroy() override;

private:
    using Handler = Quillmere::Core::Delegate<Quillmere::Core::EventData&>;
    void Subscriptions(void (*apply)(std::string_view, Handler));
    void HandlerTreasureFightNumEvent(Quillmere::Core::EventData& data);
};

}  // namespace Quillmere::UI
