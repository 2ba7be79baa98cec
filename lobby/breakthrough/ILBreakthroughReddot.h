#pragma once

#include "core/events/Delegate.h"
#include "core/events/EventData.h"

#include "lobby/base/reddot/ILReddotProviders.h"

namespace Quillmere::UI
{

/// The campaign's badges: 1201 counts the collectable normal level rewards, 1202 the hard ones (whether
/// or not the hard model is open yet), both under the root 12.
class ILBreakthroughReddot : public ILBreakthroughReddotBase
{
public:
    static constexpr int kRoot = 12;
    static constexpr int kNormal = 1201;
    static constexpr int kHard = 1202;

    void Init() override;
    void Destroy() override;

    void HandlerLevelEvent(Quillmere::Core::EventData& data);

private:
    using Handler = Quillmere::Core::Delegate<Quillmere::Core::EventData&>;
};

}  // namespace Quillmere::UI
