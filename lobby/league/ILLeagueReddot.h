#pragma once

#include "core/events/EventData.h"

#include "lobby/base/reddot/ILReddotProviders.h"
#include "lobby/base/window/ILSubscriber.h"

namespace Quillmere::UI
{

/// The league badge (13): the claimable trophy rewards, counted while the league is unlocked; a locked
/// league keeps the count it had.
class ILLeagueBadge : public ILLeagueReddot, public ILSubscriber
{
public:
    static constexpr int kLeague = 13;
    static constexpr std::int32_t kLeagueModule = 18;

    void Init() override;
    void Destroy() override;
    /// The claimable rewards from the first claimable one on.
    static int Count();

private:
    void OnSubscribe(bool on) override;
    void Recount(Quillmere::Core::EventData& data);
};

}  // namespace Quillmere::UI
