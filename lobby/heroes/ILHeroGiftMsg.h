#pragma once

#include "net/connection/ILGameNetwork.h"

#include <functional>

namespace Quillmere::UI
{

/// The hero-trial offer request.
class ILHeroGiftMsg
{
public:
    ILHeroGiftMsg() = delete;

    /// 479: on an offer list the offers are replaced, then `succedCallback` runs. `fail` hears a refusal,
    /// a late answer or one of another class; the refresh timer gives none, the log-in chain its own.
    static void SendGetHeroGiftRequest(std::function<void()> succedCallback = {},
                                       Quillmere::Protocol::ILGameNetwork::Fail fail = {});
};

}  // namespace Quillmere::UI
