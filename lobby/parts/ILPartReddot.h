#pragma once

#include "core/events/Delegate.h"
#include "core/events/EventData.h"

#include "ui/system/ReddotManager.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// The part badge 17: a worn part's slot can be levelled up with what is held, or an unworn part beats
/// (or fills) its seat. Recounted on each of its nine events, 0 while the parts module is locked.
class ILPartReddot : public IReddot
{
public:
    static constexpr int kId = 17;

    void Init() override;
    std::vector<int> GetTree() override { return {kId}; }
    std::string GetEventName() override;
    void Destroy() override;

    /// The count the badge gets now.
    static int Count();
    static void UpdateReddotData(int id, int num) { ReddotManager::UpdateReddot(id, num); }

private:
    using Handler = Quillmere::Core::Delegate<Quillmere::Core::EventData&>;
    void Subscriptions(void (*apply)(std::string_view, Handler));
    void PartTabRedpoint(Quillmere::Core::EventData& data);
};

}  // namespace Quillmere::UI
