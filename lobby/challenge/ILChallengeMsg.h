#pragma once

#include "lobby/base/define/ILRequests.h"

#include "generated/protocol/progression.dm.fwd.h"

#include <cstdint>
#include <functional>

namespace Quillmere::UI
{

/// The tower's traffic with the game server: the chapter read (also a step of the log-in chain), the
/// entry, the star chest and the skill refresh, and the skill-refresh push. Every answer goes to the
/// tower model. A request still waiting for its answer is not sent again: the server would refuse the
/// second one. Main thread.
class ILChallengeMsg : public ILRequests
{
public:
    using RefreshCallback = std::function<void(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxChallengeSkillRefreshResponse&)>;

    /// Registers push 595 and the log-in chain's step 435; Destroy takes both back.
    static void Init();
    static void Destroy();

    static void ChallengeCapterRequest(Done callback = {});
    /// False when an entry is already on its way.
    static bool ChallengeEntgerRequest(Done callback = {});
    static bool ChallengeRewardRequest(std::int32_t chestId, Done callback = {});
    static bool ChallengeSkillRefreshRequest(RefreshCallback callback = {});
};

}  // namespace Quillmere::UI
