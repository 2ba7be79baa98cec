#pragma once

#include "net/connection/ILGameNetwork.h"

#include "lobby/base/define/ILRequests.h"

#include <functional>

namespace Quillmere::UI
{

/// The hero-trial offer request.
class ILHeroGiftMsg : public ILRequests
{
public:
    /// 479: on an offer list the offers are replaced, then `succedCallback` runs. `fail` hears a refusal,
    /// a late answer or one of another class; the refresh timer gives none, the log-in chain its own.
    static void SendGetHeroGiftRequest(Done succedCallback = {},
                                       Quillmere::Protocol::ILGameNetwork::Fail fail = {});
};

}  // namespace Quillmere::UI
