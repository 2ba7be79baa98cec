#pragma once

#include "core/events/Delegate.h"
#include "core/events/EventData.h"

#include "lobby/base/reddot/ILReddotProviders.h"

namespace Quillmere::UI
{

/// The adventure's badge: node 23 is 1 while an event waits for its award to be collected and the
/// adventure module is open, recounted when the log-in data is complete and after each collected award.
class ILAdventureBadge : public ILAdventureReddot
{
public:
    static constexpr int kNode = 23;

    void Init() override;
    void Destroy() override;

    void AdventureRedpoint(Quillmere::Core::EventData& data);

private:
    using Handler = Quillmere::Core::Delegate<Quillmere::Core::EventData&>;
};

}  // namespace Quillmere::UI
