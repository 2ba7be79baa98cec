#pragma once

#include "core/events/Delegate.h"
#include "core/events/EventData.h"

#include "lobby/base/reddot/ILReddotProviders.h"

namespace Quillmere::UI
{

/// The tower's badge: node 19 counts the star chests that can be received, in every chapter, recounted
/// when the log-in data is complete, on each chapter update and on each received chest.
class ILChallengeStarReddot : public ILChallengeReddot
{
public:
    static constexpr int kNode = 19;

    void Init() override;
    void Destroy() override;

    void RefreshStarRewardCount(Quillmere::Core::EventData& data);

private:
    using Handler = Quillmere::Core::Delegate<Quillmere::Core::EventData&>;
};

}  // namespace Quillmere::UI
