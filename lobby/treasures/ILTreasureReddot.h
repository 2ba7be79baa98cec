#pragma once

#include "core/events/Delegate.h"
#include "core/events/EventData.h"

#include "ui/system/ReddotManager.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// The treasure badge 16: an empty slot of the current plan could take an owned, unworn treasure of its
/// kind, or some treasure's next step (synthesis or star) is affordable. 0 while the module is locked.
class ILTreasureReddot : public IReddot
{
public:
    static constexpr int kId = 16;

    void Init() override;
    std::vector<int> GetTree() override { return {kId}; }
    std::string GetEventName() override;
    void Destroy() override;

    static int Count();
    static void UpdateReddotData(int id, int num) { ReddotManager::UpdateReddot(id, num); }

private:
    using Handler = Quillmere::Core::Delegate<Quillmere::Core::EventData&>;
    void Subscriptions(void (*apply)(std::string_view, Handler));
    void TreasureRedpoint(Quillmere::Core::EventData& data);
};

}  // namespace Quillmere::UI
